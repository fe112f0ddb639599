/*
 * Places and draws the goal and the weight trend over a chart whose plot is already scaled. The Y
 * functions convert a goal into the plot's hundredths and give nothing when it falls outside, in
 * which case no line is drawn and the plot is not stretched. The drawing functions take their
 * positions from these, and both goal lines share drawGoalAt for dashes and words.
 */
#include "GoalLines.h"

#include "Assessment.h"
#include "GoalFigures.h"
#include "Words.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long long kDaySeconds = 86400;

bool within(const TPlot &plot, int y)
{
    // Bottom is exclusive, so a goal exactly there counts as outside.
    return y >= plot.Box.Top && y < plot.Box.Bottom;
}

// The goal's line across the plot at y, its words above its left end: the
// latest point, ringed with its figure, is always at the right.
void drawGoalAt(TCanvas &canvas, const TPlot &plot, int y, const String &words)
{
    const TRect &box = plot.Box;
    canvas.Pen = {kGoalColor, 2};
    // Dashed by hand, so that it reads apart from the bands' solid lines.
    for (int x = box.Left; x < box.Right - 1; x += 12) {
        // Each dash spans 7 pixels of every 12, and the last is cut short at the plot's right
        // edge.
        canvas.MoveTo(x, y);
        canvas.LineTo(std::min(x + 7, box.Right - 1), y);
    }
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Font.Color = kGoalColor;
    const int line = canvas.TextHeight(words);
    // The words go below the line when they would rise past the plot's top: with Top 10, y 20 and
    // a line height of 14, 20 - 14 - 1 = 5 is too high, so they start at 22.
    const int top = y - line - 1 >= box.Top ? y - line - 1 : y + 2;
    canvas.TextOut(box.Left + 4, top, words);
}

} // namespace

int TimeX(const TAxis &axis, long long seconds)
{
    // The axis must have Low no greater than High, as std::clamp requires.
    return AxisX(axis, std::clamp(seconds, axis.Low, axis.High));
}

std::vector<TPoint> TrendLinePoints(const std::vector<TTrendPoint> &trend, const TPlot &plot,
                                    const TAxis &axis)
{
    std::vector<TPoint> points;
    for (const TTrendPoint &point : trend) {
        // Half a day past midnight, so a day's trend point stands in the middle of that day's
        // results.
        const long long noon = DayNumber(point.Day) * kDaySeconds + kDaySeconds / 2;
        // Tenths to hundredths before rounding keeps one more digit of the trend: 654.6 tenths is
        // placed at 6546, not 6550.
        points.push_back({TimeX(axis, noon), FigureY(plot, std::llround(point.Tenths * 10))});
    }
    return points;
}

std::optional<int> GoalWeightY(const TPlot &plot, const TGoal &goal)
{
    const int y = FigureY(plot, goal.WeightTenths * 10LL);
    return within(plot, y) ? std::optional<int>(y) : std::nullopt;
}

std::optional<int> GoalBmiY(const TPlot &plot, const TGoal &goal, int heightTenths)
{
    // No index can be worked out from a height of zero or less, so there is no line.
    if (heightTenths <= 0)
        return std::nullopt;
    const int y = FigureY(plot, BmiForWeight(goal.WeightTenths, heightTenths));
    return within(plot, y) ? std::optional<int>(y) : std::nullopt;
}

void DrawWeightGoalLines(TCanvas &canvas, const TPlot &plot, const TAxis &axis,
                         const std::vector<TRecord> &records, const std::optional<TGoal> &goal)
{
    // The goal goes first, so the trend stays on top where they cross.
    if (goal)
        if (const std::optional<int> y = GoalWeightY(plot, *goal))
            drawGoalAt(canvas, plot, *y, "目標 " + KilogramsText(goal->WeightTenths));
    const std::vector<TPoint> points = TrendLinePoints(WeightTrend(WeighInsOf(records)), plot, axis);
    // A single day's point has nothing to be joined to.
    if (points.size() < 2)
        return;
    canvas.Pen = {kTrendColor, 2};
    canvas.MoveTo(points.front().X, points.front().Y);
    for (std::size_t i = 1; i < points.size(); ++i)
        canvas.LineTo(points[i].X, points[i].Y);
}

void DrawBmiGoalLine(TCanvas &canvas, const TPlot &plot, const std::vector<TRecord> &records,
                     const std::optional<TGoal> &goal)
{
    if (!goal || records.empty())
        return;
    // Records come newest first, so the front one holds the latest height.
    const int height = records.front().HeightTenths;
    // The words work out the index with the same call as GoalBmiY, so the figure shown agrees with
    // the line's place.
    if (const std::optional<int> y = GoalBmiY(plot, *goal, height))
        drawGoalAt(canvas, plot, *y, "目標 BMI " + FigureText(BmiForWeight(goal->WeightTenths, height)));
}
