#include "GrowthChart.h"

#include "Assessment.h"

#include <gtest/gtest.h>

namespace {

TAge age(int years, int months)
{
    return {years, months};
}

// The axis runs in whole years with a quarter of a year at least beyond
// the youngest and the oldest point (each drawn in the middle of its
// month), two years wide at least, and from 2 on unless a point is younger.
TEST(GrowthChart, TheAgeAxisSpansThePointsInWholeYears)
{
    const struct
    {
        std::vector<TAge> ages;
        int from, to; // years
    } cases[] = {
        {{age(9, 0), age(11, 0), age(13, 6), age(14, 0)}, 8, 15},
        {{age(9, 2)}, 8, 10},
        {{age(9, 3)}, 9, 11},
        {{age(13, 8)}, 13, 15},
        {{age(13, 9)}, 13, 15},
        {{age(17, 11)}, 17, 19},
        {{age(16, 0), age(19, 0)}, 15, 20},
        {{age(2, 0)}, 2, 4},
        {{age(2, 0), age(5, 0)}, 2, 6},
        {{age(1, 6), age(3, 0)}, 1, 4},
        {{age(0, 1)}, 0, 2},
        {{age(0, 0), age(0, 0)}, 0, 2},
        {{age(30, 0), age(12, 0)}, 11, 31},
    };
    for (const auto &c : cases) {
        const TAgeSpan span = AgeSpanOf(c.ages);
        EXPECT_EQ(span.FromMonths, c.from * 12) << c.ages.front().Years;
        EXPECT_EQ(span.ToMonths, c.to * 12) << c.ages.front().Years;
    }
}

// Across: the span's months in proportion; a point in the middle of its month.
TEST(GrowthChart, APointsXIsItsAge)
{
    const TAgeSpan span{96, 180};  // 8 to 15 years
    const TRect box{100, 0, 940, 100}; // 10 pixels a month
    const std::pair<int, int> edges[] = {{96, 100}, {108, 220}, {162, 760}, {180, 940}};
    for (const auto &[months, x] : edges)
        EXPECT_EQ(AgeX(span, box, months), x) << months;
    EXPECT_EQ(PointX(span, box, age(9, 0)), 225);
    EXPECT_EQ(PointX(span, box, age(13, 6)), 765);
    EXPECT_EQ(PointX(span, box, age(14, 11)), 935);
}

// A step at each half-year row of the person's sex from 2 to 18, then the
// adults' standard; none under 2, and only the adults' without a sex.
TEST(GrowthChart, TheBandsStepAtEachHalfYearAndTurnAdultAt18)
{
    const std::vector<TBandColumn> girl = BandColumns({96, 180}, TSex::Female);
    ASSERT_EQ(girl.size(), 14u);
    for (std::size_t k = 0; k < girl.size(); ++k) {
        EXPECT_EQ(girl[k].FromMonths, 96 + 6 * int(k));
        EXPECT_EQ(girl[k].ToMonths, 102 + 6 * int(k));
        EXPECT_EQ(girl[k].Standard, &ChildStandard(TSex::Female, 16 + int(k))) << k;
    }

    const struct
    {
        TAgeSpan span;
        TSex sex;
        std::vector<TBandColumn> columns;
    } cases[] = {
        {{204, 228}, TSex::Male,
         {{204, 210, &ChildStandard(TSex::Male, 34)}, {210, 216, &ChildStandard(TSex::Male, 35)},
          {216, 228, &AdultStandard()}}},
        {{180, 240}, TSex::None, {{216, 240, &AdultStandard()}}},
        {{12, 36},
         TSex::Female,
         {{24, 30, &ChildStandard(TSex::Female, 4)}, {30, 36, &ChildStandard(TSex::Female, 5)}}},
        {{0, 24}, TSex::Male, {}},
        {{132, 372}, TSex::None, {{216, 372, &AdultStandard()}}},
    };
    for (const auto &c : cases) {
        const std::vector<TBandColumn> columns = BandColumns(c.span, c.sex);
        ASSERT_EQ(columns.size(), c.columns.size()) << c.span.FromMonths;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            EXPECT_EQ(columns[k].FromMonths, c.columns[k].FromMonths);
            EXPECT_EQ(columns[k].ToMonths, c.columns[k].ToMonths);
            EXPECT_EQ(columns[k].Standard, c.columns[k].Standard) << c.span.FromMonths << " " << k;
        }
    }
}

// Every point lies on the bands of the very row it is judged by: at each
// age from 2 to 18 for both sexes, the column under its x is the standard
// of its age.
TEST(GrowthChart, EveryPointLiesOnTheRowOfItsOwnAge)
{
    const TAgeSpan span{24, 240};
    const TRect box{0, 0, 2160, 100}; // 10 pixels a month
    for (const TSex sex : {TSex::Male, TSex::Female}) {
        const std::vector<TBandColumn> columns = BandColumns(span, sex);
        for (int months = 24; months < 240; ++months) {
            const int x = PointX(span, box, age(months / 12, months % 12));
            int under = 0;
            for (const TBandColumn &column : columns)
                if (AgeX(span, box, column.FromMonths) <= x && x < AgeX(span, box, column.ToMonths)) {
                    ++under;
                    EXPECT_EQ(column.Standard, StandardForAge(months / 12, months % 12, sex)) << months;
                }
            EXPECT_EQ(under, 1) << months;
        }
    }
}

// Up: every cut-off of the columns with three units beyond the outer ones,
// and every figure with one, in whole units, five at least.
TEST(GrowthChart, TheIndexSpansTheCutOffsAndTheFigures)
{
    const TRect box{0, 0, 100, 101};
    const std::vector<TBandColumn> girl = BandColumns({96, 180}, TSex::Female); // 13.8 to 25.1
    const std::vector<TBandColumn> grown = BandColumns({204, 228}, TSex::Male); // up to the adults' 35
    const struct
    {
        const std::vector<TBandColumn> *columns;
        std::vector<long long> figures;
        long long low, high;
    } cases[] = {
        {&girl, {1597, 1620}, 1000, 2900}, {&girl, {4000}, 1000, 4100}, {&girl, {500}, 400, 2900},
        {&girl, {0}, 0, 2900},             {&grown, {2200}, 1400, 3800}, {nullptr, {2000, 2100}, 1800, 2300},
        {nullptr, {1597}, 1300, 1900},     {nullptr, {0}, 0, 300},
    };
    for (const auto &c : cases) {
        const TPlot plot = GrowthPlot(box, c.columns ? *c.columns : std::vector<TBandColumn>{}, c.figures);
        EXPECT_EQ(plot.Low, c.low) << c.figures.front();
        EXPECT_EQ(plot.High, c.high) << c.figures.front();
    }
    const TPlot plot{box, 1000, 2000};
    EXPECT_EQ(FigureY(plot, 1000), 100);
    EXPECT_EQ(FigureY(plot, 1500), 50);
    EXPECT_EQ(FigureY(plot, 2000), 0);
}

} // namespace
