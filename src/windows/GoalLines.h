// The lines a goal adds to the record window's charts: the weight's trend
// through the points and the goal across the plot, and on the index's
// chart the goal as the index it means for the latest height. Where they
// go is worked out by plain functions from the plot and its time axis, so
// that a chart only calls these to draw them.
#pragma once

#include "ChartParts.h"
#include "Records.h"
#include "Trend.h"

#include <optional>

// The x of a time (seconds, as TakenAtSeconds counts them) on a chart's
// time axis, held within the axis's ends.
int TimeX(const TAxis &axis, long long seconds);

// The trend line's corners: one at noon of each day with results (held
// within the axis), at the trend's weight, on a plot whose figures are
// hundredths of a kilogram.
std::vector<TPoint> TrendLinePoints(const std::vector<TTrendPoint> &trend, const TPlot &plot,
                                    const TAxis &axis);

// The y of the goal's line on a weight plot, or on an index plot at the
// index the goal means for the height; nullopt where it lies outside the
// plot.
std::optional<int> GoalWeightY(const TPlot &plot, const TGoal &goal);
std::optional<int> GoalBmiY(const TPlot &plot, const TGoal &goal, int heightTenths);

// Draws the trend through records (newest first) and the goal's line with
// its words on a weight plot.
void DrawWeightGoalLines(TCanvas &canvas, const TPlot &plot, const TAxis &axis,
                         const std::vector<TRecord> &records, const std::optional<TGoal> &goal);
// Draws the goal's line with its words on an index plot, for the latest
// record's height.
void DrawBmiGoalLine(TCanvas &canvas, const TPlot &plot, const std::vector<TRecord> &records,
                     const std::optional<TGoal> &goal);
