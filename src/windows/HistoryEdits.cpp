// What the record window changes in a person's record: results added with
// their own day, corrected, deleted and put back, imported from a file and
// exported to one. Every change is one transaction of the store, and every
// result is judged by the person's age on its day.
#include "History.h"

#include "Accessibility.h"
#include "Dialogs.h"
#include "Files.h"
#include "HistoryPicture.h"
#include "RecordsCsvName.h"
#include "RecordsImport.h"
#include "Result.h"
#include "Words.h"

#include <algorithm>
#include <cctype>

namespace {

// A file to import is a table of results: a few kilobytes for years of them.
// Anything near this size is not one.
constexpr std::size_t kMostImportBytes = 16 * 1024 * 1024;

// The figure of a result as the table shows it, judged by what is known of
// the person now.
String figureOf(const TRecord &record, const TPersonFacts &facts)
{
    return ResultCells(record, JudgeRecords(facts, {record}).front()).Figure;
}

} // namespace

const TRecord *THistoryForm::Chosen(const String &what)
{
    const int row = ResultsGrid->Row();
    if (row < 1 || row > int(records_.size())) {
        Tell("請先在表中選擇要" + what + "的一筆紀錄");
        return nullptr;
    }
    return &records_[std::size_t(row - 1)];
}

TRecord THistoryForm::FromEntries(const TPastEntries &entries, const TRecord *existing) const
{
    TRecord record = existing ? *existing : TRecord{};
    const String day = DateText(entries.Date);
    // A past day's time is not known; today's is now, read once. A
    // corrected result keeps its time while its day stays.
    const String now = LocalTimeNow();
    if (existing && existing->TakenAt.substr(0, 10) == day)
        record.TakenAt = existing->TakenAt;
    else
        record.TakenAt = entries.Date == *DayOf(now) ? now : day + " 00:00:00";
    // The age kept with a result is the person's on its day: a day moved
    // moves it by the same span, so that a child's result moved four years
    // on is not judged at the age it had before.
    const std::optional<TDate> keptDay = existing ? DayOf(existing->TakenAt) : std::nullopt;
    if (keptDay && existing->AgeYears && *keptDay != entries.Date) {
        const TAge moved = AgeMoved({*existing->AgeYears, existing->AgeMonths.value_or(0)},
                                    existing->AgeMonths.has_value(), *keptDay, entries.Date);
        record.AgeYears = moved.Years;
        if (existing->AgeMonths)
            record.AgeMonths = moved.Months;
    }
    record.HeightTenths = *entries.Height.Tenths;
    record.WeightTenths = *entries.Weight.Tenths;
    record.WaistTenths = entries.Waist.Tenths;
    if (!existing)
        record.Sex = facts_.Sex;
    return record;
}

void THistoryForm::ShowChanged(long long id)
{
    ReadRecords();
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (records_[i].Id == id)
            ResultsGrid->SetRow(int(i) + 1);
}

// Adds a result of a past day (or of today) for the person shown.
void THistoryForm::AddButtonClick(TObject *)
{
    TResultForm entry(this, facts_.BirthDate);
    entry.ShowModal();
    if (!entry.Accepted())
        return;
    TRecord record = FromEntries(entry.Entries(), nullptr);
    if (!store_.Keep(PersonToChange(), record)) {
        Tell(record.TakenAt.substr(0, 16) + " 已有同樣身高、體重的紀錄，沒有再保存");
        return;
    }
    ListPeople();
    ShowChanged(record.Id);
    Tell("已新增 " + record.TakenAt.substr(0, 10) + " 的紀錄：BMI " + figureOf(record, facts_));
    TellNotice();
}

// Corrects the selected result.
void THistoryForm::EditButtonClick(TObject *)
{
    const TRecord *chosen = Chosen("修改");
    if (!chosen)
        return;
    const TRecord before = *chosen;
    TResultForm entry(this, facts_.BirthDate, &before);
    entry.ShowModal();
    if (!entry.Accepted())
        return;
    const TRecord record = FromEntries(entry.Entries(), &before);
    const bool changed = store_.Update(personId_, record);
    ShowChanged(record.Id);
    Tell(changed ? "已修改 " + record.TakenAt.substr(0, 10) + " 的紀錄：BMI " + figureOf(record, facts_)
                 : before.TakenAt.substr(0, 16) + " 的紀錄已不在，可能已由另一個視窗刪除");
    TellNotice();
}

// Deletes the selected result; 「復原」 can put it back while the window is open.
void THistoryForm::DeleteButtonClick(TObject *)
{
    const TRecord *chosen = Chosen("刪除");
    if (!chosen)
        return;
    const TRecord gone = *chosen;
    const int row = ResultsGrid->Row();
    const bool deleted = store_.Delete(personId_, gone.Id) > 0;
    if (deleted)
        deleted_.push_back({personId_, name_, gone});
    ReadRecords();
    // The result that took the deleted one's place is selected, the next
    // older, or the oldest when the last row went: pressing again deletes a
    // neighbour, never the newest, which is far from where the user was.
    if (!records_.empty())
        ResultsGrid->SetRow(std::min(row, int(records_.size())));
    Tell(deleted ? "已刪除 " + gone.TakenAt.substr(0, 16) + " 的紀錄（可按「復原」取回）"
                 : gone.TakenAt.substr(0, 16) + " 的紀錄已不在，可能已由另一個視窗刪除");
    TellNotice();
}

