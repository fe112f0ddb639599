/*
 * Lays out, draws and puts into words a person's weight or waist over time, and hands the index, a
 * child's growth charts and an empty record to HistoryPicture. MeasureLayout works out the notes,
 * plot, points and colours; DrawMeasurePicture paints that layout, and DescribeMeasurePicture
 * tells the results in words without it. Records and verdicts run in parallel, newest first, and
 * are turned round where the order of time is needed. Figures are in tenths, the plot's scale in
 * hundredths, and the marks beside it in whole kilograms or centimetres.
 */
#include "MeasureChart.h"

#include "Assessment.h"
#include "GoalFigures.h"
#include "HistoryPicture.h"
#include "TrendPicture.h"
#include "Words.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// A figure in tenths of a kilogram or a centimetre. One from a damaged
// file is held within 0 to 1,000, which keeps the arithmetic of places far
// from overflowing.
long long valueOf(const TRecord &record, THistoryMeasure measure)
{
    // Whatever is not the weight is read as the waist. A missing waist would count as 0, so
    // callers take their places from measured, which leaves such records out.
    const int value = measure == THistoryMeasure::Weight ? record.WeightTenths : record.WaistTenths.value_or(0);
    return std::clamp(value, 0, 10000);
}

String unitOf(THistoryMeasure measure)
{
    return measure == THistoryMeasure::Weight ? "公斤" : "公分";
}

String axisTitleOf(THistoryMeasure measure)
{
    return measure == THistoryMeasure::Weight ? "體重（公斤）" : "腰圍（公分）";
}

TColor healthyColor()
{
    return CategoryColor(TCategory::Healthy);
}

// The colour of the first of the adults' obese categories, where
// abdominal obesity belongs.
TColor obeseColor()
{
    return CategoryColor(TCategory::MildlyObese);
}

// The places in records (newest first) of the results the chart is of.
std::vector<std::size_t> measured(const std::vector<TRecord> &records, THistoryMeasure measure)
{
    // Either way the places rise, so they too run from the newest to the oldest; callers count
    // back from the end to go by time.
    if (measure == THistoryMeasure::Waist)
        return ResultsWithWaist(records);
    std::vector<std::size_t> all(records.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    return all;
}

// The lines above the chart: what its band or line is, or why it has
// none, and for the waist how many results it leaves out.
std::vector<String> notesOf(const std::vector<TRecord> &records, const std::vector<TVerdict> &verdicts,
                            THistoryMeasure measure, TSex sex, std::size_t drawable)
{
    std::vector<String> notes;
    const bool adult = ReadAsAdult(verdicts);
    if (measure == THistoryMeasure::Weight) {
        // byAge and ReadAsAdult are separate tests, so a weight can come here by date without
        // being read as an adult's; it then gets a note in place of the band. An adult whose
        // latest figures give no band gets no note.
        if (const auto band = HealthyWeightBand(records, verdicts))
            notes.push_back("健康體重 " + WeightRangeText(band->LowestTenths, band->HighestTenths) + "（身高 "
                            + CentimetresText(band->HeightTenths) + "）");
        else if (!adult)
            notes.push_back("兒童的健康體重隨年齡而變，此處不畫健康體重範圍");
        return notes;
    }
    // A threshold of 0 means no line, and the branches after it tell why: the results are not read
    // as an adult's, or the sex is not set.
    if (const int threshold = WaistThreshold(verdicts, sex))
        notes.push_back("腹部肥胖 ≧ " + CentimetresText(threshold));
    else if (!adult)
        notes.push_back("兒童及青少年的腰圍在此沒有判斷標準");
    else
        notes.push_back("請在上方設定性別，以畫出腹部肥胖的界線");
    // drawable counts the results with a waist before any are thinned out to fit the plot: 10
    // records with 7 waists give a note of 3.
    if (drawable < records.size())
        notes.push_back("另有 " + std::to_string(records.size() - drawable) + " 筆沒有腰圍，未畫出");
    return notes;
}

// Writes the figures up the left of the plot: the ends of the band or the
// line in their colour, and marks at a round step between them that keep a
// line's distance from those.
void drawScale(TCanvas &canvas, const TMeasureLayout &layout)
{
    const TPlot &plot = layout.Chart.Plot;
    const TRect &box = plot.Box;
    const int line = canvas.TextHeight("0");
    std::vector<std::pair<long long, TColor>> figures;
    if (layout.Band)
        figures = {{layout.Band->LowestTenths, healthyColor()}, {layout.Band->HighestTenths, healthyColor()}};
    if (layout.ThresholdTenths)
        figures = {{layout.ThresholdTenths, obeseColor()}};
    // The marks are appended to the same list below, so the number of figures belonging to the
    // band or line is kept here; a mark is tested against those alone, not against other marks.
    const std::size_t references = figures.size();
    // From hundredths to whole units: a scale from 5800 to 7400 gives marks between 58 and 74.
    const long long low = plot.Low / 100, high = plot.High / 100;
    const long long step = MarkStep(high - low, box.Bottom - box.Top, line * 2);
    // Starts at the first multiple of step not below low: with low 58 and step 5, 62 / 5 * 5 is
    // 60.
    for (long long mark = (low + step - 1) / step * step; mark <= high; mark += step) {
        const int y = FigureY(plot, mark * 100);
        const bool clear = std::none_of(figures.begin(), figures.begin() + std::ptrdiff_t(references), [&](auto f) {
            return std::abs(FigureY(plot, f.first * 10) - y) < line;
        });
        if (clear && y >= box.Top && y < box.Bottom)
            figures.push_back({mark * 10, clWindowText});
    }
    canvas.Brush.Style = TBrushStyle::Clear;
    for (const auto &[figure, color] : figures) {
        const String text = TenthsText(int(figure));
        canvas.Font.Color = color;
        // Right-aligned against a gap of 6 beside the plot, and raised half a line so that the
        // figure is centred on its row.
        canvas.TextOut(box.Left - 6 - canvas.TextWidth(text), FigureY(plot, figure * 10) - line / 2, text);
    }
}

} // namespace

