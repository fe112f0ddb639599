#include "History.h"

#include "Accessibility.h"
#include "Assessment.h"
#include "Dialogs.h"
#include "HistoryPicture.h"

#include <algorithm>

namespace {

const char *const kHeadings[] = {"日期時間", "身高", "體重", "BMI", "分類", "標準"};
constexpr int kWidths[] = {126, 66, 66, 54, 76};
// The results read at a time: many screens of the table, and the most the
// picture draws, so that opening the window costs the same for a record of
// any length. A hundred results are years of monthly check-ups.
constexpr std::size_t kPage = 100;

// Until the window has a field for the person's sex, the newest result
// that gives one speaks for the person.
TSex sexOf(const std::vector<TRecord> &records)
{
    for (const TRecord &record : records)
        if (record.Sex != TSex::None)
            return record.Sex;
    return TSex::None;
}

} // namespace

THistoryForm::THistoryForm(TComponent *owner, const String &name, TRecordStore &store)
    : TForm(owner), name_(name), store_(store)
{
    LoadFromResource("THISTORYFORM", {
        Field("HeadingLabel", HeadingLabel),
        Field("TableLabel", TableLabel),
        Field("ResultsGrid", ResultsGrid),
        Field("TrendLabel", TrendLabel),
        Field("TrendPicture", TrendPicture),
        Field("StatusLabel", StatusLabel),
        Field("DeleteButton", DeleteButton),
        Field("DeleteAllButton", DeleteAllButton),
        Field("ExportButton", ExportButton),
        Field("CloseButton", CloseButton),
        Handler("DeleteButtonClick", &THistoryForm::DeleteButtonClick),
        Handler("DeleteAllButtonClick", &THistoryForm::DeleteAllButtonClick),
        Handler("ExportButtonClick", &THistoryForm::ExportButtonClick),
        Handler("CloseButtonClick", &THistoryForm::CloseButtonClick),
        Handler("TrendPicturePaint", &THistoryForm::TrendPicturePaint),
        Handler("ResultsGridMoreRows", &THistoryForm::ResultsGridMoreRows),
    });
    // The name is set apart in its own direction, so that a right-to-left
    // name does not turn the heading's own words around.
    HeadingLabel->SetCaption(Isolated(name_) + " 的 BMI 紀錄");
    HeadingLabel->SetHint(name_);
    // The table's columns are those a row is filled with here, however
    // many the definition gives it.
    ResultsGrid->SetColCount(int(std::size(kHeadings)));
    for (int col = 0; col < int(std::size(kHeadings)); ++col) {
        ResultsGrid->SetCell(col, 0, kHeadings[col]);
        if (col < int(std::size(kWidths)))
            ResultsGrid->SetColWidth(col, kWidths[col]);
    }
    ReadRecords();
}

// Reads the newest results again, as many as the table held and at least a
// page, and shows them from the top.
void THistoryForm::ReadRecords()
{
    // Taken before reading, so that a result kept meanwhile by another copy
    // of the program is never counted as seen.
    newestSeen_ = store_.LastId();
    const std::size_t wanted = std::max(kPage, records_.size());
    records_.clear();
    std::vector<TRecord> page = store_.Read(name_, wanted + 1);
    const bool more = page.size() > wanted;
    if (more)
        page.pop_back();
    drawn_.assign(page.begin(), page.begin() + std::ptrdiff_t(std::min(kPage, page.size())));
    ResultsGrid->BeginUpdate();
    ResultsGrid->SetRowCount(1);
    AddRows(std::move(page));
    ResultsGrid->EndUpdate();
    ResultsGrid->SetMoreRows(more);

    const bool any = !records_.empty();
    DeleteButton->SetEnabled(any);
    DeleteAllButton->SetEnabled(any);
    ExportButton->SetEnabled(any);
    StatusLabel->SetCaption(any ? "" : "尚無紀錄：在主視窗分析後按「儲存紀錄」即可保存結果");
    const bool latestOnly = more || records_.size() > drawn_.size();
    TrendLabel->SetCaption(latestOnly ? "BMI 趨勢（最近 " + std::to_string(kPage) + " 筆）" : "BMI 趨勢");
    const TSex sex = sexOf(drawn_);
    TrendPicture->SetHint(DescribeHistoryPicture(drawn_, JudgeRecords({sex, std::nullopt}, drawn_), sex, latestOnly));
    TrendPicture->Invalidate();
}

