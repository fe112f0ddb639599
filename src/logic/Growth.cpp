/*
 * Scores a child's measurements against LMS parameters and finds the measurement that belongs to a
 * percentile. GrowthScoresOf turns tenths into centimetres, kilograms and an index, and
 * GrowthScore looks up the parameters and hands them to ScoreAgainst. GrowthValueAt runs the other
 * way, through ZOfPercentile and ValueAtZ. ScoreAgainst and ValueAtZ treat the tails beyond 3 SD
 * by the same rule and must be changed together, or a drawn curve and a score would disagree.
 */
#include "Growth.h"

#include <cmath>

namespace {

constexpr double kSqrtTwoPi = 2.5066282746310002;

// Whether the indicator's z-scores beyond ±3 SD are restricted: those based
// on weight, whose distributions are skewed. Height's are normal (L = 1).
bool restricted(TIndicator indicator)
{
    return indicator != TIndicator::HeightForAge;
}

// The LMS value at z, unrestricted: M (1 + L S z)^(1/L), or M e^(S z) where
// L is zero.
double lmsValue(const TLms &lms, double z)
{
    // The general formula divides by L, so zero needs its limit, the exponential; lmsZ takes the
    // logarithm for the same reason.
    if (lms.L == 0)
        return lms.M * std::exp(lms.S * z);
    // The power has a real value only while 1 + L S z is above zero. For the restricted indicators
    // the callers ask for no z further out than 3.
    return lms.M * std::pow(1 + lms.L * lms.S * z, 1 / lms.L);
}

// The LMS z-score, unrestricted: ((value / M)^L - 1) / (L S).
double lmsZ(const TLms &lms, double value)
{
    if (lms.L == 0)
        return std::log(value / lms.M) / lms.S;
    return (std::pow(value / lms.M, lms.L) - 1) / (lms.L * lms.S);
}

bool implausible(TIndicator indicator, double z)
{
    switch (indicator) {
    case TIndicator::HeightForAge:
        return std::fabs(z) > 6;
    case TIndicator::WeightForAge:
        return z < -6 || z > 5;
    case TIndicator::BmiForAge:
        break;
    }
    return std::fabs(z) > 5;
}

} // namespace

TGrowthScore ScoreAgainst(TIndicator indicator, const TLms &lms, double value)
{
    // The logarithm and the powers in lmsZ need a ratio above zero.
    Verify(value > 0, "a growth z-score of a value that is not above zero");
    double z = lmsZ(lms, value);
    if (restricted(indicator) && z > 3) {
        const double sd3 = lmsValue(lms, 3);
        // If the values at 2 and 3 SD are 20 and 22, the unit is 2, and a value of 25 scores 3 + 3
        // / 2 = 4.5.
        z = 3 + (value - sd3) / (sd3 - lmsValue(lms, 2));
    } else if (restricted(indicator) && z < -3) {
        const double sd3 = lmsValue(lms, -3);
        // The unit is again taken as a positive distance, and value - sd3 is negative here. With
        // 10 at -3 SD and 11 at -2 SD, a value of 9.5 scores -3.5.
        z = -3 + (value - sd3) / (lmsValue(lms, -2) - sd3);
    }
    TGrowthScore score;
    score.Z = std::round(z * 100) / 100;
    // Rounding leaves no negative zero to be written "-0.00".
    if (score.Z == 0)
        score.Z = 0;
    // The flag is judged on the rounded score, so that it agrees with the number reported: a BMI
    // z-score of 5.004 becomes 5.00 and is not flagged, 5.006 becomes 5.01 and is.
    score.Implausible = implausible(indicator, score.Z);
    return score;
}

