/*
 * Lays out and draws one child's or adult's BMI, height or weight against age, over percentile
 * curves and, for BMI, category bands. GrowthLayout does the measuring in a fixed order: notes,
 * box, the results to draw, age span, bands and curves, vertical scale, and last the points, each
 * step needing the ones before. DrawGrowthChart then paints that layout from back to front. Ages
 * are in months and figures in hundredths of a unit throughout, and the layout's points run from
 * oldest to newest.
 */
#include "GrowthChart.h"

#include "Assessment.h"
#include "Words.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kChildMonths = kChildYears * 12; // the children's table begins at 2
constexpr int kAdultMonths = kAdultYears * 12; // and the adults' standard at 18
// Beyond any age the entries take (130 years), for an age that a damaged
// file gave.
constexpr int kOldestMonths = 131 * 12;
// The colour of a height's or a weight's points, which have no category:
// a blue that reads on the paper and stands apart from the grey curves.
constexpr TColor kMeasurePoint = RGBColor(0, 84, 166);

// An age in months, held within the ages a person can have.
int monthsOf(const TAge &age)
{
    // Multiplied as long long, so a wild year count cannot overflow before it is clamped.
    const long long months = age.Years * 12LL + age.Months;
    return int(std::clamp<long long>(months, 0, kOldestMonths));
}

long long wholeBelow(long long hundredths)
{
    // Division cuts towards zero, so negatives need their own branch to round down: 1850 gives
    // 1800, but -1850 gives -(1949 / 100 * 100) = -1900. GrowthPlot relies on this to round up by
    // negating twice.
    return hundredths >= 0 ? hundredths / 100 * 100 : -((-hundredths + 99) / 100 * 100);
}

// The ages under the plot in years, a mark at each half-year, year or
// round number of years, the smallest step wide enough for its words.
void drawAgeMarks(TCanvas &canvas, const TAgeSpan &span, const TRect &box, int width)
{
    const long long months = span.ToMonths - span.FromMonths;
    const int pixels = box.Right - box.Left;
    const int apart = canvas.TextWidth("00.5") + 12;
    int step = 6;
    // Asks whether half a year is narrower than a label, without dividing. At 400 pixels and 40
    // per label, 48 months keep half-years (2400 against 1920), while 96 months (2400 against
    // 3840) go over to whole years.
    if (pixels * 6LL < apart * months)
        step = 12 * MarkStep((months + 11) / 12, pixels, apart);
    canvas.Pen = {clWindowText, 1};
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Font.Color = clWindowText;
    // Starts at the first multiple of step inside the span: from month 24 with a step of 60, (24 +
    // 59) / 60 * 60 = 60.
    for (int month = (span.FromMonths + step - 1) / step * step; month <= span.ToMonths; month += step) {
        const int x = AgeX(span, box, month);
        canvas.MoveTo(x, box.Bottom);
        canvas.LineTo(x, box.Bottom + 3);
        // A remainder occurs only with the 6-month step, where it is always 6: month 30 reads 2.5.
        const String label = std::to_string(month / 12) + (month % 12 ? ".5" : "");
        const int labelWidth = canvas.TextWidth(label);
        // Labels at the ends are pushed inwards so that they are not cut off by the canvas.
        canvas.TextOut(std::max(0, std::min(x - labelWidth / 2, width - labelWidth)), box.Bottom + 4, label);
    }
}

// Whole figures of the index left of the plot, as many as fit.
void drawFigureMarks(TCanvas &canvas, const TPlot &plot)
{
    const TRect &box = plot.Box;
    const int line = canvas.TextHeight("0");
    const int step = MarkStep((plot.High - plot.Low) / 100, box.Bottom - box.Top, line + 4);
    canvas.Pen = {clWindowText, 1};
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Font.Color = clWindowText;
    // Rounds the plot's low end up to a multiple of step: Low 1700 and step 5 give (17 + 4) / 5 *
    // 5 = 20 as the first mark.
    for (long long unit = (plot.Low / 100 + step - 1) / step * step; unit * 100 <= plot.High; unit += step) {
        const int y = FigureY(plot, unit * 100);
        canvas.MoveTo(box.Left - 4, y);
        canvas.LineTo(box.Left - 1, y);
        const String label = std::to_string(unit);
        canvas.TextOut(box.Left - 6 - canvas.TextWidth(label), y - line / 2, label);
    }
}

} // namespace

