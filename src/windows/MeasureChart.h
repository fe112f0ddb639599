// The history window's picture of one measure: the index (the charts of
// HistoryPicture.h), a child's height or weight by age (GrowthChart.h), or
// an adult's weight or waist over time. The weight is
// drawn over the healthy weight of an adult's latest height, the waist
// against the line from which an adult of that sex counts as abdominally
// obese; a child gets neither, as neither holds for children, and a note
// saying so. What is drawn where is decided by plain functions, so that
// the band's weights and the points chosen are tested without drawing.
#pragma once

#include "ChartParts.h"
#include "GoalLines.h"
#include "Records.h"

#include <optional>

// The charts the history window offers for a person's results (judged as
// verdicts): a child's BMI, height and weight by age; an adult's BMI,
// weight and waist over time.
std::vector<THistoryMeasure> MeasuresOffered(const std::vector<TVerdict> &verdicts);
// Its name in the chooser: the table's heading of the measure.
String MeasureHeading(THistoryMeasure measure);
// The chart's title: 「BMI 趨勢」, 「身高（依年齡）」.
String MeasureTitle(THistoryMeasure measure, const std::vector<TVerdict> &verdicts);

// Whether a person's results (judged as verdicts, newest first) are read as
// an adult's: the latest one's age is not known, or 18 or over. False
// without results.
bool ReadAsAdult(const std::vector<TVerdict> &verdicts);

// The healthy weight for a height by the adults' standard (18.5 ≦ BMI < 24),
// in tenths of a kilogram, both ends included, and the height in tenths of
// a centimetre.
struct THealthyWeight
{
    int HeightTenths = 0;
    int LowestTenths = 0;
    int HighestTenths = 0;
};

// The band a weight chart draws: the healthy weight for the latest
// result's height, for an adult; none for a child, whose healthy weight
// changes with age, nor for a latest height or weight that no person has
// (a damaged file).
std::optional<THealthyWeight> HealthyWeightBand(const std::vector<TRecord> &records,
                                                const std::vector<TVerdict> &verdicts);

// The places in records (newest first) of the results a waist chart
// draws, those with a waist, newest first.
std::vector<std::size_t> ResultsWithWaist(const std::vector<TRecord> &records);

// The waist in tenths of a centimetre from which an adult of sex counts as
// abdominally obese (men 900, women 800); 0 for a child or without a sex.
int WaistThreshold(const std::vector<TVerdict> &verdicts, TSex sex);

// A weight or waist chart's places, across a canvas width by height: its
// notes above it (the first naming the band or the line where there is
// one), the band or the line, and its points, whose figures are hundredths
// of a kilogram or a centimetre.
struct TMeasureLayout
{
    std::vector<String> Notes;
    std::optional<THealthyWeight> Band;
    int ThresholdTenths = 0;
    TChartLayout Chart;
};
// An adult's weight chart also covers the goal where one is given.
TMeasureLayout MeasureLayout(TCanvas &canvas, int width, int height, const std::vector<TRecord> &records,
                             const std::vector<TVerdict> &verdicts, THistoryMeasure measure, TSex sex,
                             const std::optional<TGoal> &goal = std::nullopt);

// Draws the chart of measure for records (newest first, as the store reads
// them), each judged by the verdict of the same place, for a person of
// sex, across a canvas width by height: the index's chart for Bmi, and a
// child's height and weight by age, as DrawHistoryPicture draws them.
// 尚無紀錄 without records, 尚無腰圍紀錄 for a waist chart without any
// waist. An adult's weight chart draws the trend and the goal's line, the
// index's chart the goal as the latest height's index (GoalLines.h).
void DrawMeasurePicture(TCanvas &canvas, int width, int height, const std::vector<TRecord> &records,
                        const std::vector<TVerdict> &verdicts, THistoryMeasure measure, TSex sex,
                        const std::optional<TGoal> &goal = std::nullopt);

// What the chart of measure shows, in words: which measure, each point's
// date and figure (for the waist, whether it reaches the line) by the rule
// of DescribeHistoryPicture, then the band or the line, or why there is
// none; for an adult's weight, the trend, its pace and where it leads
// against the goal. With latestOnly, the record holds older results than
// those drawn.
String DescribeMeasurePicture(const std::vector<TRecord> &records, const std::vector<TVerdict> &verdicts,
                              THistoryMeasure measure, TSex sex, bool latestOnly = false,
                              const std::optional<TGoal> &goal = std::nullopt);