bool ReadAsAdult(const std::vector<TVerdict> &verdicts)
{
    // The latest verdict alone decides, so results from childhood are read as an adult's once the
    // latest is. A missing age counts as adult; an empty list does not.
    return !verdicts.empty() && (!verdicts.front().Age || verdicts.front().Age->TotalMonths() >= kAdultYears * 12);
}

std::optional<THealthyWeight> HealthyWeightBand(const std::vector<TRecord> &records,
                                                const std::vector<TVerdict> &verdicts)
{
    if (records.empty() || !ReadAsAdult(verdicts))
        return std::nullopt;
    // The band follows the latest height and is drawn level across the chart, even over older
    // results taken at another height.
    const TRecord &latest = records.front();
    if (latest.HeightTenths <= 0 || latest.WeightTenths <= 0)
        return std::nullopt;
    // Without an age the assessment is by the adults' standard; it gives
    // none for a height or weight that no person has.
    const TAssessment assessment = Assess(latest.HeightTenths, latest.WeightTenths);
    if (!assessment.Standard)
        return std::nullopt;
    return THealthyWeight{latest.HeightTenths, assessment.HealthyMinTenths, assessment.HealthyMaxTenths};
}

std::vector<std::size_t> ResultsWithWaist(const std::vector<TRecord> &records)
{
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].WaistTenths)
            places.push_back(i);
    return places;
}

int WaistThreshold(const std::vector<TVerdict> &verdicts, TSex sex)
{
    if (!ReadAsAdult(verdicts) || sex == TSex::None)
        return 0;
    return sex == TSex::Male ? AdultStandard().WaistMenTenths : AdultStandard().WaistWomenTenths;
}