TAgeSpan AgeSpanOf(const std::vector<TAge> &ages)
{
    Verify(!ages.empty(), "AgeSpanOf: pass at least one age");
    // Each start is the opposite extreme of what monthsOf can return, so the first age replaces
    // both.
    int youngest = kOldestMonths, oldest = 0;
    for (const TAge &age : ages) {
        youngest = std::min(youngest, monthsOf(age));
        oldest = std::max(oldest, monthsOf(age));
    }
    // A point lies in the middle of its month: a quarter of a year beyond
    // that on either side is 2.5 months before its month and 3.5 after.
    int from = youngest < 3 ? 0 : (youngest - 3) / 12;
    // When everyone is at least 2, the axis does not reach back before the children's table: 25
    // months would give (25 - 3) / 12 = 1, raised to 2.
    if (youngest >= kChildMonths)
        from = std::max(from, 2);
    // Whole years with room to the right: an oldest of 44 months ends at 59 / 12 = 4 years, but 45
    // ends at 5. The span is at least two years, so a single result still gets a usable axis.
    const int to = std::max((oldest + 15) / 12, from + 2);
    return {from * 12, to * 12};
}

int AgeX(const TAgeSpan &span, const TRect &box, int months)
{
    // At least 1, so that an empty span cannot divide by zero.
    const long long across = std::max(1, span.ToMonths - span.FromMonths);
    return box.Left + int((static_cast<long long>(months) - span.FromMonths) * (box.Right - box.Left) / across);
}

int DaysX(const TAgeSpan &span, const TRect &box, int days)
{
    const double across = std::max(1, span.ToMonths - span.FromMonths);
    // Works in fractional months, so that curves and points fall between AgeX's whole-month places
    // on the same scale.
    return box.Left + int(std::lround((days / kDaysPerMonth - span.FromMonths) * (box.Right - box.Left) / across));
}

int PointX(const TAgeSpan &span, const TRect &box, const TAge &age, std::optional<int> days)
{
    const int months = monthsOf(age);
    // The pixels of the age's own month, from its start to the start of the next.
    const int from = AgeX(span, box, months), to = AgeX(span, box, months + 1);
    if (!days)
        return (from + to) / 2;
    // Days over an average month can land in the month beside the age's own, so the point is held
    // inside its month and cannot stray over a band's edge. The inner clamp bounds a damaged day
    // count; the max keeps the limits in order when a month is less than a pixel wide.
    return std::clamp(DaysX(span, box, std::clamp(*days, 0, kOldestMonths * 31)), from, std::max(from, to - 1));
}

bool GrowthBandsAt(const TAge &age, TSex sex)
{
    // Adults are banded whatever the sex, children only with a known one, and those under two not
    // at all. BandColumns follows the same rule.
    const int months = monthsOf(age);
    return months >= kAdultMonths || (months >= kChildMonths && sex != TSex::None);
}

std::vector<TBandColumn> BandColumns(const TAgeSpan &span, TSex sex)
{
    std::vector<TBandColumn> columns;
    // Cuts a column to the span and drops it if nothing is left. Only the standard's address is
    // kept, so the standard must outlive the columns.
    const auto add = [&](int from, int to, const TStandard &standard) {
        from = std::max(from, span.FromMonths);
        to = std::min(to, span.ToMonths);
        if (from < to)
            columns.push_back({from, to, &standard});
    };
    // Half-years are counted from birth: number 4 covers months 24 to 30, and the last ends where
    // the adults' column begins.
    if (sex != TSex::None)
        for (int halfYears = kChildMonths / 6; halfYears < kAdultMonths / 6; ++halfYears)
            add(halfYears * 6, halfYears * 6 + 6, ChildStandard(sex, halfYears));
    add(kAdultMonths, span.ToMonths, AdultStandard());
    return columns;
}

TPlot GrowthPlot(const TRect &box, const std::vector<TBandColumn> &columns, const std::vector<long long> &figures)
{
    // Starting inside out, low stays above high when there is neither a column nor a figure, which
    // is tested below.
    long long low = LLONG_MAX, high = LLONG_MIN;
    // Three units beyond the outer cut-offs leave the lowest and highest bands visible.
    for (const TBandColumn &column : columns) {
        low = std::min(low, column.Standard->CutOffs.front() - 300);
        high = std::max(high, column.Standard->CutOffs.back() + 300);
    }
    for (const long long figure : figures) {
        low = std::min(low, figure - 100);
        high = std::max(high, figure + 100);
    }
    // An empty plot is centred on 20 units; the widening and rounding below make it 17 to 23.
    if (low > high)
        low = high = 2000;
    // Five units at least, so that a few close figures are not drawn as
    // steep changes.
    if (high - low < 500) {
        // Halves the shortfall, with an odd remainder going to the top, so the range comes to
        // exactly 500.
        const long long more = 500 - (high - low);
        low -= more / 2;
        high += more - more / 2;
    }
    // Both ends move outwards to whole units, the low one never below zero: 1850 to 2310
    // hundredths, once widened to 1830 to 2330, becomes 1800 to 2400.
    low = std::max(0LL, wholeBelow(low));
    high = -wholeBelow(-high);
    return {box, low, high};
}