// Adds a page of results at the end of the table.
void THistoryForm::AddRows(std::vector<TRecord> page)
{
    const int first = ResultsGrid->RowCount();
    ResultsGrid->SetRowCount(first + int(page.size()));
    for (std::size_t i = 0; i < page.size(); ++i) {
        const TRecord &r = page[i];
        const int row = first + int(i);
        ResultsGrid->SetCell(0, row, r.TakenAt.substr(0, 16));
        ResultsGrid->SetCell(1, row, std::to_string(r.HeightCm) + " 公分");
        ResultsGrid->SetCell(2, row, std::to_string(r.WeightKg) + " 公斤");
        ResultsGrid->SetCell(3, row, FigureText(r.Hundredths));
        ResultsGrid->SetCell(4, row, r.Category);
        ResultsGrid->SetCell(5, row, r.Standard);
    }
    records_.insert(records_.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
}

// The user has reached the end of the rows read so far.
void THistoryForm::ResultsGridMoreRows(TObject *)
{
    // Cleared first, so that a page that cannot be read is not asked for again.
    ResultsGrid->SetMoreRows(false);
    std::vector<TRecord> page = store_.Read(name_, kPage + 1, &records_.back());
    const bool more = page.size() > kPage;
    if (more)
        page.pop_back();
    AddRows(std::move(page));
    ResultsGrid->SetMoreRows(more);
}

// Deletes the selected result.
void THistoryForm::DeleteButtonClick(TObject *)
{
    const int row = ResultsGrid->Row();
    if (row < 1 || row > int(records_.size())) {
        StatusLabel->SetCaption("請先在表中選擇要刪除的一筆紀錄");
        Announce(StatusLabel->Caption());
        return;
    }
    const TRecord chosen = records_[std::size_t(row - 1)];
    const bool deleted = store_.Delete(name_, chosen.Id) > 0;
    ReadRecords();
    StatusLabel->SetCaption(deleted ? "已刪除 " + chosen.TakenAt.substr(0, 16) + " 的紀錄"
                               : chosen.TakenAt.substr(0, 16) + " 的紀錄已不在，可能已由另一個視窗刪除");
    Announce(StatusLabel->Caption());
    TellNotice();
}

// A record that could not be made the user's alone is still changed, and
// the user is told why it is not private, once a run.
void THistoryForm::TellNotice()
{
    if (const String notice = store_.TakeNotice(); !notice.empty())
        ShowMessage(notice);
}

// Deletes every result of the name, once the user has confirmed it.
void THistoryForm::DeleteAllButtonClick(TObject *)
{
    const int count = store_.Count(name_, newestSeen_);
    const String question = "確定要刪除「" + Isolated(name_) + "」的全部 " + std::to_string(count) + " 筆紀錄嗎？";
    if (Application->MessageBox(question, "全部刪除", MB_YESNO) != IDYES)
        return;
    const int deleted = store_.DeleteAll(name_, newestSeen_);
    records_.clear();
    ReadRecords();
    StatusLabel->SetCaption("已刪除 " + std::to_string(deleted) + " 筆紀錄"
                       + (records_.empty() ? "" : "；另一個視窗剛保存的紀錄仍保留"));
    Announce(StatusLabel->Caption());
    TellNotice();
}

// Exports the name's results to a CSV file that the user chooses.
void THistoryForm::ExportButtonClick(TObject *)
{
    TSaveDialog dialog;
    dialog.Title = "匯出紀錄";
    dialog.FileName = "BMI紀錄.csv";
    dialog.Filter = "CSV 檔案 (*.csv)|*.csv";
    dialog.DefaultExt = "csv";
    if (!dialog.Execute())
        return;
    // The whole record, not only the rows read into the table so far.
    const std::vector<TRecord> all = store_.Read(name_);
    ExportCsv(dialog.FileName, name_, all);
    StatusLabel->SetCaption("已匯出 " + std::to_string(all.size()) + " 筆紀錄到 " + dialog.FileName);
    StatusLabel->SetHint(dialog.FileName);
    Announce(StatusLabel->Caption());
}

void THistoryForm::CloseButtonClick(TObject *)
{
    Close();
}

void THistoryForm::TrendPicturePaint(TObject *)
{
    const TSex sex = sexOf(drawn_);
    DrawHistoryPicture(TrendPicture->Canvas(), TrendPicture->Width(), TrendPicture->Height(), drawn_,
                       JudgeRecords({sex, std::nullopt}, drawn_), sex);
}
