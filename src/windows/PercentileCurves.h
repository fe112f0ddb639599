// The WHO's percentile curves on a child's growth chart: P3, P15, P50, P85
// and P97 of BMI, height or weight for age for the child's sex, sampled
// across the chart's ages, drawn as lines and named at their right ends.
// Where the names would overlap they are moved apart up and down, never
// the curves.
#pragma once

#include "ChartParts.h"
#include "Growth.h"

#include <functional>
#include <vector>

// The percentiles a growth chart draws, from the lowest.
inline constexpr int kCurvePercentiles[] = {3, 15, 50, 85, 97};

// A curve's value in hundredths of its unit (kg/m², centimetres,
// kilograms) at an age in days.
struct TCurvePoint
{
    int Days = 0;
    long long Hundredths = 0;
};

struct TCurve
{
    int Percentile = 0;
    std::vector<TCurvePoint> Points;
};

// The curves of indicator for sex from fromDays to toDays, a point every
// step days, the last age included; a curve stops where the WHO's tables
// do (19 years, 10 for weight). None without a sex or where the tables
// have no age of the span.
std::vector<TCurve> PercentileCurves(TIndicator indicator, TSex sex, int fromDays, int toDays, int step);

// The tops of labels height high wanted at tops (in any order), moved
// apart as little as may be so that none overlaps another, within low to
// high where there is room; each keeps its order up and down.
std::vector<int> SpreadLabels(const std::vector<int> &tops, int height, int low, int high);

// Draws curves on plot, an age in days at x xOf(days), each named "P3"
// beyond its right end; P50 the darker.
void DrawCurves(TCanvas &canvas, const TPlot &plot, const std::vector<TCurve> &curves,
                const std::function<int(int)> &xOf);
