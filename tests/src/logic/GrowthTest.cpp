#include "Dates.h"
#include "Growth.h"
#include "Judging.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const char *nameOf(TIndicator indicator)
{
    switch (indicator) {
    case TIndicator::BmiForAge:
        return "BMI";
    case TIndicator::HeightForAge:
        return "height";
    case TIndicator::WeightForAge:
        break;
    }
    return "weight";
}

constexpr TIndicator kBmi = TIndicator::BmiForAge;
constexpr TIndicator kHeight = TIndicator::HeightForAge;
constexpr TIndicator kWeight = TIndicator::WeightForAge;
constexpr TSex kBoy = TSex::Male;
constexpr TSex kGirl = TSex::Female;

// Z-scores computed apart from the program by tests/src/logic/who_expected.py,
// from the same tables by the WHO's method: the standards' first and last
// days, the change from length to height at 731 days, the change to the
// reference on day 1827 and the interpolation between its months (day 1856
// is 60.98 months, day 1857 61.01), the last days of weight (3652) and of
// BMI and height (6939), and the restriction beyond ±3 SD, which the
// unrestricted formula would put elsewhere (4.62 here is 4.44 unrestricted,
// -4.93 is -5.29).
TEST(Growth, ZScoresMatchTheWhoMethodAtEveryBoundary)
{
    const struct
    {
        TIndicator indicator;
        TSex sex;
        int days;
        double value, z;
    } cases[] = {
        {kWeight, kBoy, 0, 3.3, -0.10},     {kHeight, kGirl, 0, 49.1, -0.03},   {kBmi, kBoy, 0, 13.4, -0.01},
        {kHeight, kBoy, 730, 87.0, -0.26},  {kHeight, kBoy, 731, 87.0, -0.04},  {kBmi, kGirl, 730, 16.0, 0.44},
        {kBmi, kGirl, 731, 16.0, 0.23},     {kWeight, kGirl, 1826, 18.0, -0.08}, {kWeight, kGirl, 1827, 18.0, -0.03},
        {kHeight, kBoy, 1826, 110.0, 0.01}, {kHeight, kBoy, 1827, 110.0, 0.06}, {kBmi, kBoy, 1826, 15.3, 0.08},
        {kBmi, kBoy, 1827, 15.3, 0.03},     {kBmi, kBoy, 1856, 15.3, 0.03},     {kBmi, kBoy, 1857, 15.3, 0.03},
        {kWeight, kGirl, 3652, 31.0, -0.16}, {kHeight, kBoy, 6939, 176.0, -0.07}, {kBmi, kGirl, 6939, 21.0, -0.14},
        {kWeight, kBoy, 400, 16.0, 4.62},   {kWeight, kBoy, 400, 5.5, -4.93},   {kBmi, kGirl, 3000, 30.0, 4.11},
        {kBmi, kGirl, 3000, 11.0, -3.91},   {kWeight, kGirl, 2500, 40.0, 3.38}, {kHeight, kGirl, 2500, 100.0, -3.68},
    };
    for (const auto &c : cases) {
        const std::optional<TGrowthScore> score = GrowthScore(c.indicator, c.sex, c.days, c.value);
        ASSERT_TRUE(score) << nameOf(c.indicator) << " at " << c.days << " days";
        EXPECT_DOUBLE_EQ(score->Z, c.z) << nameOf(c.indicator) << " at " << c.days << " days of " << c.value;
    }
}

// The WHO's own software's results, as its documentation and tests publish
// them: AnthroPlus on ages in months just past 60 and at 100 and 110 months
// (two of them far beyond +3 SD and flagged), and Anthro on a girl of 1522 days.
TEST(Growth, ZScoresMatchTheWhoSoftware)
{
    const struct
    {
        TIndicator indicator;
        TSex sex;
        double months, value, z;
        bool implausible;
    } reference[] = {
        {kHeight, kGirl, 60.32, 113.8, 0.96, false},
        {kWeight, kGirl, 60.32, 18.7, 0.21, false},
        {kBmi, kGirl, 60.32, 18.7 / (1.138 * 1.138), -0.58, false},
        {kHeight, kGirl, 60.911701, 113.6, 0.85, false},
        {kWeight, kGirl, 60.911701, 20.5, 0.79, false},
        {kBmi, kGirl, 60.911701, 20.5 / (1.136 * 1.136), 0.42, false},
        {kHeight, kBoy, 100, 100, -5.04, false},
        {kWeight, kBoy, 100, 30, 0.87, false},
        {kBmi, kBoy, 100, 30, 5.03, true},
        {kHeight, kGirl, 110, 90, -7.06, true},
        {kWeight, kGirl, 110, 40, 1.78, false},
        {kBmi, kGirl, 110, 40 / 0.81, 7.37, true},
    };
    for (const auto &c : reference) {
        const std::optional<TLms> lms = ReferenceLms(c.indicator, c.sex, c.months);
        ASSERT_TRUE(lms) << nameOf(c.indicator) << " at " << c.months << " months";
        const TGrowthScore score = ScoreAgainst(c.indicator, *lms, c.value);
        EXPECT_DOUBLE_EQ(score.Z, c.z) << nameOf(c.indicator) << " at " << c.months << " months";
        EXPECT_EQ(score.Implausible, c.implausible) << nameOf(c.indicator) << " at " << c.months << " months";
    }
    const std::optional<TGrowthScore> anthro = GrowthScore(kWeight, kGirl, 1522, 17);
    ASSERT_TRUE(anthro);
    EXPECT_DOUBLE_EQ(anthro->Z, 0.24);
}