std::vector<String> GrowthNotes(const std::vector<TVerdict> &verdicts, TSex sex, THistoryMeasure measure)
{
    std::vector<String> notes;
    if (sex == TSex::None)
        notes.push_back("請在上方設定性別，以畫出兒童及青少年的生長曲線");
    const auto ageless = std::count_if(verdicts.begin(), verdicts.end(), [](const TVerdict &v) { return !v.Age; });
    if (ageless > 0)
        notes.push_back("另有 " + std::to_string(ageless) + " 筆不知當時的年齡，無法畫在年齡軸上");
    const bool pastTen = std::any_of(verdicts.begin(), verdicts.end(), [](const TVerdict &v) {
        return v.Age && v.Age->TotalMonths() >= ReferenceLastMonth(TIndicator::WeightForAge);
    });
    if (measure == THistoryMeasure::Weight && sex != TSex::None && pastTen)
        notes.push_back("WHO 的體重百分位曲線只到 10 歲");
    return notes;
}

TIndicator IndicatorOf(THistoryMeasure measure)
{
    // Any other measure falls through to BMI, a waist included, which is why GrowthLayout refuses
    // a waist at the start.
    return measure == THistoryMeasure::Height   ? TIndicator::HeightForAge
           : measure == THistoryMeasure::Weight ? TIndicator::WeightForAge
                                                : TIndicator::BmiForAge;
}

// Heights and weights are kept in tenths and the index in hundredths, so the first two are
// multiplied by 10: 1205 tenths of a centimetre becomes 12050.
long long GrowthFigure(const TRecord &record, const TVerdict &verdict, THistoryMeasure measure)
{
    // A figure from a damaged file is held within 0 to 1,000 units, which
    // keeps the arithmetic of places far from overflowing.
    const long long figure = measure == THistoryMeasure::Height   ? record.HeightTenths * 10LL
                             : measure == THistoryMeasure::Weight ? record.WeightTenths * 10LL
                                                                  : verdict.Assessment.Hundredths;
    return std::clamp(figure, 0LL, 100000LL);
}

String GrowthFigureText(const TRecord &record, const TVerdict &verdict, THistoryMeasure measure)
{
    // Words the record's own figure, not the clamped one that GrowthFigure uses for placing.
    return measure == THistoryMeasure::Height   ? CentimetresText(record.HeightTenths)
           : measure == THistoryMeasure::Weight ? KilogramsText(record.WeightTenths)
                                                : FigureText(verdict.Assessment.Hundredths);
}

String GrowthPercentileText(const TVerdict &verdict, THistoryMeasure measure)
{
    const TGrowthScores &growth = verdict.Growth;
    const std::optional<TGrowthScore> &score = measure == THistoryMeasure::Height   ? growth.Height
                                               : measure == THistoryMeasure::Weight ? growth.Weight
                                                                                    : growth.Bmi;
    if (!score)
        return "";
    // An implausible score would give a percentile that misleads, so the reader is asked to check
    // the measurement.
    return score->Implausible ? "請確認測量值" : PercentileText(score->Z);
}

