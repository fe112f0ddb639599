// Where a child stands among children of the same age and sex by the WHO's
// tables: z-scores and percentiles of BMI, height and weight for age, as
// the WHO's software (Anthro, AnthroPlus) reports them, the values the
// WHO flags as implausible, and the value at a z-score or percentile that
// a growth chart's curves are drawn through. Heights and weights come in
// tenths, as the program keeps them; the answers are numbers and kinds,
// which the windows put into words.
#pragma once

#include "GrowthTables.h"

#include <optional>

struct TGrowthScore
{
    // The z-score rounded to two decimals, as the WHO's software reports it.
    double Z = 0;
    // Beyond what the WHO takes for a real measurement (|z| > 6 for height,
    // z < -6 or > 5 for weight, |z| > 5 for BMI): more likely a mistake in
    // the entry or the birth date, to be checked before it is read.
    bool Implausible = false;
};

// The z-score of value against lms. Beyond ±3 SD the weight- and BMI-based
// indicators are restricted as the WHO computes them: the distance between
// the 2 and 3 SD values is the unit there, so that the z-score grows in
// proportion to the measurement rather than with the skew of the fitted curve.
TGrowthScore ScoreAgainst(TIndicator indicator, const TLms &lms, double value);

// The value at z-score z, the inverse of ScoreAgainst (before its rounding).
double ValueAtZ(TIndicator indicator, const TLms &lms, double z);

// The percentile, from 0 to 100, of a z-score under the normal distribution.
double PercentileOf(double z);
// The z-score of a percentile strictly between 0 and 100.
double ZOfPercentile(double percentile);

// The z-score of value for a child of sex at ageDays; nullopt where the
// tables have no parameters (no sex, an age beyond the indicator's range).
std::optional<TGrowthScore> GrowthScore(TIndicator indicator, TSex sex, int ageDays, double value);

// The value of the indicator at percentile for a child of sex at ageDays,
// for drawing a percentile curve; nullopt where the tables have none.
std::optional<double> GrowthValueAt(TIndicator indicator, TSex sex, int ageDays, double percentile);

// The body-mass index of a height and a weight in tenths, unrounded, as the
// WHO's software computes it for its z-score.
double ExactBmi(int heightTenths, int weightTenths);

// The z-scores of one result: each only where what it needs was measured
// and the age is within its indicator's range.
struct TGrowthScores
{
    std::optional<TGrowthScore> Bmi;
    std::optional<TGrowthScore> Height;
    std::optional<TGrowthScore> Weight;
};
TGrowthScores GrowthScoresOf(TSex sex, int ageDays, std::optional<int> heightTenths,
                             std::optional<int> weightTenths);

// Where a z-score lies against the cut-offs of the WHO's classification of
// young children: beyond -3, -2, +2 or +3 SD (a z of exactly 2 is within).
enum class TSdBand { BelowMinus3, BelowMinus2, Within, AbovePlus2, AbovePlus3 };
TSdBand SdBandOf(double z);
