// The growth charts of a person with any result from childhood: the index,
// the height or the weight up, the age across, and the WHO's percentile
// curves for the person's sex (PercentileCurves.h). Behind the index's
// points lie the bands of Taiwan's children's table, a step at each
// half-year row from 2 to 18, then the adults' bands from 18 on; each of
// its points is drawn at its own age, on the row it was judged by, in the
// colour of its own category.
#pragma once

#include "ChartParts.h"
#include "PercentileCurves.h"
#include "Records.h"

// The ages across the chart, in months from birth.
struct TAgeSpan
{
    int FromMonths = 0;
    int ToMonths = 0;
};

// Whole years from before the youngest age to past the oldest, a quarter
// of a year at least beyond each, two years wide at least, and from 2 years
// on unless an age is under 2. ages must not be empty.
TAgeSpan AgeSpanOf(const std::vector<TAge> &ages);

// The x at which the month months from birth begins, the span lying across box.
int AgeX(const TAgeSpan &span, const TRect &box, int months);
// The x of a point of age: the middle of its month, as an age counts only
// completed months. So a point lies inside the half-year row that it was
// judged by, not on the row's edge. With the age in days (from a birth
// date), at that day, kept within its completed month.
int PointX(const TAgeSpan &span, const TRect &box, const TAge &age, std::optional<int> days = std::nullopt);
// The x of an age in days, a month being the WHO's 30.4375 days.
int DaysX(const TAgeSpan &span, const TRect &box, int days);

// A stretch of the age axis and the standard whose bands it shows.
struct TBandColumn
{
    int FromMonths = 0;
    int ToMonths = 0;
    const TStandard *Standard = nullptr;
};

// The standards along span: the children's row of sex for each half-year
// from 2 to 18, the adults' from 18 on, each cut to the span. Nothing under
// 2, and no children's rows without a sex.
std::vector<TBandColumn> BandColumns(const TAgeSpan &span, TSex sex);

// Whether the chart draws bands at age for a person of sex, and so shows
// the category of a point of that age: from 2 with a sex, from 18 without.
bool GrowthBandsAt(const TAge &age, TSex sex);

// The index that the plot in box covers: every cut-off of the columns with
// room beyond the outer ones, and every figure, in whole units.
TPlot GrowthPlot(const TRect &box, const std::vector<TBandColumn> &columns, const std::vector<long long> &figures);

// What the chart of measure says above itself: that a sex is wanted for
// the children's bands and curves, how many results it leaves out for want
// of an age, and where the WHO's weight curves end.
std::vector<String> GrowthNotes(const std::vector<TVerdict> &verdicts, TSex sex,
                                THistoryMeasure measure = THistoryMeasure::Bmi);

// The indicator of a growth chart's measure: BMI, height or weight for age.
TIndicator IndicatorOf(THistoryMeasure measure);
// A result's figure on the chart of measure, in hundredths of its unit.
long long GrowthFigure(const TRecord &record, const TVerdict &verdict, THistoryMeasure measure);
// Its words, with its unit where the axis's title does not say it: "16.20",
// "135.5 公分", "29 公斤".
String GrowthFigureText(const TRecord &record, const TVerdict &verdict, THistoryMeasure measure);
// A result's percentile on the chart of measure in words, "第 62 百分位",
// "請確認測量值" where the WHO flags it; empty where the WHO's tables give
// none.
String GrowthPercentileText(const TVerdict &verdict, THistoryMeasure measure);

// The whole chart's places for records (newest first, as the store reads
// them), each judged by the verdict of the same place, for a person of sex,
// across a canvas width by height: its notes, its ages, its bands (the
// index's alone), its curves and its points, each at its own age, the
// dots smaller where they crowd. Chart.Across is in months from birth.
struct TGrowthLayout
{
    std::vector<String> Notes;
    TAgeSpan Span;
    std::vector<TBandColumn> Columns;
    std::vector<TCurve> Curves;
    TChartLayout Chart;
};
TGrowthLayout GrowthLayout(TCanvas &canvas, int width, int height, const std::vector<TRecord> &records,
                           const std::vector<TVerdict> &verdicts, TSex sex,
                           THistoryMeasure measure = THistoryMeasure::Bmi);

// Draws the growth chart of measure (the index, the height or the weight)
// of records (newest first, as the store reads them), each judged by the
// verdict of the same place, for a person of sex, across a canvas width by
// height.
void DrawGrowthChart(TCanvas &canvas, int width, int height, const std::vector<TRecord> &records,
                     const std::vector<TVerdict> &verdicts, TSex sex, THistoryMeasure measure = THistoryMeasure::Bmi);
