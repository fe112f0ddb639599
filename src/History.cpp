#include "History.h"

#include "Accessibility.h"
#include "Assessment.h"
#include "Dialogs.h"
#include "TrendPicture.h"

namespace {

const char *const kHeadings[] = {"日期時間", "身高", "體重", "BMI", "分類", "標準"};
constexpr int kWidths[] = {126, 66, 66, 54, 76};

// The standard whose bands the picture is drawn on: the one the latest
// result was judged by, which is the one that applies to the person now.
const TStandard &standardOf(const TRecord &record)
{
    if (record.AgeYears && record.Sex != TSex::None) {
        const int halfYears = *record.AgeYears * 2 + (record.AgeMonths.value_or(0) >= 6);
        if (halfYears >= 4 && halfYears < 36)
            return ChildStandard(record.Sex, halfYears);
    }
    return AdultStandard();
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
    Label1->SetCaption(name_ + " 的 BMI 紀錄");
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
    const TRecord deleted = records_[std::size_t(row - 1)];
    store_.Delete(name_, deleted.Id);
    records_ = store_.Read(name_);
    ShowRecords();
    Label4->SetCaption("已刪除 " + deleted.TakenAt.substr(0, 16) + " 的紀錄");
    Announce(Label4->Caption());
}

// Deletes every result of the name, once the user has confirmed it.
void TForm2::Button2Click(TObject *)
{
    const String question = "確定要刪除「" + name_ + "」的全部 " + std::to_string(records_.size()) + " 筆紀錄嗎？";
    if (Application->MessageBox(question, "全部刪除", MB_YESNO) != IDYES)
        return;
    store_.DeleteAll(name_);
    records_ = store_.Read(name_);
    ShowRecords();
    Label4->SetCaption("已刪除全部紀錄");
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
        DrawTrendPicture(PaintBox1->Canvas(), PaintBox1->Width(), PaintBox1->Height(), standardOf(records_.front()),
                         records_);
}