// The steps depend on one another: the number of notes sets the plot's box, the box's width limits
// the points kept, those points and the reference figures set the scale, and the scale places the
// points. An early return leaves Chart.Drawn empty, which DrawMeasurePicture takes as nothing to
// draw.
TMeasureLayout MeasureLayout(TCanvas &canvas, int width, int height, const std::vector<TRecord> &records,
                             const std::vector<TVerdict> &verdicts, THistoryMeasure measure, TSex sex,
                             const std::optional<TGoal> &goal)
{
    Verify(records.size() == verdicts.size(), "MeasureLayout: pass one verdict for each record");
    Verify(measure != THistoryMeasure::Bmi, "MeasureLayout: the index's chart is HistoryPicture's");
    TMeasureLayout layout;
    const std::vector<std::size_t> places = measured(records, measure);
    if (places.empty())
        return layout;
    if (measure == THistoryMeasure::Weight)
        layout.Band = HealthyWeightBand(records, verdicts);
    else
        layout.ThresholdTenths = WaistThreshold(verdicts, sex);
    layout.Notes = notesOf(records, verdicts, measure, sex, places.size());
    const TRect box = PlotBox(canvas, width, height, int(layout.Notes.size()));
    if (box.Right - box.Left < 20 || box.Bottom - box.Top < 20)
        return layout;

    // In the order of time, no more than the plot is pixels wide, the first
    // and the latest always among them.
    TChartLayout &chart = layout.Chart;
    const std::size_t count = places.size();
    // places runs newest first, so the k-th in time is at count - 1 - k: of 5 results, k = 0 takes
    // places[4], the oldest, and k = 4 takes places[0], the latest.
    for (const std::size_t k : PointsDrawn(count, std::size_t(box.Right - box.Left)))
        chart.Drawn.push_back(places[count - 1 - k]);
    // The figures run up the plot from a little below the lowest of the
    // points, the band and the line to a little above the highest.
    long long lowest = LLONG_MAX, highest = LLONG_MIN;
    const auto cover = [&](long long value) {
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    };
    for (const std::size_t i : chart.Drawn)
        cover(valueOf(records[i], measure));
    if (layout.Band) {
        cover(layout.Band->LowestTenths);
        cover(layout.Band->HighestTenths);
    }
    if (layout.ThresholdTenths)
        cover(layout.ThresholdTenths);
    // DrawMeasurePicture draws the goal for an adult's weight, so the scale has to reach the
    // goal's weight as well.
    if (goal && measure == THistoryMeasure::Weight && ReadAsAdult(verdicts))
        cover(goal->WeightTenths);
    // A sixth of the span, but at least 2 kilograms or centimetres, so that a single result still
    // gets a scale with some height. Figures from 600 to 720 give 20 and a scale of 5800 to 7400;
    // from 600 to 900 they give 50 and 5500 to 9500.
    const long long room = std::max(20LL, (highest - lowest) / 6);
    chart.Plot = {box, (lowest - room) * 10, (highest + room) * 10};

    const int dot = DotRadius(canvas.TextHeight("0"));
    chart.Across = TimeAxis(records, chart.Drawn, box, dot);
    const std::vector<int> xs = TimeXs(records, chart.Drawn, chart.Across);
    // Drawn, xs and Points share the index k, while i is the place in records and verdicts.
    for (std::size_t k = 0; k < chart.Drawn.size(); ++k) {
        const std::size_t i = chart.Drawn[k];
        const long long value = valueOf(records[i], measure);
        // A waist keeps the grey where no threshold applies, and one equal to the threshold
        // already counts as obese. A weight takes the colour of its own verdict, whether or not it
        // lies in the band.
        TColor color = kNoCategoryGrey;
        if (measure == THistoryMeasure::Weight)
            color = PointColor(verdicts[i], true);
        else if (layout.ThresholdTenths)
            color = value >= layout.ThresholdTenths ? obeseColor() : healthyColor();
        chart.Points.push_back({{xs[k], FigureY(chart.Plot, value * 10)}, color});
    }
    SizeDots(chart.Points, dot);
    return layout;
}

std::vector<THistoryMeasure> MeasuresOffered(const std::vector<TVerdict> &verdicts)
{
    if (ChooseHistoryChart(verdicts) == THistoryChart::ByAge)
        return {THistoryMeasure::Bmi, THistoryMeasure::Height, THistoryMeasure::Weight};
    // The waist is offered even where none was measured, since the verdicts alone are looked at
    // here; ReportCharts takes it out again for the report.
    return {THistoryMeasure::Bmi, THistoryMeasure::Weight, THistoryMeasure::Waist};
}

String MeasureHeading(THistoryMeasure measure)
{
    // Indexed by the measure's number, so the order must follow the declaration of
    // THistoryMeasure. The titles in MeasureTitle rely on the same order.
    const TResultColumn columns[] = {TResultColumn::Bmi, TResultColumn::Weight, TResultColumn::Waist,
                                     TResultColumn::Height};
    return ColumnHeading(columns[int(measure)]);
}

String MeasureTitle(THistoryMeasure measure, const std::vector<TVerdict> &verdicts)
{
    // The waist is not drawn by age, so it keeps its plain title even beside a child's growth
    // charts.
    if (ChooseHistoryChart(verdicts) == THistoryChart::ByAge && measure != THistoryMeasure::Waist)
        return MeasureHeading(measure) + "（依年齡）";
    const char *const titles[] = {"BMI 趨勢", "體重變化", "腰圍變化", "身高變化"};
    return titles[int(measure)];
}

namespace {

// Whether measure is drawn by age on a growth chart: a child's height and
// weight. The index is, by DrawHistoryPicture's choice.
bool byAge(const std::vector<TVerdict> &verdicts, THistoryMeasure measure)
{
    return (measure == THistoryMeasure::Height || measure == THistoryMeasure::Weight)
           && ChooseHistoryChart(verdicts) == THistoryChart::ByAge;
}

} // namespace