TGrowthLayout GrowthLayout(TCanvas &canvas, int width, int height, const std::vector<TRecord> &records,
                           const std::vector<TVerdict> &verdicts, TSex sex, THistoryMeasure measure)
{
    // Records and verdicts are matched by index from here on.
    Verify(records.size() == verdicts.size(), "GrowthLayout: pass one verdict for each record");
    Verify(measure != THistoryMeasure::Waist, "GrowthLayout: a waist has no growth chart");
    TGrowthLayout layout;
    layout.Notes = GrowthNotes(verdicts, sex, measure);
    const bool banded = measure == THistoryMeasure::Bmi;
    // Right of the plot, the curves' names and, beyond them, the bands'.
    const TRect box = PlotBox(canvas, width, height, int(layout.Notes.size()), banded ? "P97 正常" : "P97");
    // The results that have an age, in the order of time: the store gives
    // the newest first.
    std::vector<std::size_t> aged;
    // Testing before the decrement lets the unsigned index stop at 0 without wrapping round.
    for (std::size_t i = records.size(); i-- > 0;)
        if (verdicts[i].Age)
            aged.push_back(i);
    // The layout goes back with its notes alone; DrawGrowthChart knows this case by the empty
    // Drawn.
    if (aged.empty() || box.Right - box.Left < 20 || box.Bottom - box.Top < 20)
        return layout;
    std::vector<std::size_t> &drawn = layout.Chart.Drawn;
    // PointsDrawn picks among the aged results, so its indices must pass through aged to become
    // indices of records.
    for (const std::size_t k : PointsDrawn(aged.size(), std::size_t(box.Right - box.Left)))
        drawn.push_back(aged[k]);
    // Both run parallel to drawn, so entry k belongs to record drawn[k].
    std::vector<TAge> ages;
    std::vector<long long> figures;
    for (const std::size_t i : drawn) {
        ages.push_back(*verdicts[i].Age);
        figures.push_back(GrowthFigure(records[i], verdicts[i], measure));
    }
    TAgeSpan &span = layout.Span;
    span = AgeSpanOf(ages);
    if (banded)
        layout.Columns = BandColumns(span, sex);
    // A point of the curves every two pixels or so, a day at the least.
    const int fromDays = int(std::lround(span.FromMonths * kDaysPerMonth));
    const int toDays = int(std::lround(span.ToMonths * kDaysPerMonth));
    // The step is two pixels' worth of days: 1461 days over 400 pixels give 2922 / 400 = 7. A
    // short span on a wide plot would give 0, which the outer max raises to 1.
    layout.Curves = PercentileCurves(IndicatorOf(measure), sex, fromDays, toDays,
                                     std::max(1, 2 * (toDays - fromDays) / std::max(1, box.Right - box.Left)));
    // A copy, since figures must keep one entry per point for the loop below. Adding the curves
    // makes the scale reach them as well as the results.
    std::vector<long long> covered = figures;
    for (const TCurve &curve : layout.Curves)
        for (const TCurvePoint &point : curve.Points)
            covered.push_back(point.Hundredths);
    // The scale must be settled before the points, whose y depends on it.
    layout.Chart.Plot = GrowthPlot(box, layout.Columns, covered);

    layout.Chart.Across = {span.FromMonths, span.ToMonths, box.Left, box.Right};
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        const TVerdict &verdict = verdicts[drawn[k]];
        // GrowthBandsAt tells PointColor whether bands exist at this age, so a BMI point's colour
        // agrees with what is painted behind it.
        const TColor color = banded ? PointColor(verdict, GrowthBandsAt(ages[k], sex)) : kMeasurePoint;
        layout.Chart.Points.push_back(
            {{PointX(span, box, ages[k], verdict.AgeDays), FigureY(layout.Chart.Plot, figures[k])}, color});
    }
    SizeDots(layout.Chart.Points, DotRadius(canvas.TextHeight("0")));
    return layout;
}

void DrawGrowthChart(TCanvas &canvas, int width, int height, const std::vector<TRecord> &records,
                     const std::vector<TVerdict> &verdicts, TSex sex, THistoryMeasure measure)
{
    const TGrowthLayout layout = GrowthLayout(canvas, width, height, records, verdicts, sex, measure);
    // Notes come before the early return because they may be the only explanation of an empty
    // chart.
    DrawNotes(canvas, layout.Notes);
    if (layout.Chart.Drawn.empty())
        return;
    const TPlot &plot = layout.Chart.Plot;
    const TAgeSpan &span = layout.Span;
    canvas.Brush = {kChartPaper, TBrushStyle::Solid};
    canvas.FillRect(plot.Box);
    // Each column is drawn with the standard of the column to its left, and the first with none.
    const TStandard *before = nullptr;
    for (const TBandColumn &column : layout.Columns) {
        DrawBands(canvas, plot, AgeX(span, plot.Box, column.FromMonths), AgeX(span, plot.Box, column.ToMonths),
                  *column.Standard, before);
        before = column.Standard;
    }
    // The names of the oldest age's bands, beside them, beyond the curves'.
    if (!layout.Columns.empty())
        DrawBandNames(canvas, plot, *layout.Columns.back().Standard, canvas.TextWidth("P97 "));
    // Curves go over the bands and under the points, using the same DaysX that places the points.
    DrawCurves(canvas, plot, layout.Curves, [&](int days) { return DaysX(span, plot.Box, days); });
    drawAgeMarks(canvas, span, plot.Box, width);
    drawFigureMarks(canvas, plot);
    // Indexed by the measure's value, so the order must follow THistoryMeasure's, with the waist's
    // title holding its place although no waist gets here.
    const char *const titles[] = {"BMI（kg/m²）", "體重（公斤）", "腰圍（公分）", "身高（公分）"};
    DrawAxisTitles(canvas, plot.Box, "年齡（歲）", titles[int(measure)]);
    // Results were gathered oldest first, so the last one drawn is the latest, and its figure is
    // the one written out.
    const std::size_t latest = layout.Chart.Drawn.back();
    DrawChartPoints(canvas, plot, layout.Chart.Points, GrowthFigureText(records[latest], verdicts[latest], measure));
}
