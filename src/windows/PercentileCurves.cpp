/*
 * Samples a child's growth percentiles by age and draws them as named lines. PercentileCurves
 * turns each percentile into a z and works out its value at each sampled age. DrawCurves draws
 * such curves first, noting where each ends, then has SpreadLabels part the names before writing
 * them. It reads the first and last point of each curve, so a curve given to it must not be empty.
 */
#include "PercentileCurves.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// P50 reads as the middle; the others are thinner and paler, and every
// one is darker than the bands' tints beneath.
constexpr TColor kMedianInk = RGBColor(60, 60, 60);
constexpr TColor kCurveInk = RGBColor(120, 120, 120);

} // namespace

std::vector<TCurve> PercentileCurves(TIndicator indicator, TSex sex, int fromDays, int toDays, int step)
{
    // A step of 0 would leave days where it is, and the sampling loop would never end.
    Verify(step > 0, "PercentileCurves: a step of at least a day");
    std::vector<TCurve> curves;
    if (sex == TSex::None)
        return curves;
    fromDays = std::max(0, fromDays);
    toDays = std::min(toDays, GrowthLastDay(indicator));
    for (const int percentile : kCurvePercentiles) {
        TCurve curve{percentile, {}};
        // The percentile's z is the same at every age: found once a curve.
        const double z = ZOfPercentile(percentile);
        // The last step is cut short to land on toDays, then days passes it to end the loop: from
        // 0 to 10 by 4 gives 0, 4, 8 and 10.
        for (int days = fromDays; days <= toDays; days = days == toDays ? toDays + 1 : std::min(toDays, days + step))
            if (const std::optional<TLms> lms = GrowthLms(indicator, sex, days))
                curve.Points.push_back({days, std::llround(ValueAtZ(indicator, *lms, z) * 100)});
        // A curve without points is dropped here, as DrawCurves takes front() and back() of each.
        if (!curve.Points.empty())
            curves.push_back(std::move(curve));
    }
    return curves;
}

// Works on the tops in sorted order, equal ones staying in the order given. With height 10 between
// 0 and 60, tops 50 and 52 are pushed down to 50 and 60, then back up to 40 and 50.
std::vector<int> SpreadLabels(const std::vector<int> &tops, int height, int low, int high)
{
    const std::size_t count = tops.size();
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return tops[a] < tops[b]; });
    std::vector<int> placed(count);
    for (std::size_t k = 0; k < count; ++k)
        placed[k] = tops[order[k]];
    // Pushed down from the top, then back up from the bottom where the
    // last ran past it, then down again where there was no room for all.
    for (std::size_t k = 0; k < count; ++k)
        placed[k] = std::max(placed[k], k == 0 ? low : placed[k - 1] + height);
    for (std::size_t k = count; k-- > 0;)
        placed[k] = std::min(placed[k], k + 1 == count ? high - height : placed[k + 1] - height);
    // Not overlapping wins over staying above high: three labels of height 10 between 0 and 20 end
    // at 0, 10 and 20, the last running past.
    for (std::size_t k = 0; k < count; ++k)
        placed[k] = std::max(placed[k], k == 0 ? low : placed[k - 1] + height);
    // Back to the caller's order, so that placed[k] in DrawCurves belongs to curves[k].
    std::vector<int> result(count);
    for (std::size_t k = 0; k < count; ++k)
        result[order[k]] = placed[k];
    return result;
}

void DrawCurves(TCanvas &canvas, const TPlot &plot, const std::vector<TCurve> &curves,
                const std::function<int(int)> &xOf)
{
    const TRect &box = plot.Box;
    // A curve that leaves the plot's range runs along the box's edge.
    const auto yOf = [&](long long hundredths) { return std::clamp(FigureY(plot, hundredths), box.Top, box.Bottom); };
    std::vector<int> tops;
    const int line = canvas.TextHeight("P97");
    for (const TCurve &curve : curves) {
        canvas.Pen = {curve.Percentile == 50 ? kMedianInk : kCurveInk, curve.Percentile == 50 ? 2 : 1};
        canvas.MoveTo(xOf(curve.Points.front().Days), yOf(curve.Points.front().Hundredths));
        for (const TCurvePoint &point : curve.Points)
            canvas.LineTo(xOf(point.Days), yOf(point.Hundredths));
        tops.push_back(yOf(curve.Points.back().Hundredths) - line / 2);
    }
    // The limits reach half a line beyond the box, so a name can stay centred on a curve that ends
    // at its edge.
    const std::vector<int> placed = SpreadLabels(tops, line, box.Top - line / 2, box.Bottom + line / 2);
    canvas.Brush.Style = TBrushStyle::Clear;
    for (std::size_t k = 0; k < curves.size(); ++k) {
        canvas.Font.Color = curves[k].Percentile == 50 ? kMedianInk : kCurveInk;
        canvas.TextOut(xOf(curves[k].Points.back().Days) + 3, placed[k], "P" + std::to_string(curves[k].Percentile));
    }
}
