// The figures over time beside the weight chart: an adult's weigh-ins read
// as a trend, what it says against their goal, and the panel's text, which
// a screen reader says as it is and the printed page lists.
#pragma once

#include "Canvas.h"
#include "Records.h"
#include "Trend.h"

// The weigh-ins of records (in any order): each result's day and weight;
// a result whose date cannot be read is left out.
std::vector<TWeighIn> WeighInsOf(const std::vector<TRecord> &records);

// The pace and projection sentences the weight chart's description ends
// with; empty without results.
String TrendSentences(const std::vector<TRecord> &records, const std::optional<TGoal> &goal);

// The panel's lines for records of an adult (FiguresLines); none without
// results, and for a child a line saying why there are none.
std::vector<String> FiguresPanelLines(const std::vector<TRecord> &records, bool adult,
                                      const std::optional<TGoal> &goal);

// Writes lines from left, top in two columns across width, the first line
// (the panel's heading) across both: the printed page's figures. Returns
// the y below the last line; top where there are no lines.
int DrawFiguresColumns(TCanvas &canvas, int left, int top, int width, const std::vector<String> &lines);
