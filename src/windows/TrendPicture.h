// The picture of an adult's index over time in the history window: the
// adults' bands behind, the kept results as points in the colours of their
// categories joined in the order of time, the latest ringed with its
// figure, and under it a time axis in proportion to time, its dates marked
// at a round step. The weight and waist charts share the time axis.
#pragma once

#include "ChartParts.h"
#include "Records.h"

// The chart's places for records (newest first, as the store reads them),
// each judged by the verdict of the same place, across a canvas width by
// height: a point for each at its time, in its category's colour, its dot
// smaller where points crowd.
TChartLayout TrendLayout(TCanvas &canvas, int width, int height, const std::vector<TRecord> &records,
                         const std::vector<TVerdict> &verdicts);

// The time axis of drawn (places in records, in the order of time) across
// box, for dots of radius dot: from the first to the latest, four days
// at least around them, a dot's room inside the box at either end. A time
// that a damaged file gave outside that span is drawn at the nearer end.
TAxis TimeAxis(const std::vector<TRecord> &records, const std::vector<std::size_t> &drawn, const TRect &box, int dot);

// The x of each of drawn on axis, at its own time.
std::vector<int> TimeXs(const std::vector<TRecord> &records, const std::vector<std::size_t> &drawn,
                        const TAxis &axis);

// A mark on the time axis: its time (seconds, as TakenAtSeconds counts
// them) and its words, "2026-01-15", "2026-01" or "2026" by the step.
struct TTimeMark
{
    long long Seconds = 0;
    String Text;
};

// Marks at the smallest round step (1, 2, 3, 5, 7, 10, 14 or 21 days; 1, 2,
// 3, 4 or 6 months; 1, 2 or 5 times a power of ten years) at which the
// marks' words keep a space between them across the axis, for a whole
// date's words wide pixels wide.
std::vector<TTimeMark> TimeMarks(const TAxis &axis, int wide);

// Draws the time marks of axis under box in a picture width wide, and the
// axes' titles: 日期 across and up.
void DrawTimeAxis(TCanvas &canvas, int width, const TRect &box, const TAxis &axis, const String &up);

// Draws records (newest first, as the store reads them), each judged by
// the verdict of the same place, across a canvas width by height, with the
// goal's line where one is given.
void DrawTrendPicture(TCanvas &canvas, int width, int height, const std::vector<TRecord> &records,
                      const std::vector<TVerdict> &verdicts, const std::optional<TGoal> &goal = std::nullopt);

// The seconds since 1970 of a time as TRecord::TakenAt writes it, taken as
// if it were universal time, which keeps the distances between times.
long long TakenAtSeconds(const String &takenAt);
