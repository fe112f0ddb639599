// The report of a person's record, and the record window's 「列印」, which
// prints it, and 「存成 PDF」, which saves it. Places are points from a
// page's top left corner.
#include "HistoryReport.h"

#include "Characters.h"
#include "Files.h"
#include "GoalFigures.h"
#include "GrowthChart.h"
#include "History.h"
#include "HistoryPicture.h"
#include "Printing.h"
#include "RecordsCsvName.h"
#include "Words.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace {

constexpr int kMargin = 42; // 15 millimetres
constexpr int kRowHeight = 14;
constexpr int kPages = 2;
const char *const kFace = "華康竹風體W4";

void useFont(TCanvas &canvas, int height, bool bold = false)
{
    canvas.Font.Name = kFace;
    canvas.Font.Height = std::max(height, kReportSmallestPoints);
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

// The name and what is known of the person, and a rule under them; the y
// below it.
int drawHeading(TCanvas &canvas, int right, const TReport &report, const String &after)
{
    // The name stands alone, so that a right-to-left one keeps its own
    // direction without turning the words after it around.
    useFont(canvas, 18, true);
    // A name wider than the page is cut where the reader sees a character
    // end, never between a letter and its accent or inside an emoji.
    const String name = canvas.Elided(report.Name, right - kMargin - canvas.TextWidth(after));
    canvas.TextOut(kMargin, 36, name);
    canvas.TextOut(kMargin + canvas.TextWidth(name), 36, after);
    useFont(canvas, 10);
    canvas.TextOut(kMargin, 62, factsLine(report.Facts, report.Today));
    canvas.Pen = {clBlack, 1};
    canvas.MoveTo(kMargin, 80);
    canvas.LineTo(right, 80);
    return 90;
}

void drawFoot(TCanvas &canvas, int right, int bottom, int page)
{
    useFont(canvas, kReportSmallestPoints);
    const String text = "第 " + std::to_string(page) + " 頁，共 " + std::to_string(kPages) + " 頁";
    canvas.TextOut(right - canvas.TextWidth(text), bottom + 8, text);
}

// The latest result, from top; the y below it.
int drawLatest(TCanvas &canvas, int top, const TReport &report)
{
    useFont(canvas, 11, true);
    if (report.Records.empty()) {
        canvas.TextOut(kMargin, top, "尚無紀錄");
        return top + 18;
    }
    const TRecord &latest = report.Records.front();
    const TVerdict &verdict = report.Verdicts.front();
    const TResultCells cells = ResultCells(latest, verdict);
    canvas.TextOut(kMargin, top, "最新結果（" + latest.TakenAt.substr(0, 16) + "）：BMI " + cells.Figure + "　" + cells.Category);
    useFont(canvas, 10);
    std::vector<String> lines = {"身高 " + cells.Height + "　體重 " + cells.Weight
                                 + (latest.WaistTenths ? "　腰圍 " + cells.Waist : "")
                                 + (verdict.Age ? "　年齡 " + cells.Age : "")};
    for (const String &note : AssessmentNotes(verdict.Assessment))
        lines.push_back(note);
    const TGrowthScores &growth = verdict.Growth;
    String who;
    const std::tuple<const char *, TIndicator, const std::optional<TGrowthScore> *> scores[] = {
        {"BMI", TIndicator::BmiForAge, &growth.Bmi},
        {"身高", TIndicator::HeightForAge, &growth.Height},
        {"體重", TIndicator::WeightForAge, &growth.Weight}};
    std::vector<String> bands;
    for (const auto &[name, indicator, score] : scores)
        if (*score) {
            who += String(who.empty() ? "" : "　") + name + " " + GrowthScoreText(**score);
            if (const String band = WhoBandText(indicator, **score); !band.empty())
                bands.push_back(name + String(" ") + band);
        }
    if (!who.empty())
        lines.push_back("WHO 同齡同性別：" + who);
    for (const String &band : bands)
        lines.push_back(band);
    lines.push_back("判斷標準：" + VerdictStandard(verdict));
    int y = top + 18;
    for (const String &line : lines) {
        canvas.TextOut(kMargin, y, line);
        y += 15;
    }
    return y;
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
    // A child's BMI percentile beside the category, where the WHO's tables
    // give one.
    const int percentileColumn = 446;
    const bool percentiles = std::any_of(report.Verdicts.begin(), report.Verdicts.begin() + std::ptrdiff_t(rows),
                                         [](const TVerdict &v) { return v.Growth.Bmi.has_value(); });
    int y = top + 20;
    useFont(canvas, 9, true);
    for (std::size_t col = 0; col < std::size(columns); ++col)
        canvas.TextOut(kMargin + columns[col], y, ColumnHeading(headings[col]));
    if (percentiles)
        canvas.TextOut(kMargin + percentileColumn, y, "BMI 百分位");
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
        if (percentiles)
            canvas.TextOut(kMargin + percentileColumn, y + 2, GrowthPercentileText(verdict, THistoryMeasure::Bmi));
    }
}

