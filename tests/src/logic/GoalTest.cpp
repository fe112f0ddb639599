#include "Goal.h"
#include "Trend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

TDate day(const char *text)
{
    const std::optional<TDate> parsed = ParseDate(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(TDate{});
}

// Weigh-ins every gap days from start, the weights given in tenths.
std::vector<TWeighIn> every(long gap, const char *start, const std::vector<int> &tenths)
{
    std::vector<TWeighIn> weighIns;
    for (std::size_t i = 0; i < tenths.size(); ++i)
        weighIns.push_back({DateOfDayNumber(DayNumber(day(start)) + long(i) * gap), tenths[i]});
    return weighIns;
}

// count weekly weigh-ins from start, from first by step tenths a week.
std::vector<TWeighIn> weekly(int count, int first, int step, const char *start = "2026-01-05")
{
    std::vector<int> tenths;
    for (int i = 0; i < count; ++i)
        tenths.push_back(first + i * step);
    return every(7, start, tenths);
}

TEST(Dates, DayNumbersCountDaysAcrossMonthsYearsAndLeapDays)
{
    EXPECT_EQ(DayNumber(day("1970-01-01")), 0);
    EXPECT_EQ(DayNumber(day("2024-03-01")) - DayNumber(day("2024-02-28")), 2);
    EXPECT_EQ(DayNumber(day("2027-01-01")) - DayNumber(day("2026-01-01")), 365);
    for (const char *text : {"1969-12-31", "2024-02-29", "2026-12-18", "2100-03-01"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DateOfDayNumber(DayNumber(day(text))), day(text));
    }
}

// A goal is offered only to an adult with a height, and refused below the
// healthy weight of that height, beyond any weight a person has, or with a
// target date not ahead. An age that is not known reads as an adult's, as
// everywhere in the program.
TEST(Goal, ChecksRefuseWhatTheProgramNeverProposes)
{
    const TDate today = day("2026-12-18");
    // 170 cm: BMI 18.5 is 53.465 kg, so 53.5 is the lightest healthy tenth.
    const int height = 1700;
    ASSERT_EQ(LowestGoalTenths(height), 535);
    const struct
    {
        const char *what;
        std::optional<TAge> age;
        int height;
        TGoal goal;
        TGoalRefusal refusal;
    } cases[] = {
        {"an adult, a healthy goal", TAge{40, 0}, height, {650, std::nullopt}, TGoalRefusal::None},
        {"age not known", std::nullopt, height, {650, day("2027-06-30")}, TGoalRefusal::None},
        {"just 18", TAge{18, 0}, height, {650, std::nullopt}, TGoalRefusal::None},
        {"17 and 11 months", TAge{17, 11}, height, {650, std::nullopt}, TGoalRefusal::UnderEighteen},
        {"a child with no height either", TAge{9, 0}, 0, {650, std::nullopt}, TGoalRefusal::UnderEighteen},
        {"no height", TAge{40, 0}, 0, {650, std::nullopt}, TGoalRefusal::NoHeight},
        {"the lightest healthy tenth", TAge{40, 0}, height, {535, std::nullopt}, TGoalRefusal::None},
        {"a tenth below it", TAge{40, 0}, height, {534, std::nullopt}, TGoalRefusal::BelowHealthy},
        {"nothing", TAge{40, 0}, height, {0, std::nullopt}, TGoalRefusal::NotAWeight},
        {"heavier than anyone", TAge{40, 0}, height, {6501, std::nullopt}, TGoalRefusal::NotAWeight},
        {"obese but a step down", TAge{40, 0}, height, {950, std::nullopt}, TGoalRefusal::None},
        {"by today", TAge{40, 0}, height, {650, today}, TGoalRefusal::DateNotAhead},
        {"by yesterday", TAge{40, 0}, height, {650, day("2026-12-17")}, TGoalRefusal::DateNotAhead},
        {"by tomorrow", TAge{40, 0}, height, {650, day("2026-12-19")}, TGoalRefusal::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TGoalContext context{c.age, c.height, today};
        EXPECT_EQ(CheckGoal(c.goal, context), c.refusal);
        const TGoalRefusal offered = GoalOffered(context);
        EXPECT_EQ(offered, c.refusal == TGoalRefusal::UnderEighteen || c.refusal == TGoalRefusal::NoHeight
                               ? c.refusal
                               : TGoalRefusal::None);
    }
}

// A target index is the weight that gives it at the height, to the
// nearest tenth, and back.
TEST(Goal, ATargetIndexIsTheWeightForTheLatestHeight)
{
    const struct
    {
        int bmiHundredths;
        int height;
        int weight;
    } cases[] = {
        {2200, 1700, 636}, // 63.58
        {1850, 1700, 535}, // 53.465: the nearest tenth is the lightest healthy one
        {2400, 1600, 614}, // 61.44
        {2500, 1855, 860}, // 86.03
        {2000, 1000, 200},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bmiHundredths);
        EXPECT_EQ(WeightForBmi(c.bmiHundredths, c.height), c.weight);
        EXPECT_NEAR(double(BmiForWeight(c.weight, c.height)), c.bmiHundredths, 10.0);
    }
    EXPECT_EQ(BmiForWeight(700, 1700), 2422);
}

// The trend moves toward each day's mean by 1 - exp(-gap / 10 days): a
// tenth of the way after a day, most of it after weeks away; the results
// of one day count once, by their mean, and in any order.
TEST(Trend, IsAnAverageOverTimeNotOverTheCountOfResults)
{
    const struct
    {
        const char *what;
        std::vector<TWeighIn> weighIns;
        std::vector<double> trend;
    } cases[] = {
        {"none", {}, {}},
        {"a single result", {{day("2026-01-05"), 700}}, {700}},
        {"a flat series", weekly(5, 700, 0), {700, 700, 700, 700, 700}},
        {"the next day", every(1, "2026-01-05", {1000, 1100}), {1000, 1009.516}},
        {"ten days on", every(10, "2026-01-05", {1000, 1100}), {1000, 1063.212}},
        {"a gap of two months", every(60, "2026-01-05", {800, 700}), {800, 700.248}},
        {"two on the first day", {{day("2026-01-05"), 700}, {day("2026-01-05"), 720}}, {710}},
        {"two on a later day",
         {{day("2026-01-05"), 1000}, {day("2026-01-06"), 1050}, {day("2026-01-06"), 1150}},
         {1000, 1009.516}},
        {"out of order",
         {{day("2026-01-15"), 1100}, {day("2026-01-05"), 1000}},
         {1000, 1063.212}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<TTrendPoint> trend = WeightTrend(c.weighIns);
        ASSERT_EQ(trend.size(), c.trend.size());
        for (std::size_t i = 0; i < trend.size(); ++i)
            EXPECT_NEAR(trend[i].Tenths, c.trend[i], 0.001) << i;
    }
}

// The pace over the last four weeks follows a steady loss once the trend
// has caught up with it; the whole record's is slower, as the trend starts
// at the first weigh-in. One day gives no pace, and a gap inside the four
// weeks is measured over its real length.
TEST(Trend, PaceIsKilogramsAWeekOverFourWeeksAndTheWholeRecord)
{
    const struct
    {
        const char *what;
        std::vector<TWeighIn> weighIns;
        std::optional<double> recent;
        std::optional<double> whole;
    } cases[] = {
        {"a single result", weekly(1, 900, 0), std::nullopt, std::nullopt},
        {"two on one day", {{day("2026-01-05"), 900}, {day("2026-01-05"), 910}}, std::nullopt, std::nullopt},
        {"flat", weekly(12, 900, 0), 0.0, 0.0},
        {"losing half a kilogram a week", weekly(12, 900, -5), -5.0, -4.55},
        {"gaining", weekly(12, 600, 3), 3.0, 2.73},
        // Five kilograms over each gap of 90 days, 12.9 weeks: a window of
        // 28 days would take the whole last fall as four weeks' worth.
        {"a gap of months", every(90, "2026-01-05", {900, 850, 800}), -3.89, -3.89},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TPace pace = PaceOf(WeightTrend(c.weighIns));
        ASSERT_EQ(pace.Recent.has_value(), c.recent.has_value());
        ASSERT_EQ(pace.Whole.has_value(), c.whole.has_value());
        if (c.recent) {
            EXPECT_NEAR(*pace.Recent, *c.recent, 0.1);
            EXPECT_NEAR(*pace.Whole, *c.whole, 0.1);
        }
    }
}

// Where the trend leads: toward the goal with the day it is reached at the
// recent pace, away from it, reached (within half a kilogram, or crossed in
// the last four weeks), too slow to say, or nothing without a goal or a
// direction; with a target date, the pace that would meet it.
TEST(Trend, ProjectionTellsWhetherAndWhenTheGoalIsReached)
{
    const std::vector<TWeighIn> losing = weekly(12, 900, -5); // to 84.5 on 2026-03-23
    const struct
    {
        const char *what;
        std::vector<TWeighIn> weighIns;
        std::optional<TGoal> goal;
        TProjectionKind kind;
        std::optional<TDate> reachedOn;
    } cases[] = {
        {"no goal", losing, std::nullopt, TProjectionKind::NoGoal, std::nullopt},
        {"one day only", weekly(1, 900, 0), TGoal{800, std::nullopt}, TProjectionKind::NoPace, std::nullopt},
        // The trend near 85.0 kg, five kilograms at half a kilogram a week:
        // ten weeks after 2026-03-23.
        {"toward", losing, TGoal{800, std::nullopt}, TProjectionKind::Toward, day("2026-06-02")},
        // Near 58.0 kg, four kilograms at 0.3 a week: 13.3 weeks.
        {"toward, gaining", weekly(12, 550, 3), TGoal{620, std::nullopt}, TProjectionKind::Toward, day("2026-06-25")},
        {"away", weekly(12, 800, 3), TGoal{700, std::nullopt}, TProjectionKind::Away, std::nullopt},
        {"flat", weekly(12, 800, 0), TGoal{700, std::nullopt}, TProjectionKind::Stalled, std::nullopt},
        {"too slow for two years", weekly(12, 900, -1), TGoal{700, std::nullopt}, TProjectionKind::Stalled,
         std::nullopt},
        {"within half a kilogram", weekly(12, 800, 0), TGoal{795, std::nullopt}, TProjectionKind::Reached,
         std::nullopt},
        {"crossed lately", losing, TGoal{860, std::nullopt}, TProjectionKind::Reached, std::nullopt},
        {"crossed long ago, now away", weekly(12, 750, -5), TGoal{740, std::nullopt}, TProjectionKind::Away,
         std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TProjection projection = ProjectGoal(WeightTrend(c.weighIns), c.goal);
        EXPECT_EQ(projection.Kind, c.kind);
        EXPECT_EQ(projection.ReachedOn.has_value(), c.reachedOn.has_value());
        if (projection.ReachedOn && c.reachedOn) {
            EXPECT_EQ(DateText(*projection.ReachedOn), DateText(*c.reachedOn));
        }
    }

    // 2026-03-23 to 2026-06-15 is twelve weeks: the trend near 85.0 must
    // lose 5.0 kilograms, 4.2 tenths a week.
    const TProjection dated = ProjectGoal(WeightTrend(losing), TGoal{800, day("2026-06-15")});
    ASSERT_TRUE(dated.NeededPerWeek);
    EXPECT_NEAR(dated.RemainingTenths, -49.9, 0.1);
    EXPECT_NEAR(*dated.NeededPerWeek, dated.RemainingTenths / 12, 1e-9);
    EXPECT_FALSE(ProjectGoal(WeightTrend(losing), TGoal{800, day("2026-03-23")}).NeededPerWeek)
        << "a target date not after the latest result asks for no pace";
}

// The changes over a week, a month and a year are the trend's, where the
// record is that long; the lowest and highest are single weigh-ins, the
// earliest of equal ones.
TEST(Trend, FiguresOverTimeAreReadFromTheTrend)
{
    EXPECT_FALSE(WeightFigures({}));
    const std::optional<TWeightFigures> single = WeightFigures(weekly(1, 700, 0));
    ASSERT_TRUE(single);
    EXPECT_FALSE(single->Change7 || single->Change30 || single->Change365);
    EXPECT_EQ(single->SinceFirst, 0);

    // Weekly from 90 kg, losing half a kilogram a week, with a day at 95 kg
    // on the sixth week that the trend takes only partly.
    std::vector<TWeighIn> weighIns = weekly(12, 900, -5);
    weighIns[5].WeightTenths = 950;
    weighIns.push_back({day("2026-01-05"), 900});
    const std::optional<TWeightFigures> figures = WeightFigures(weighIns);
    ASSERT_TRUE(figures);
    const std::vector<TTrendPoint> trend = WeightTrend(weighIns);
    ASSERT_TRUE(figures->Change7 && figures->Change30);
    EXPECT_NEAR(*figures->Change7, trend[11].Tenths - trend[10].Tenths, 1e-9);
    EXPECT_NEAR(*figures->Change30, trend[11].Tenths - trend[6].Tenths, 1e-9) << "from the last day 30 days back or more";
    EXPECT_FALSE(figures->Change365);
    EXPECT_NEAR(figures->SinceFirst, trend[11].Tenths - 900, 1e-9);
    EXPECT_GT(figures->SinceFirst, -55) << "the trend lags the last weigh-in";
    EXPECT_EQ(figures->Highest.WeightTenths, 950);
    EXPECT_EQ(figures->Lowest.WeightTenths, 845);
    weighIns.push_back({day("2026-01-12"), 950});
    EXPECT_EQ(DateText(WeightFigures(weighIns)->Highest.Day), "2026-01-12") << "the earlier of two equal";
}

} // namespace
