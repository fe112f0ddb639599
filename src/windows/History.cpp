#include "History.h"

#include "Accessibility.h"
#include "Assessment.h"
#include "Dialogs.h"
#include "TrendPicture.h"

#include <algorithm>

namespace {

const char *const kHeadings[] = {"日期時間", "身高", "體重", "BMI", "分類", "標準"};
constexpr int kWidths[] = {126, 66, 66, 54, 76};
// The results read at a time: many screens of the table, and the most the
// picture draws, so that opening the window costs the same for a record of
// any length. A hundred results are years of monthly check-ups.
constexpr std::size_t kPage = 100;

// The standard whose bands the picture is drawn on: the one that applies to
// the person today, by the age and sex of the latest result and the time
// since; a person of no known age is taken for an adult, and a child whose
// standard is none today (under 2) is drawn on the latest result's own.
const TStandard &standardToday(const TRecord &latest)
{
    int years = latest.AgeYears.value_or(0);
    int months = latest.AgeMonths.value_or(0);
    if (latest.AgeYears) {
        // Whole months since, of the mean Gregorian length.
        const long long since = TakenAtSeconds(LocalTimeNow()) - TakenAtSeconds(latest.TakenAt);
        const long long total = years * 12LL + months + std::max(0LL, since) * 400 / (146097LL * 86400 / 12);
        years = int(std::min<long long>(total / 12, 200));
        months = int(total % 12);
    }
    const std::optional<int> age = latest.AgeYears ? std::optional(years) : std::nullopt;
    if (const TStandard *today = StandardForAge(age, months, latest.Sex))
        return *today;
    const TStandard *then = StandardForAge(latest.AgeYears, latest.AgeMonths.value_or(0), latest.Sex);
    return then ? *then : AdultStandard();
}

// Text set apart as a bidirectional isolate, in the direction of its first
// strong character, whatever stands around it.
String Isolated(const String &text)
{
    return "\u2068" + text + "\u2069";
}

} // namespace

TForm2::TForm2(TComponent *owner, const String &name, TRecordStore &store)
    : TForm(owner), name_(name), store_(store)
{
    LoadFromResource("TFORM2", {
        Field("Label1", Label1),
        Field("Label2", Label2),
        Field("StringGrid1", StringGrid1),
        Field("Label3", Label3),
        Field("PaintBox1", PaintBox1),
        Field("Label4", Label4),
        Field("Button1", Button1),
        Field("Button2", Button2),
        Field("Button3", Button3),
        Field("Button4", Button4),
        Handler("Button1Click", &TForm2::Button1Click),
        Handler("Button2Click", &TForm2::Button2Click),
        Handler("Button3Click", &TForm2::Button3Click),
        Handler("Button4Click", &TForm2::Button4Click),
        Handler("PaintBox1Paint", &TForm2::PaintBox1Paint),
        Handler("StringGrid1MoreRows", &TForm2::StringGrid1MoreRows),
    });
    // The name is set apart in its own direction, so that a right-to-left
    // name does not turn the heading's own words around.
    Label1->SetCaption(Isolated(name_) + " 的 BMI 紀錄");
    Label1->SetHint(name_);
    for (int col = 0; col < StringGrid1->ColCount(); ++col) {
        StringGrid1->SetCell(col, 0, kHeadings[col]);
        if (col < int(std::size(kWidths)))
            StringGrid1->SetColWidth(col, kWidths[col]);
    }
    ReadRecords();
}

// Reads the newest results again, as many as the table held and at least a
// page, and shows them from the top.
void TForm2::ReadRecords()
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
    StringGrid1->BeginUpdate();
    StringGrid1->SetRowCount(1);
    AddRows(std::move(page));
    StringGrid1->EndUpdate();
    StringGrid1->SetMoreRows(more);

    const bool any = !records_.empty();
    Button1->SetEnabled(any);
    Button2->SetEnabled(any);
    Button3->SetEnabled(any);
    Label4->SetCaption(any ? "" : "尚無紀錄：在主視窗分析後按「儲存紀錄」即可保存結果");
    const bool latestOnly = more || records_.size() > drawn_.size();
    Label3->SetCaption(latestOnly ? "BMI 趨勢（最近 " + std::to_string(kPage) + " 筆）" : "BMI 趨勢");
    PaintBox1->SetHint(DescribeTrend(drawn_, latestOnly));
    PaintBox1->Invalidate();
}

