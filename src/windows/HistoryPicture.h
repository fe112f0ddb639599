// The picture of a person's kept results in the history window, and its
// words for a screen reader: which chart the results are drawn on, and the
// entry points that draw it and say it. A person with any result from
// childhood gets the growth chart by age (GrowthChart.h), so that each
// result lies on the bands of its own age; an adult, the adults' bands over
// time (TrendPicture.h).
#pragma once

#include "Canvas.h"
#include "ChartParts.h"
#include "Judging.h"
#include "Records.h"

#include <functional>

enum class THistoryChart { Empty, OverTime, ByAge };

// Empty without results; ByAge where any result was taken under 18 by its
// verdict's age; OverTime where every one was taken at 18 or over, or at
// an age not known.
THistoryChart ChooseHistoryChart(const std::vector<TVerdict> &verdicts);

// Each record judged again by what is known of its person now (JudgeKept).
// What a damaged file can hold is judged as nothing: a record without a
// height or a weight gets no standard, and an age outside 0 to 130 years
// counts as not known.
std::vector<TVerdict> JudgeRecords(const TPersonFacts &person, const std::vector<TRecord> &records);

// The sex a person's results are drawn for: the person's, else the one that
// every verdict with a sex agrees on (a result kept with a sex is judged by
// it while the person has none), else none.
TSex ChartSex(const TPersonFacts &person, const std::vector<TVerdict> &verdicts);

// Draws the chart of records (newest first, as the store reads them), each
// judged by the verdict of the same place, for a person of sex, across a
// canvas width by height; 尚無紀錄 without records. A result of no known
// age among a child's cannot be placed on the age axis: it is left off the
// growth chart, which says how many are left off.
// A child's height and weight (measure) are drawn by age too, on the WHO's
// curves alone.
void DrawHistoryPicture(TCanvas &canvas, int width, int height, const std::vector<TRecord> &records,
                        const std::vector<TVerdict> &verdicts, TSex sex, THistoryMeasure measure = THistoryMeasure::Bmi,
                        const std::optional<TGoal> &goal = std::nullopt);

// What the picture shows, in words: which chart it is, then each point with
// its date, its age, its category and its percentile while they are few,
// else how many, the first, the latest, the lowest, the highest and the
// latest few; and what the chart leaves out. With latestOnly, the record
// holds older results than those drawn. measure as for DrawHistoryPicture.
String DescribeHistoryPicture(const std::vector<TRecord> &records, const std::vector<TVerdict> &verdicts, TSex sex,
                              bool latestOnly = false, THistoryMeasure measure = THistoryMeasure::Bmi);

// Count points in words, counted in the order of time: told(k) says the
// k-th and figure(k) is what it is compared by. Each point while they are
// few, then "最後一筆為最新。"; else the first, the latest, the lowest, the
// highest (the earliest of equal ones) and the latest three.
String TellPoints(std::size_t count, const std::function<String(std::size_t)> &told,
                  const std::function<long long(std::size_t)> &figure);

// "9 歲 0 個月".
String AgeText(const TAge &age);

// A result as the record window's table and the printed page write it,
// each judged by its verdict: "—" for what was not given or has no
// category.
struct TResultCells
{
    String Age;      // "9 歲 0 個月"
    String Height;   // "135 公分", "135.5 公分"
    String Weight;   // "29 公斤", "29.5 公斤"
    String Waist;    // "60 公分"
    String Figure;   // "15.91"
    String Category; // "正常範圍"
};
TResultCells ResultCells(const TRecord &record, const TVerdict &verdict);
