// The picture of an adult's index over time in the history window: the
// adults' bands behind, the kept results as points in the colours of their
// categories joined in the order of time, the latest ringed with its
// figure, and the dates of the first and the latest under it.
#pragma once

#include "ChartParts.h"
#include "Records.h"

// The chart's places for records (newest first, as the store reads them),
// each judged by the verdict of the same place, across a canvas width by
// height: a point for each at its time, spread apart where they would
// touch, in its category's colour.
TChartLayout TrendLayout(TCanvas &canvas, int width, int height, const std::vector<TRecord> &records,
                         const std::vector<TVerdict> &verdicts);

// The x of each of drawn (places in records, in the order of time) at its
// time across box, for dots of radius dot: spread apart where they would
// touch, the first at the left and the latest at the right.
std::vector<int> TimeXs(const std::vector<TRecord> &records, const std::vector<std::size_t> &drawn, const TRect &box,
                        int dot);

// Writes the dates of the first and the latest drawn under box: the
// latest's only where it is later and there is room for both.
void DrawTimeEnds(TCanvas &canvas, const TRect &box, const TRecord &first, const TRecord &latest);

// Draws records (newest first, as the store reads them), each judged by
// the verdict of the same place, across a canvas width by height, with the
// goal's line where one is given.
void DrawTrendPicture(TCanvas &canvas, int width, int height, const std::vector<TRecord> &records,
                      const std::vector<TVerdict> &verdicts, const std::optional<TGoal> &goal = std::nullopt);

// The seconds since 1970 of a time as TRecord::TakenAt writes it, taken as
// if it were universal time, which keeps the distances between times.
long long TakenAtSeconds(const String &takenAt);
