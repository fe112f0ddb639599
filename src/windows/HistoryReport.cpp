// The page of a person's record, and the record window's 「列印／PDF」,
// which saves it. Places are points on an A4 page, 595 by 842.
#include "HistoryReport.h"

#include "Characters.h"
#include "Files.h"
#include "GoalFigures.h"
#include "History.h"
#include "HistoryPicture.h"
#include "PdfPage.h"
#include "RecordsCsvName.h"
#include "Words.h"

namespace {

constexpr int kMargin = 42; // 15 millimetres
constexpr int kChartHeight = 250;
constexpr int kRowHeight = 14;
const char *const kFace = "華康竹風體W4";

void useFont(TCanvas &canvas, int height, bool bold = false)
{
    canvas.Font.Name = kFace;
    canvas.Font.Height = height;
    canvas.Font.Color = clBlack;
    canvas.Font.Style = {};
    canvas.Font.Style.Bold = bold;
    canvas.Brush.Style = TBrushStyle::Clear;
}

String factsLine(const TPersonFacts &facts, const TDate &today)
{
    String line;
    if (facts.Sex != TSex::None)
        line += String("性別：") + (facts.Sex == TSex::Male ? "男" : "女") + "　";
    if (facts.BirthDate)
        line += "出生日期：" + DateText(*facts.BirthDate) + "　";
    return line + "列印日期：" + DateText(today);
}

// The latest result, three lines from top; the number of lines drawn.
int drawLatest(TCanvas &canvas, int top, const TReport &report)
{
    useFont(canvas, 11, true);
    if (report.Records.empty()) {
        canvas.TextOut(kMargin, top, "尚無紀錄");
        return 1;
    }
    const TRecord &latest = report.Records.front();
    const TVerdict &verdict = report.Verdicts.front();
    const TResultCells cells = ResultCells(latest, verdict);
    canvas.TextOut(kMargin, top, "最新結果（" + latest.TakenAt.substr(0, 16) + "）：BMI " + cells.Figure + "　" + cells.Category);
    useFont(canvas, 10);
    canvas.TextOut(kMargin, top + 17, "身高 " + cells.Height + "　體重 " + cells.Weight +
                                          (latest.WaistTenths ? "　腰圍 " + cells.Waist : "") +
                                          (verdict.Age ? "　年齡 " + cells.Age : ""));
    canvas.TextOut(kMargin, top + 32, "判斷標準：" + VerdictStandard(verdict));
    return 3;
}

void drawTable(TCanvas &canvas, int top, int right, const TReport &report)
{
    const std::size_t rows = std::min(kReportRows, report.Records.size());
    useFont(canvas, 11, true);
    canvas.TextOut(kMargin, top, report.Records.size() > rows ? "最近 " + std::to_string(rows) + " 筆紀錄（新的在上）"
                                                              : "紀錄（新的在上）");
    const int columns[] = {0, 72, 150, 208, 266, 324, 376};
    const TResultColumn headings[] = {TResultColumn::Day,   TResultColumn::Age, TResultColumn::Height,  TResultColumn::Weight,
                                TResultColumn::Waist, TResultColumn::Bmi, TResultColumn::Category};
    int y = top + 20;
    useFont(canvas, 9, true);
    for (std::size_t col = 0; col < std::size(columns); ++col)
        canvas.TextOut(kMargin + columns[col], y, ColumnHeading(headings[col]));
    canvas.Pen = {clBlack, 1};
    canvas.MoveTo(kMargin, y + kRowHeight);
    canvas.LineTo(right, y + kRowHeight);
    useFont(canvas, 9);
    for (std::size_t i = 0; i < rows; ++i) {
        const TRecord &r = report.Records[i];
        const TVerdict &verdict = report.Verdicts[i];
        y += kRowHeight;
        const TResultCells shown = ResultCells(r, verdict);
        const String cells[] = {r.TakenAt.substr(0, 10), shown.Age,    shown.Height,  shown.Weight,
                                shown.Waist,             shown.Figure, shown.Category};
        for (std::size_t col = 0; col < std::size(columns); ++col)
            canvas.TextOut(kMargin + columns[col], y + 2, cells[col]);
    }
}

} // namespace

void DrawHistoryReport(TCanvas &canvas, int width, int, const TReport &report)
{
    Verify(report.Records.size() == report.Verdicts.size(), "DrawHistoryReport: a verdict for each record");
    const int right = width - kMargin;
    // The name stands alone, so that a right-to-left one keeps its own
    // direction without turning the words after it around.
    useFont(canvas, 18, true);
    const String after = " 的 BMI 紀錄";
    // A name wider than the page is cut where the reader sees a character
    // end, never between a letter and its accent or inside an emoji.
    const String name = canvas.Elided(report.Name, right - kMargin - canvas.TextWidth(after));
    canvas.TextOut(kMargin, 40, name);
    canvas.TextOut(kMargin + canvas.TextWidth(name), 40, after);
    useFont(canvas, 10);
    canvas.TextOut(kMargin, 66, factsLine(report.Facts, report.Today));
    canvas.Pen = {clBlack, 1};
    canvas.MoveTo(kMargin, 84);
    canvas.LineTo(right, 84);

    const int chartTitle = 94 + drawLatest(canvas, 94, report) * 16 + 14;
    useFont(canvas, 11, true);
    canvas.TextOut(kMargin, chartTitle, report.ChartTitle);
    useFont(canvas, 9);
    canvas.SetOrigin(kMargin, chartTitle + 18);
    DrawMeasurePicture(canvas, right - kMargin, kChartHeight, report.Records, report.Verdicts, report.Measure,
                       ChartSex(report.Facts, report.Verdicts), report.Goal);
    canvas.SetOrigin(0, 0);
    const int tableTop = chartTitle + 18 + kChartHeight + 20;
    drawTable(canvas, tableTop, right, report);
    useFont(canvas, 9);
    DrawFiguresColumns(canvas, kMargin, tableTop + 20 + int(std::min(kReportRows, report.Records.size()) + 2) * kRowHeight,
                       right - kMargin, FiguresPanelLines(report.Records, ReadAsAdult(report.Verdicts), report.Goal));
}

String ReportFileName(const String &name, const TDate &today)
{
    const String csv = ExportFileName(name, today);
    return csv.substr(0, csv.size() - 3) + "pdf";
}

// Saves one A4 page of the person shown, with the chart chosen, as a PDF
// file that the user chooses, to print or to take along.
void THistoryForm::PrintButtonClick(TObject *)
{
    // One day for the file's name and the page, however long the dialog stays.
    const TDate today = Today();
    const std::optional<String> path = AskWhereToSave("列印／PDF", "PDF", ReportFileName(name_, today));
    if (!path)
        return;
    TReport report{name_, facts_, {records_.begin(), records_.begin() + std::ptrdiff_t(drawn_)},
                   {verdicts_.begin(), verdicts_.begin() + std::ptrdiff_t(drawn_)}, measure_, TrendLabel->Caption(),
                   today, goal_};
    TPdfPage page(name_ + " 的 BMI 紀錄");
    DrawHistoryReport(page.Canvas(), TPdfPage::Width, TPdfPage::Height, report);
    try {
        page.Save(*path);
    } catch (const EFileError &e) {
        Tell("無法儲存「" + *path + "」：" + SaveFailureReason(e, *path));
        return;
    }
    Tell("已存成 PDF：" + *path);
    StatusLabel->SetHint(*path);
}