void DrawMeasurePicture(TCanvas &canvas, int width, int height, const std::vector<TRecord> &records,
                        const std::vector<TVerdict> &verdicts, THistoryMeasure measure, TSex sex,
                        const std::optional<TGoal> &goal)
{
    Verify(records.size() == verdicts.size(), "DrawMeasurePicture: pass one verdict for each record");
    // Empty records go this way whatever the measure, so the code below can count on at least one.
    if (measure == THistoryMeasure::Bmi || records.empty() || byAge(verdicts, measure)) {
        DrawHistoryPicture(canvas, width, height, records, verdicts, sex, measure, goal);
        return;
    }
    // With records present, only the waist can have nothing measured, hence the fixed text.
    if (measured(records, measure).empty()) {
        DrawNothingToShow(canvas, width, height, "尚無腰圍紀錄");
        return;
    }
    const TMeasureLayout layout = MeasureLayout(canvas, width, height, records, verdicts, measure, sex, goal);
    const TChartLayout &chart = layout.Chart;
    // The plot came out too small: nothing is painted here, not even the notes.
    if (chart.Drawn.empty())
        return;
    const TPlot &plot = chart.Plot;
    const TRect &box = plot.Box;
    DrawNotes(canvas, layout.Notes,
              layout.Band ? healthyColor() : layout.ThresholdTenths ? obeseColor() : TColor(clWindowText));
    // Painted from the back forwards: paper, band, reference lines, goal lines, then the points,
    // so that the results stay visible over what they are compared with.
    canvas.Brush = {kChartPaper, TBrushStyle::Solid};
    canvas.FillRect(box);
    const auto across = [&](long long value) {
        const int y = FigureY(plot, value * 10);
        canvas.MoveTo(box.Left, y);
        canvas.LineTo(box.Right - 1, y);
    };
    if (const auto &band = layout.Band) {
        // A weight on either end is healthy, so the band takes in both rows.
        canvas.Brush = {Tint(healthyColor()), TBrushStyle::Solid};
        // A higher weight lies further up, so the highest end gives the rectangle's top and the
        // lowest its bottom.
        canvas.FillRect({box.Left, FigureY(plot, band->HighestTenths * 10), box.Right,
                         FigureY(plot, band->LowestTenths * 10) + 1});
        canvas.Pen = {healthyColor(), 1};
        across(band->LowestTenths);
        across(band->HighestTenths);
    }
    if (layout.ThresholdTenths) {
        canvas.Pen = {obeseColor(), 1};
        across(layout.ThresholdTenths);
    }
    drawScale(canvas, layout);
    if (measure == THistoryMeasure::Weight && ReadAsAdult(verdicts))
        DrawWeightGoalLines(canvas, plot, chart.Across, records, goal);
    // Drawn is in the order of time, so its last entry is the latest result, whose figure becomes
    // the label.
    const TRecord &latest = records[chart.Drawn.back()];
    DrawChartPoints(canvas, plot, chart.Points, TenthsText(int(valueOf(latest, measure))) + " " + unitOf(measure));
    DrawTimeAxis(canvas, width, box, chart.Across, axisTitleOf(measure));
}

String DescribeMeasurePicture(const std::vector<TRecord> &records, const std::vector<TVerdict> &verdicts,
                              THistoryMeasure measure, TSex sex, bool latestOnly, const std::optional<TGoal> &goal)
{
    Verify(records.size() == verdicts.size(), "DescribeMeasurePicture: pass one verdict for each record");
    if (measure == THistoryMeasure::Bmi || records.empty() || byAge(verdicts, measure))
        return DescribeHistoryPicture(records, verdicts, sex, latestOnly, measure);
    // The places are not thinned to a plot's width here, so results the picture leaves out still
    // belong to the count told.
    const std::vector<std::size_t> places = measured(records, measure);
    if (places.empty())
        return "尚無腰圍紀錄";
    // 0 for a weight, which keeps the remarks on abdominal obesity out of its text.
    const int threshold = measure == THistoryMeasure::Waist ? WaistThreshold(verdicts, sex) : 0;
    // Told in the order of time, as the points are joined.
    const std::size_t count = places.size();
    const auto at = [&](std::size_t inTime) { return places[count - 1 - inTime]; };
    const auto told = [&](std::size_t inTime) {
        const std::size_t i = at(inTime);
        const long long value = valueOf(records[i], measure);
        String text = records[i].TakenAt.substr(0, 10);
        if (verdicts[i].Age)
            text += "，" + AgeText(*verdicts[i].Age);
        text += "，" + TenthsText(int(value)) + " " + unitOf(measure);
        // The same limit as for the colour of the points, so that picture and words agree on a
        // waist equal to the threshold.
        if (threshold)
            text += value >= threshold ? "（腹部肥胖）" : "（未達腹部肥胖）";
        return text;
    };
    // In this branch latestOnly changes the wording and nothing else: the count is of the results
    // passed in, so the caller must already have cut records to those meant.
    String text = ColumnHeading(measure == THistoryMeasure::Weight ? TResultColumn::Weight : TResultColumn::Waist) + "趨勢（依日期），"
                  + (latestOnly ? "最近 " : "共 ") + std::to_string(count) + " 筆：";
    text += TellPoints(count, told, [&](std::size_t k) { return valueOf(records[at(k)], measure); });
    for (const String &note : notesOf(records, verdicts, measure, sex, count))
        text += note + "。";
    if (measure == THistoryMeasure::Weight && ReadAsAdult(verdicts))
        text += TrendSentences(records, goal);
    return text;
}