// Puts the latest deleted result back as it was, with its own id.
void THistoryForm::UndoButtonClick(TObject *)
{
    if (deleted_.empty())
        return;
    const TDeleted gone = deleted_.back();
    store_.Restore(gone.PersonId, gone.Record);
    deleted_.pop_back();
    EnableButton(UndoButton, !deleted_.empty());
    ListPeople();
    const bool shown = gone.PersonId == personId_;
    if (shown)
        ShowChanged(gone.Record.Id);
    Tell("已復原 " + (shown ? String() : Isolated(gone.Name) + " ") + gone.Record.TakenAt.substr(0, 16) + " 的紀錄");
    TellNotice();
}

// The table's keys do what the buttons below it do: Delete deletes the
// selected result, Ctrl+Z puts the last deleted one back, and Enter opens
// the selected one to correct it.
void THistoryForm::ResultsGridKeyDown(TObject *, WORD &key, TShiftState shift)
{
    TButton *meant = key == VK_DELETE && shift == 0     ? DeleteButton
                     : key == 'Z' && shift == ssCtrl   ? UndoButton
                     : key == VK_RETURN && shift == 0 ? EditButton
                                                      : nullptr;
    if (!meant)
        return;
    key = 0;
    if (meant->Enabled())
        meant->OnClick(meant);
}

// Deletes every result of the person, once the user has confirmed it; the
// question opens on No, which Esc and closing it answer too.
void THistoryForm::DeleteAllButtonClick(TObject *)
{
    const int count = store_.Count(personId_, newestSeen_);
    const String question = "確定要刪除「" + Isolated(name_) + "」的全部 " + std::to_string(count) + " 筆紀錄嗎？";
    if (Application->MessageBox(question, "全部刪除", MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;
    const int deleted = store_.DeleteAll(personId_, newestSeen_);
    ReadRecords(true);
    Tell("已刪除 " + std::to_string(deleted) + " 筆紀錄" + (records_.empty() ? "" : "；另一個視窗剛保存的紀錄仍保留"));
    TellNotice();
}

// Adds the results of a CSV file to the person shown: all of them, less
// those already kept, or none when anything in the file is wrong.
void THistoryForm::ImportButtonClick(TObject *)
{
    const std::optional<String> file = AskWhichCsv("匯入紀錄");
    if (!file)
        return;
    String bytes;
    try {
        bytes = ReadFileWhole(*file, kMostImportBytes);
    } catch (const EFileError &e) {
        const String why = e.Error == EFBIG ? "檔案太大，不像是紀錄表" : ReadFailureReason(e);
        Tell("無法讀取「" + *file + "」：" + why);
        return;
    }
    std::optional<TRecordsImport> chosen = ReadImport(*file, bytes);
    if (!chosen)
        return;
    TRecordsImport &read = *chosen;
    if (!read.Errors.empty()) {
        String lines;
        for (const String &error : read.Errors)
            lines += "\n" + error;
        ShowMessage("「" + *file + "」沒有匯入任何紀錄，請修正以下問題後再試一次：" + lines);
        Tell("沒有匯入：檔案有 " + std::to_string(read.Errors.size()) + " 個問題");
        return;
    }
    // Kept oldest first, though the export lists the newest first.
    OrderForKeeping(read.Records);
    const int kept = store_.KeepMany(PersonToChange(), read.Records);
    ListPeople();
    ReadRecords(true);
    Tell(ImportReport(read, kept));
    TellNotice();
}

std::optional<String> THistoryForm::AskWhichCsv(const String &title)
{
    TOpenDialog dialog;
    dialog.Title = title;
    dialog.FileName = UserDocumentsFolder().value_or("");
    dialog.Filter = "CSV 檔案 (*.csv *.txt)|*.csv;*.txt|所有檔案 (*)|*";
    if (!dialog.Execute())
        return std::nullopt;
    return dialog.FileName;
}

std::optional<String> THistoryForm::AskWhereToSave(const String &title, const String &kind, const String &file)
{
    TSaveDialog dialog;
    dialog.Title = title;
    const std::optional<String> documents = UserDocumentsFolder();
    dialog.FileName = documents ? *documents + "/" + file : file;
    String extension = kind;
    for (char &c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    dialog.Filter = kind + " 檔案 (*." + extension + ")|*." + extension;
    dialog.DefaultExt = extension;
    if (!dialog.Execute())
        return std::nullopt;
    return dialog.FileName;
}

// Exports the person's results to a CSV file that the user chooses, with
// each result's category as the table shows it, under a name that says
// whose and when, in the documents folder.
void THistoryForm::ExportButtonClick(TObject *)
{
    const std::optional<String> path = AskWhereToSave("匯出紀錄", "CSV", ExportFileName(name_, Today()));
    if (!path)
        return;
    // The whole record, not only the rows read into the table so far.
    const std::vector<TRecord> all = store_.Read(personId_);
    const std::vector<TVerdict> judged = JudgeRecords(facts_, all);
    std::vector<TJudgedWords> words;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const TResultCells cells = ResultCells(all[i], judged[i]);
        words.push_back({cells.Figure == "—" ? String() : cells.Figure, VerdictCategory(judged[i]), VerdictStandard(judged[i])});
    }
    ExportCsv(*path, name_, all, words);
    Tell("已匯出 " + std::to_string(all.size()) + " 筆紀錄到 " + *path);
    StatusLabel->SetHint(*path);
}
