#include "History.h"

#include "Accessibility.h"
#include "Assessment.h"
#include "Dialogs.h"
#include "TrendPicture.h"

#include <algorithm>

namespace {

const char *const kHeadings[] = {"日期時間", "身高", "體重", "BMI", "分類", "標準"};
constexpr int kWidths[] = {126, 66, 66, 54, 76};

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

TForm2::TForm2(TComponent *Owner, const String &Name, TRecordStore &Store)
    : TForm(Owner), name_(Name), store_(Store)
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
    records_ = store_.Read(name_);
    ShowRecords();
}

void TForm2::ShowRecords()
{
    StringGrid1->BeginUpdate();
    StringGrid1->SetRowCount(int(records_.size()) + 1);
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const TRecord &r = records_[i];
        const int row = int(i) + 1;
        StringGrid1->SetCell(0, row, r.TakenAt.substr(0, 16));
        StringGrid1->SetCell(1, row, std::to_string(r.HeightCm) + " 公分");
        StringGrid1->SetCell(2, row, std::to_string(r.WeightKg) + " 公斤");
        StringGrid1->SetCell(3, row, FigureText(r.Hundredths));
        StringGrid1->SetCell(4, row, r.Category);
        StringGrid1->SetCell(5, row, r.Standard);
    }
    StringGrid1->EndUpdate();
    const bool any = !records_.empty();
    Button1->SetEnabled(any);
    Button2->SetEnabled(any);
    Button3->SetEnabled(any);
    Label4->SetCaption(any ? "" : "尚無紀錄：在主視窗分析後按「儲存紀錄」即可保存結果");
    PaintBox1->SetHint(DescribeTrend(records_));
    PaintBox1->Invalidate();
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
    records_ = store_.Read(name_);
    ShowRecords();
    Label4->SetCaption(deleted ? "已刪除 " + chosen.TakenAt.substr(0, 16) + " 的紀錄"
                               : chosen.TakenAt.substr(0, 16) + " 的紀錄已不在，可能已由另一個視窗刪除");
    Announce(Label4->Caption());
}

// Deletes every result of the name, once the user has confirmed it.
void TForm2::Button2Click(TObject *)
{
    const String question = "確定要刪除「" + Isolated(name_) + "」的全部 " + std::to_string(records_.size()) + " 筆紀錄嗎？";
    if (Application->MessageBox(question, "全部刪除", MB_YESNO) != IDYES)
        return;
    long long newestSeen = 0;
    for (const TRecord &record : records_)
        newestSeen = std::max(newestSeen, record.Id);
    const int deleted = store_.DeleteAll(name_, newestSeen);
    records_ = store_.Read(name_);
    ShowRecords();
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
    ExportCsv(dialog.FileName, name_, records_);
    Label4->SetCaption("已匯出 " + std::to_string(records_.size()) + " 筆紀錄到 " + dialog.FileName);
    Label4->SetHint(dialog.FileName);
    Announce(Label4->Caption());
}

void TForm2::Button4Click(TObject *)
{
    Close();
}

void TForm2::PaintBox1Paint(TObject *)
{
    if (!records_.empty())
        DrawTrendPicture(PaintBox1->Canvas(), PaintBox1->Width(), PaintBox1->Height(), standardToday(records_.front()),
                         records_);
}