double ValueAtZ(TIndicator indicator, const TLms &lms, double z)
{
    if (restricted(indicator) && z > 3) {
        const double sd3 = lmsValue(lms, 3);
        return sd3 + (z - 3) * (sd3 - lmsValue(lms, 2));
    }
    if (restricted(indicator) && z < -3) {
        const double sd3 = lmsValue(lms, -3);
        // z + 3 is negative here and leads below the -3 SD value: with 10 at -3 SD and 11 at -2
        // SD, a z of -3.5 gives back 9.5.
        return sd3 + (z + 3) * (lmsValue(lms, -2) - sd3);
    }
    return lmsValue(lms, z);
}

double PercentileOf(double z)
{
    // Half of erfc(-z / √2) is the share of the normal distribution below z, hence 50 for a
    // percentage; a z of 0 gives 50. The complementary function keeps its precision for very low
    // z-scores, where 1 + erf would cancel.
    return 50 * std::erfc(-z / std::sqrt(2.0));
}

double ZOfPercentile(double percentile)
{
    // At 0 and 100 the z-score would be infinite.
    Verify(percentile > 0 && percentile < 100, "the z-score of a percentile not strictly between 0 and 100");
    // Newton's method on the normal distribution, from 0: it converges for
    // every percentile a chart draws within a few steps, to the last bit.
    double z = 0;
    for (int step = 0; step < 100; ++step) {
        // The slope of PercentileOf at z, with the same factor of 100. From z = 0 it is about
        // 39.9, so for the 97th percentile the first step goes to 47 / 39.9, about 1.18.
        const double density = 100 * std::exp(-z * z / 2) / kSqrtTwoPi;
        const double next = z - (PercentileOf(z) - percentile) / density;
        if (std::fabs(next - z) < 1e-13)
            return next;
        z = next;
    }
    return z;
}

std::optional<TGrowthScore> GrowthScore(TIndicator indicator, TSex sex, int ageDays, double value)
{
    const std::optional<TLms> lms = GrowthLms(indicator, sex, ageDays);
    if (!lms)
        return std::nullopt;
    return ScoreAgainst(indicator, *lms, value);
}

std::optional<double> GrowthValueAt(TIndicator indicator, TSex sex, int ageDays, double percentile)
{
    const std::optional<TLms> lms = GrowthLms(indicator, sex, ageDays);
    if (!lms)
        return std::nullopt;
    return ValueAtZ(indicator, *lms, ZOfPercentile(percentile));
}

double ExactBmi(int heightTenths, int weightTenths)
{
    Verify(heightTenths > 0 && weightTenths > 0, "a BMI of a height or weight not above zero");
    // Tenths of a centimetre are thousandths of a metre: 1700 and 700 give 70 / 1.7², about 24.22.
    const double metres = heightTenths / 1000.0;
    return weightTenths / 10.0 / (metres * metres);
}

TGrowthScores GrowthScoresOf(TSex sex, int ageDays, std::optional<int> heightTenths,
                             std::optional<int> weightTenths)
{
    TGrowthScores scores;
    if (heightTenths && *heightTenths > 0)
        scores.Height = GrowthScore(TIndicator::HeightForAge, sex, ageDays, *heightTenths / 10.0);
    if (weightTenths && *weightTenths > 0)
        scores.Weight = GrowthScore(TIndicator::WeightForAge, sex, ageDays, *weightTenths / 10.0);
    // The index needs both measurements, while height and weight are scored on their own; a
    // missing or zero one leaves its scores empty.
    if (heightTenths && weightTenths && *heightTenths > 0 && *weightTenths > 0)
        scores.Bmi = GrowthScore(TIndicator::BmiForAge, sex, ageDays, ExactBmi(*heightTenths, *weightTenths));
    return scores;
}

TSdBand SdBandOf(double z)
{
    // The outer limit is tested before the inner one on each side, since a z of -3.5 is below -2
    // as well. A z of exactly -3 falls to BelowMinus2.
    if (z < -3)
        return TSdBand::BelowMinus3;
    if (z < -2)
        return TSdBand::BelowMinus2;
    if (z > 3)
        return TSdBand::AbovePlus3;
    if (z > 2)
        return TSdBand::AbovePlus2;
    return TSdBand::Within;
}