// Where the standards come from; the y below it.
int drawSources(TCanvas &canvas, int top)
{
    useFont(canvas, 11, true);
    canvas.TextOut(kMargin, top, "資料來源");
    useFont(canvas, 9);
    const char *const lines[] = {
        "・成人 BMI 分類與腹部肥胖：衛生福利部國民健康署成人標準（18 歲以上）",
        "・2 至 18 歲 BMI 分類：衛生福利部國民健康署 兒童及青少年生長身體質量指數（BMI）建議值（2013 年）",
        "・百分位與 Z 分數：WHO Child Growth Standards（2006，出生至 5 歲）、",
        "　WHO Growth Reference 2007（5 至 19 歲；體重至 10 歲）",
    };
    int y = top + 18;
    for (const char *line : lines) {
        canvas.TextOut(kMargin, y, line);
        y += 13;
    }
    return y;
}

// Lines to write notes on, from top to bottom.
void drawNotes(TCanvas &canvas, int top, int right, int bottom)
{
    useFont(canvas, 11, true);
    canvas.TextOut(kMargin, top, "備註");
    canvas.Pen = {RGBColor(160, 160, 160), 1};
    for (int y = top + 40; y <= bottom; y += 26) {
        canvas.MoveTo(kMargin, y);
        canvas.LineTo(right, y);
    }
}

} // namespace

std::vector<THistoryMeasure> ReportCharts(const TReport &report)
{
    std::vector<THistoryMeasure> charts = MeasuresOffered(report.Verdicts);
    if (ResultsWithWaist(report.Records).empty())
        charts.erase(std::remove(charts.begin(), charts.end(), THistoryMeasure::Waist), charts.end());
    return charts;
}

void DrawHistoryReport(TPages &pages, const TReport &report)
{
    Verify(report.Records.size() == report.Verdicts.size(), "DrawHistoryReport: a verdict for each record");
    const int right = pages.Width() - kMargin;
    const int bottom = pages.Height() - kMargin;
    TCanvas &first = pages.Canvas();
    const int top = drawLatest(first, drawHeading(first, right, report, " 的 BMI 紀錄"), report) + 8;
    // The charts share the rest of the page, each under its title.
    const std::vector<THistoryMeasure> charts = ReportCharts(report);
    const TSex sex = ChartSex(report.Facts, report.Verdicts);
    const int each = (bottom - top) / int(std::max<std::size_t>(1, charts.size()));
    for (std::size_t k = 0; k < charts.size(); ++k) {
        const int y = top + int(k) * each;
        useFont(first, 11, true);
        first.TextOut(kMargin, y, MeasureTitle(charts[k], report.Verdicts));
        useFont(first, 9);
        first.SetOrigin(kMargin, y + 16);
        DrawMeasurePicture(first, right - kMargin, each - 22, report.Records, report.Verdicts, charts[k], sex,
                           report.Goal);
        first.SetOrigin(0, 0);
    }
    drawFoot(first, right, bottom, 1);

    pages.NewPage();
    TCanvas &second = pages.Canvas();
    const int tableTop = drawHeading(second, right, report, " 的 BMI 紀錄（續）");
    drawTable(second, tableTop, right, report);
    const int rows = int(std::min(kReportRows, report.Records.size()));
    // An adult's figures over time follow the table, then the sources.
    useFont(second, 9);
    const std::vector<String> figures = FiguresPanelLines(report.Records, ReadAsAdult(report.Verdicts), report.Goal);
    const int figuresTop = tableTop + 20 + (rows + 1) * kRowHeight + 20;
    const int sourcesTop =
        figures.empty() ? figuresTop : DrawFiguresColumns(second, kMargin, figuresTop, right - kMargin, figures) + 20;
    drawNotes(second, drawSources(second, sourcesTop) + 14, right, bottom);
    drawFoot(second, right, bottom, 2);
}

String ReportFileName(const String &name, const TDate &today)
{
    const String csv = ExportFileName(name, today);
    return csv.substr(0, csv.size() - 3) + "pdf";
}

TReport THistoryForm::Report(const TDate &today) const
{
    return {name_, facts_, {records_.begin(), records_.begin() + std::ptrdiff_t(drawn_)},
            {verdicts_.begin(), verdicts_.begin() + std::ptrdiff_t(drawn_)}, today, goal_};
}

// Prints the report of the person shown on the printer the user chooses
// in the desktop's print dialog, or into a file it offers.
void THistoryForm::PrintButtonClick(TObject *)
{
    const TReport report = Report(Today());
    TPrintDialog dialog;
    dialog.Title = "列印";
    dialog.Document = name_ + " 的 BMI 紀錄";
    try {
        if (!dialog.Execute([&](TPages &pages) { DrawHistoryReport(pages, report); }))
            return;
    } catch (const EPrintError &e) {
        Tell(e.Message);
        return;
    }
    Tell("已送出列印：" + dialog.Document);
}

// Saves the report of the person shown as a PDF file that the user
// chooses, to print elsewhere or to take along.
void THistoryForm::PdfButtonClick(TObject *)
{
    // One day for the file's name and the page, however long the dialog stays.
    const TDate today = Today();
    const std::optional<String> path = AskWhereToSave("存成 PDF", "PDF", ReportFileName(name_, today));
    if (!path)
        return;
    TPdfPage pdf(name_ + " 的 BMI 紀錄");
    DrawHistoryReport(pdf, Report(today));
    try {
        pdf.Save(*path);
    } catch (const EFileError &e) {
        Tell("無法儲存「" + *path + "」：" + SaveFailureReason(e, *path));
        return;
    }
    Tell("已存成 PDF：" + *path);
    StatusLabel->SetHint(*path);
}
