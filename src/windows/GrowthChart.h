// The growth chart of a person with any result from childhood: the index
// up, the age across, and behind the points the bands of Taiwan's
// children's table for the person's sex, a step at each half-year row from
// 2 to 18, then the adults' bands from 18 on. Each point is drawn at its own
// age, on the row it was judged by, in the colour of its own category.
#pragma once

#include "ChartParts.h"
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
// judged by, not on the row's edge.
int PointX(const TAgeSpan &span, const TRect &box, const TAge &age);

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

// What the chart says above itself: that a sex is wanted for the
// children's bands, and how many results it leaves out for want of an age.
std::vector<String> GrowthNotes(const std::vector<TVerdict> &verdicts, TSex sex);

// The whole chart's places for records (newest first, as the store reads
// them), each judged by the verdict of the same place, for a person of sex,
// across a canvas width by height: its notes, its ages, its bands and its
// points, spread apart where they would touch.
struct TGrowthLayout
{
    std::vector<String> Notes;
    TAgeSpan Span;
    std::vector<TBandColumn> Columns;
    TChartLayout Chart;
};
TGrowthLayout GrowthLayout(TCanvas &canvas, int width, int height, const std::vector<TRecord> &records,
                           const std::vector<TVerdict> &verdicts, TSex sex);

// Draws the growth chart of records (newest first, as the store reads
// them), each judged by the verdict of the same place, for a person of sex,
// across a canvas width by height.
void DrawGrowthChart(TCanvas &canvas, int width, int height, const std::vector<TRecord> &records,
                     const std::vector<TVerdict> &verdicts, TSex sex);