// Each indicator has a z only from birth to its last day; without a sex, or
// with only one of height and weight, the z-scores that need them are absent.
TEST(Growth, ZScoresOnlyWhereTheTablesReach)
{
    EXPECT_EQ(GrowthLastDay(kWeight), 3652);
    EXPECT_EQ(GrowthLastDay(kBmi), 6939);
    EXPECT_EQ(GrowthLastDay(kHeight), 6939);
    for (TIndicator indicator : {kBmi, kHeight, kWeight}) {
        const int last = GrowthLastDay(indicator);
        for (TSex sex : {kBoy, kGirl}) {
            EXPECT_TRUE(GrowthLms(indicator, sex, 0)) << nameOf(indicator);
            EXPECT_TRUE(GrowthLms(indicator, sex, last)) << nameOf(indicator);
            EXPECT_FALSE(GrowthLms(indicator, sex, last + 1)) << nameOf(indicator);
            EXPECT_FALSE(GrowthLms(indicator, sex, -1)) << nameOf(indicator);
        }
        EXPECT_FALSE(GrowthLms(indicator, TSex::None, 100)) << nameOf(indicator);
        EXPECT_FALSE(ReferenceLms(indicator, kBoy, 59.99)) << nameOf(indicator);
        EXPECT_TRUE(ReferenceLms(indicator, kBoy, ReferenceLastMonth(indicator))) << nameOf(indicator);
        EXPECT_FALSE(ReferenceLms(indicator, kBoy, ReferenceLastMonth(indicator) + 0.01)) << nameOf(indicator);
    }

    const TGrowthScores all = GrowthScoresOf(kGirl, 3000, 1300, 280);
    EXPECT_TRUE(all.Bmi && all.Height && all.Weight);
    const TGrowthScores heightOnly = GrowthScoresOf(kGirl, 3000, 1300, std::nullopt);
    EXPECT_TRUE(heightOnly.Height && !heightOnly.Weight && !heightOnly.Bmi);
    const TGrowthScores weightOnly = GrowthScoresOf(kGirl, 3000, std::nullopt, 280);
    EXPECT_TRUE(!weightOnly.Height && weightOnly.Weight && !weightOnly.Bmi);
    const TGrowthScores teenager = GrowthScoresOf(kBoy, 5000, 1600, 500);
    EXPECT_TRUE(teenager.Bmi && teenager.Height && !teenager.Weight);
    const TGrowthScores noSex = GrowthScoresOf(TSex::None, 3000, 1300, 280);
    EXPECT_TRUE(!noSex.Bmi && !noSex.Height && !noSex.Weight);
}

// The flags lie on the rounded z-score, just past the WHO's limits, and
// differ by indicator: weight is flagged at +5.01 but not at -5.01.
TEST(Growth, ImplausibleBeyondTheWhoLimits)
{
    const TLms normal{1, 100, 0.1}; // 10 a standard deviation, so that value - 100 is ten times z
    const struct
    {
        TIndicator indicator;
        double z;
        bool implausible;
    } cases[] = {
        {kHeight, 6.00, false}, {kHeight, 6.01, true},  {kHeight, -6.00, false}, {kHeight, -6.01, true},
        {kWeight, 5.00, false}, {kWeight, 5.01, true},  {kWeight, -5.01, false}, {kWeight, -6.00, false},
        {kWeight, -6.01, true}, {kBmi, 5.00, false},    {kBmi, 5.01, true},      {kBmi, -5.00, false},
        {kBmi, -5.01, true},
    };
    for (const auto &c : cases) {
        const TGrowthScore score = ScoreAgainst(c.indicator, normal, 100 + 10 * c.z);
        EXPECT_DOUBLE_EQ(score.Z, c.z) << nameOf(c.indicator);
        EXPECT_EQ(score.Implausible, c.implausible) << nameOf(c.indicator) << " at z " << c.z;
    }
}