// Adds a page of results at the end of the table.
void TForm2::AddRows(std::vector<TRecord> page)
{
    const int first = StringGrid1->RowCount();
    StringGrid1->SetRowCount(first + int(page.size()));
    for (std::size_t i = 0; i < page.size(); ++i) {
        const TRecord &r = page[i];
        const int row = first + int(i);
        StringGrid1->SetCell(0, row, r.TakenAt.substr(0, 16));
        StringGrid1->SetCell(1, row, std::to_string(r.HeightCm) + " 公分");
        StringGrid1->SetCell(2, row, std::to_string(r.WeightKg) + " 公斤");
        StringGrid1->SetCell(3, row, FigureText(r.Hundredths));
        StringGrid1->SetCell(4, row, r.Category);
        StringGrid1->SetCell(5, row, r.Standard);
    }
    records_.insert(records_.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
}

// The user has reached the end of the rows read so far.
void TForm2::StringGrid1MoreRows(TObject *)
{
    // Cleared first, so that a page that cannot be read is not asked for again.
    StringGrid1->SetMoreRows(false);
    std::vector<TRecord> page = store_.Read(name_, kPage + 1, &records_.back());
    const bool more = page.size() > kPage;
    if (more)
        page.pop_back();
    AddRows(std::move(page));
    StringGrid1->SetMoreRows(more);
}

// Deletes the selected result.
void TForm2::Button1Click(TObject *)
{
    const int row = StringGrid1->Row();
    if (row < 1 || row > int(records_.size())) {
        Label4->SetCaption("請先在表中選擇要刪除的一筆紀錄");
        Announce(Label4->Caption());
        return;
    }
    const TRecord chosen = records_[std::size_t(row - 1)];
    const bool deleted = store_.Delete(name_, chosen.Id) > 0;
    ReadRecords();
    Label4->SetCaption(deleted ? "已刪除 " + chosen.TakenAt.substr(0, 16) + " 的紀錄"
                               : chosen.TakenAt.substr(0, 16) + " 的紀錄已不在，可能已由另一個視窗刪除");
    Announce(Label4->Caption());
}

// Deletes every result of the name, once the user has confirmed it.
void TForm2::Button2Click(TObject *)
{
    const int count = store_.Count(name_, newestSeen_);
    const String question = "確定要刪除「" + Isolated(name_) + "」的全部 " + std::to_string(count) + " 筆紀錄嗎？";
    if (Application->MessageBox(question, "全部刪除", MB_YESNO) != IDYES)
        return;
    const int deleted = store_.DeleteAll(name_, newestSeen_);
    records_.clear();
    ReadRecords();
    Label4->SetCaption("已刪除 " + std::to_string(deleted) + " 筆紀錄"
                       + (records_.empty() ? "" : "；另一個視窗剛保存的紀錄仍保留"));
    Announce(Label4->Caption());
}

// Exports the name's results to a CSV file that the user chooses.
void TForm2::Button3Click(TObject *)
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
    Label4->SetCaption("已匯出 " + std::to_string(all.size()) + " 筆紀錄到 " + dialog.FileName);
    Label4->SetHint(dialog.FileName);
    Announce(Label4->Caption());
}

void TForm2::Button4Click(TObject *)
{
    Close();
}

void TForm2::PaintBox1Paint(TObject *)
{
    if (!drawn_.empty())
        DrawTrendPicture(PaintBox1->Canvas(), PaintBox1->Width(), PaintBox1->Height(), standardToday(drawn_.front()),
                         drawn_);
}