// The curves: the value at a z-score is the inverse of the z-score, inside
// ±3 SD and beyond it (where the restricted indicators go on in straight
// lines), and the percentile curves a chart draws lie in order.
TEST(Growth, ValuesAtZAndPercentilesInvertTheScores)
{
    for (TIndicator indicator : {kBmi, kHeight, kWeight})
        for (int days : {0, 500, 1826, 1827, 3000})
            for (double z : {-4.5, -3.0, -1.0, 0.0, 2.5, 3.0, 4.5}) {
                const TLms lms = GrowthLms(indicator, kGirl, days).value();
                const double value = ValueAtZ(indicator, lms, z);
                EXPECT_DOUBLE_EQ(ScoreAgainst(indicator, lms, value).Z, z)
                    << nameOf(indicator) << " at " << days << " days";
            }

    EXPECT_DOUBLE_EQ(PercentileOf(0), 50);
    EXPECT_NEAR(PercentileOf(0.31), 62.17, 0.01);
    EXPECT_NEAR(PercentileOf(-1.88), 3.0, 0.01);
    for (double percentile : {0.1, 3.0, 15.0, 50.0, 85.0, 97.0, 99.9})
        EXPECT_NEAR(PercentileOf(ZOfPercentile(percentile)), percentile, 1e-9) << percentile;
    EXPECT_NEAR(ZOfPercentile(97), 1.880794, 1e-6);

    // At 4 years the median boy is 103.3 cm tall (the WHO's published chart).
    EXPECT_NEAR(GrowthValueAt(kHeight, kBoy, 1461, 50).value(), 103.3, 0.05);
    for (TIndicator indicator : {kBmi, kHeight, kWeight})
        for (int days : {0, 731, 1826, 1827, GrowthLastDay(indicator)}) {
            double below = 0;
            for (double percentile : {3.0, 15.0, 50.0, 85.0, 97.0}) {
                const double value = GrowthValueAt(indicator, kBoy, days, percentile).value();
                EXPECT_GT(value, below) << nameOf(indicator) << " P" << percentile << " at " << days << " days";
                below = value;
            }
        }
    EXPECT_FALSE(GrowthValueAt(kWeight, kBoy, 3653, 50));
}

TEST(Growth, BandsAndAgesAsTheWhoCountsThem)
{
    const struct
    {
        double z;
        TSdBand band;
    } bands[] = {
        {-3.01, TSdBand::BelowMinus3}, {-3.00, TSdBand::BelowMinus2}, {-2.01, TSdBand::BelowMinus2},
        {-2.00, TSdBand::Within},      {2.00, TSdBand::Within},       {2.01, TSdBand::AbovePlus2},
        {3.00, TSdBand::AbovePlus2},   {3.01, TSdBand::AbovePlus3},
    };
    for (const auto &c : bands)
        EXPECT_EQ(SdBandOf(c.z), c.band) << c.z;

    // Days across a leap day and a year; the day before birth is no age.
    const TDate birth{2020, 2, 28};
    EXPECT_EQ(DaysOld(birth, birth), 0);
    EXPECT_EQ(DaysOld(birth, TDate{2020, 3, 1}), 2);
    EXPECT_EQ(DaysOld(birth, TDate{2025, 2, 28}), 1827);
    EXPECT_FALSE(DaysOld(birth, TDate{2020, 2, 27}));
    EXPECT_NEAR(MonthsOld(1827), 60.02, 0.005);

    EXPECT_NEAR(ExactBmi(1138, 187), 18.7 / (1.138 * 1.138), 1e-12);
}

// A kept result has z-scores only with an age in days, which a birth date
// alone gives: an age typed in years and months is too coarse for them.
TEST(Growth, KeptResultsScoredFromTheBirthDate)
{
    TKeptFacts kept;
    kept.TakenAt = "2025-03-01 08:00:00";
    kept.HeightTenths = 1300;
    kept.WeightTenths = 280;
    kept.AgeYears = 9;
    kept.Sex = kGirl;

    const TVerdict typed = JudgeKept({}, kept);
    EXPECT_FALSE(typed.AgeDays);
    EXPECT_FALSE(typed.Growth.Bmi || typed.Growth.Height || typed.Growth.Weight);

    // The result's own sex stands in where the person has none.
    const TVerdict born = JudgeKept({TSex::None, TDate{2016, 2, 1}}, kept);
    ASSERT_TRUE(born.AgeDays);
    EXPECT_EQ(*born.AgeDays, 3316);
    ASSERT_TRUE(born.Growth.Bmi && born.Growth.Height && born.Growth.Weight);
    EXPECT_DOUBLE_EQ(born.Growth.Height->Z, GrowthScore(kHeight, kGirl, 3316, 130.0)->Z);
    EXPECT_DOUBLE_EQ(born.Growth.Bmi->Z, GrowthScore(kBmi, kGirl, 3316, 28.0 / 1.69)->Z);

    // At 20 the tables have ended; a result before the birth date has no age.
    EXPECT_FALSE(JudgeKept({kGirl, TDate{2005, 1, 1}}, kept).Growth.Bmi);
    EXPECT_FALSE(JudgeKept({kGirl, TDate{2025, 3, 2}}, kept).AgeDays);
}

} // namespace
