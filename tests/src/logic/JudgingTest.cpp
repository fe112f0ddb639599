#include "Judging.h"
#include "PastEntries.h"

#include <gtest/gtest.h>

namespace {

// The category a verdict gives, or nullopt for none.
std::optional<TCategory> verdictCategory(const TVerdict &verdict)
{
    const TAssessment &a = verdict.Assessment;
    return a.Standard ? std::optional(a.Standard->Categories[std::size_t(a.Category)]) : std::nullopt;
}

// The half-years of the children's row a verdict is by, 0 for the adults'
// standard, -1 for none.
int rowOf(const TVerdict &verdict)
{
    const TStandard *standard = verdict.Assessment.Standard;
    return standard ? standard->HalfYears : -1;
}

TDate date(const char *text)
{
    const std::optional<TDate> parsed = ParseDate(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(TDate{});
}

TEST(Dates, ParseDateTakesOnlyRealDaysWrittenInFull)
{
    const struct
    {
        const char *text;
        bool valid;
    } cases[] = {
        {"2015-03-02", true}, {"2024-02-29", true},  {"2023-02-29", false}, {"2015-3-2", false},
        {"2015-13-01", false}, {"2015-04-31", false}, {" 2015-03-02", false}, {"2015-03-02 ", false},
        {"1899-12-31", false}, {"２０１５-03-02", false}, {"2015/03/02", false}, {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseDate(c.text).has_value(), c.valid) << c.text;
    EXPECT_EQ(DateText(date("2015-03-02")), "2015-03-02");
    EXPECT_EQ(DayOf("2026-12-15 16:22:05").value_or(TDate{}), date("2026-12-15"));
    EXPECT_FALSE(DayOf("15 Dec 2026"));
}

// A month is completed on the birth date's day of the month, or on the
// first day after a month that lacks it.
TEST(Dates, AgeOnCountsCompletedYearsAndMonths)
{
    const struct
    {
        const char *birth, *day;
        int years, months;
    } cases[] = {
        {"2012-06-10", "2012-06-10", 0, 0},  {"2012-06-10", "2021-06-09", 8, 11}, {"2012-06-10", "2021-06-10", 9, 0},
        {"2012-06-10", "2025-12-09", 13, 5}, {"2012-06-10", "2025-12-10", 13, 6}, {"2008-02-29", "2024-02-29", 16, 0},
        {"2008-02-29", "2026-02-28", 17, 11}, {"2008-02-29", "2026-03-01", 18, 0}, {"2020-01-31", "2020-02-29", 0, 0},
        {"2020-01-31", "2020-03-01", 0, 1},  {"2020-01-31", "2020-04-30", 0, 2},  {"2019-12-31", "2020-12-31", 1, 0},
    };
    for (const auto &c : cases) {
        const std::optional<TAge> age = AgeOn(date(c.birth), date(c.day));
        ASSERT_TRUE(age) << c.birth << " " << c.day;
        EXPECT_EQ(age->Years, c.years) << c.birth << " " << c.day;
        EXPECT_EQ(age->Months, c.months) << c.birth << " " << c.day;
    }
    EXPECT_FALSE(AgeOn(date("2012-06-10"), date("2012-06-09")));
}

// A result's kept age moves with its day: by completed months forward and
// back, by whole years where only the years are known, never below nothing.
TEST(Dates, AgeMovedMovesByTheSpanBetweenTheDays)
{
    const struct
    {
        int years, months;
        bool monthsKnown;
        const char *from, *to;
        int movedYears, movedMonths;
    } cases[] = {
        {8, 0, false, "2020-05-01", "2024-05-01", 12, 0}, // four years on: 12, not 8
        {8, 0, false, "2020-05-01", "2024-04-30", 11, 0}, // not quite four years
        {8, 0, false, "2020-05-01", "2020-11-01", 8, 0},  // months alone move no whole year
        {8, 6, true, "2020-05-01", "2020-11-01", 9, 0},
        {8, 6, true, "2020-11-01", "2020-05-01", 8, 0},   // back
        {8, 6, true, "2020-05-01", "2020-05-31", 8, 6},
        {0, 3, true, "2020-05-01", "2019-01-01", 0, 0},   // never below nothing
        {8, 0, false, "2020-05-01", "2012-04-30", 0, 0},
        {5, 11, true, "2020-01-31", "2020-03-01", 6, 0},  // a month without the 31st
    };
    for (const auto &c : cases) {
        const TAge moved = AgeMoved({c.years, c.months}, c.monthsKnown, date(c.from), date(c.to));
        EXPECT_EQ(moved.Years, c.movedYears) << c.years << "y" << c.months << " " << c.from << " -> " << c.to;
        EXPECT_EQ(moved.Months, c.movedMonths) << c.years << "y" << c.months << " " << c.from << " -> " << c.to;
    }
}

// Each result is judged by the row of the age on its own day: the expected
// categories are read off the children's table (girls 8.5: 13.9/18.8/21.0,
// 9.0: 14.0/19.1/21.3, 13.0: 15.7/21.9/24.3, 13.5: 16.0/22.2/24.6, 17.5:
// 17.3/22.7/25.3) and the adults' (18.5/24/27).
TEST(JudgeKept, EachResultByTheRowOfItsOwnAge)
{
    const struct
    {
        const char *birth, *takenAt;
        int height, weight; // tenths
        std::optional<TCategory> category;
        int row; // the half-years of the row, 0 for the adults', -1 for none
    } cases[] = {
        // 15.91 at 9.0 is normal, though below 14.5's row (16.5).
        {"2012-06-10", "2021-06-10 09:00:00", 1350, 290, TCategory::Healthy, 18},
        // 18.87: overweight by 8.5's row the day before the 9th birthday, normal on it.
        {"2012-06-10", "2021-06-09 23:59:59", 1400, 370, TCategory::Overweight, 17},
        {"2012-06-10", "2021-06-10 00:00:00", 1400, 370, TCategory::Healthy, 18},
        // 22.06 across the half-year: 13 years 5 months, then 13 years 6 months.
        {"2012-06-10", "2025-12-09 12:00:00", 1550, 530, TCategory::Overweight, 26},
        {"2012-06-10", "2025-12-10 12:00:00", 1550, 530, TCategory::Healthy, 27},
        // 23.04 on the day before the 18th birthday and on it.
        {"2008-07-15", "2026-07-14 08:00:00", 1600, 590, TCategory::Overweight, 35},
        {"2008-07-15", "2026-07-15 08:00:00", 1600, 590, TCategory::Healthy, 0},
        // Born on 29 February: 18 on 1 March of a common year.
        {"2008-02-29", "2026-02-28 08:00:00", 1600, 590, TCategory::Overweight, 35},
        {"2008-02-29", "2026-03-01 08:00:00", 1600, 590, TCategory::Healthy, 0},
        // 18.8 at 8.5 is where overweight begins: 18.79 is a tenth of a kilogram under it.
        {"2012-06-10", "2021-06-09 08:00:00", 1400, 368, TCategory::Healthy, 17},
        // Under 2 no category.
        {"2024-06-10", "2026-06-09 08:00:00", 850, 120, std::nullopt, -1},
    };
    for (const auto &c : cases) {
        TKeptFacts kept;
        kept.TakenAt = c.takenAt;
        kept.HeightTenths = c.height;
        kept.WeightTenths = c.weight;
        const TVerdict verdict = JudgeKept({TSex::Female, date(c.birth)}, kept);
        EXPECT_EQ(verdictCategory(verdict), c.category) << c.birth << " " << c.takenAt;
        EXPECT_EQ(rowOf(verdict), c.row) << c.birth << " " << c.takenAt;
        EXPECT_TRUE(verdict.AgeFromBirthDate);
    }
    TKeptFacts baby{"2026-06-09 08:00:00", 850, 120, {}, {}, TSex::None, {}};
    EXPECT_EQ(JudgeKept({TSex::Female, date("2024-06-10")}, baby).Assessment.Reason, TNoStandard::UnderTwo);
}

// What the person's facts say outweighs what a result was kept with, and a
// result with neither is an adult's.
TEST(JudgeKept, ThePersonsFactsBeforeTheResultsOwn)
{
    TKeptFacts kept;
    kept.TakenAt = "2021-06-10 09:00:00";
    kept.HeightTenths = 1400;
    kept.WeightTenths = 370; // 18.87
    kept.AgeYears = 8;
    kept.Sex = TSex::Male;

    // The age given when kept, without a birth date; months left empty count as none past the years.
    TVerdict verdict = JudgeKept({}, kept);
    EXPECT_FALSE(verdict.AgeFromBirthDate);
    ASSERT_TRUE(verdict.Age);
    EXPECT_EQ(verdict.Age->TotalMonths(), 96);
    EXPECT_EQ(rowOf(verdict), 16);
    EXPECT_EQ(verdict.Assessment.Standard->Sex, TSex::Male);

    // A birth date and sex set later.
    verdict = JudgeKept({TSex::Female, date("2012-06-10")}, kept);
    EXPECT_EQ(verdict.Sex, TSex::Female);
    EXPECT_EQ(verdict.Age->TotalMonths(), 108);
    EXPECT_EQ(rowOf(verdict), 18);
    EXPECT_EQ(verdict.Assessment.Standard->Sex, TSex::Female);

    // A birth date after the result's day says no age: the one given stands.
    verdict = JudgeKept({TSex::None, date("2022-01-01")}, kept);
    EXPECT_FALSE(verdict.AgeFromBirthDate);
    EXPECT_EQ(verdict.Age->Years, 8);

    // Nothing known: the adults' standard.
    kept.AgeYears.reset();
    kept.Sex = TSex::None;
    verdict = JudgeKept({}, kept);
    EXPECT_FALSE(verdict.Age);
    EXPECT_EQ(rowOf(verdict), 0);
    EXPECT_EQ(verdictCategory(verdict), TCategory::Healthy);

    // A child of no known sex has no category, and says why.
    verdict = JudgeKept({TSex::None, date("2012-06-10")}, kept);
    EXPECT_EQ(verdictCategory(verdict), std::nullopt);
    EXPECT_EQ(verdict.Assessment.Reason, TNoStandard::ChildWithoutSex);

    // A waist kept in tenths is judged in tenths.
    kept.WaistTenths = 899;
    kept.Sex = TSex::Male;
    EXPECT_EQ(JudgeKept({}, kept).Assessment.Waist, TWaistNote::Within);
}

} // namespace

namespace {

// Every entry of a past result is read on its own, so that each mistake is
// known beside its entry at once; measurements are read in tenths.
TEST(ReadPastEntries, EachMistakeKnownBesideItsEntry)
{
    const TDate today = date("2026-12-16");
    const std::optional<TDate> birth = date("2012-06-10");
    using D = TDateProblem;
    using M = TMeasureProblem;
    const struct
    {
        const char *date, *height, *weight, *waist;
        D dateProblem;
        M heightProblem, weightProblem, waistProblem;
    } cases[] = {
        {"2021-06-10", "135", " 29 ", "", D::None, M::None, M::None, M::None},
        {" 2021-06-10\t", "135", "29", "", D::None, M::None, M::None, M::None}, // pasted with blanks around it
        {"2026-12-16", "272", "650", "250", D::None, M::None, M::None, M::None},
        {"2026-12-16", "50.0", "2.0", "30.0", D::None, M::None, M::None, M::None},
        {"2026-12-17", "135", "29", "", D::AfterToday, M::None, M::None, M::None},
        {"2012-06-09", "135", "29", "", D::BeforeBirth, M::None, M::None, M::None},
        {"2021/06/10", "1.35", "", "29", D::Unreadable, M::OutOfRule, M::OutOfRule, M::OutOfRule},
        {"2021-06-10", "１３５", "650.1", "", D::None, M::OutOfRule, M::OutOfRule, M::None},
        {"2021-06-10", "49.9", "1.9", "250.1", D::None, M::OutOfRule, M::OutOfRule, M::OutOfRule},
        {"2021-06-10", "272.04", "1.95", "29.95", D::None, M::None, M::None, M::None}, // rounded into range
        {"2021-06-10", "13\u200B5", "29", "", D::None, M::Hidden, M::None, M::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(String(c.date) + "|" + c.height + "|" + c.weight + "|" + c.waist);
        const TPastEntries entries = ReadPastEntries(c.date, c.height, c.weight, c.waist, today, birth);
        EXPECT_EQ(entries.DateProblem, c.dateProblem);
        EXPECT_EQ(entries.Height.Problem, c.heightProblem);
        EXPECT_EQ(entries.Weight.Problem, c.weightProblem);
        EXPECT_EQ(entries.Waist.Problem, c.waistProblem);
        EXPECT_EQ(entries.Valid(), c.dateProblem == D::None && c.heightProblem == M::None
                                       && c.weightProblem == M::None && c.waistProblem == M::None);
    }
    const TPastEntries read = ReadPastEntries("2021-06-10", "87", "13.5", "65.4", today, std::nullopt);
    EXPECT_EQ(read.Date, date("2021-06-10"));
    EXPECT_EQ(read.Height.Tenths, 870);
    EXPECT_EQ(read.Weight.Tenths, 135);
    EXPECT_EQ(read.Waist.Tenths, 654);
    EXPECT_FALSE(read.Rounded());
    const TPastEntries rounded = ReadPastEntries("2021-06-10", "87.45", "13.5", "", today, std::nullopt);
    EXPECT_EQ(rounded.Height.Tenths, 875);
    EXPECT_TRUE(rounded.Height.Rounded);
    EXPECT_TRUE(rounded.Rounded());
    EXPECT_FALSE(rounded.Waist.Tenths) << "an empty waist is none";
    EXPECT_EQ(ReadPastEntries("2021-06-10", "13\u200B5", "29", "", today, std::nullopt).Height.Hidden, U'\u200B');
    EXPECT_TRUE(ReadPastEntries("1990-01-01", "170", "65", "", today, std::nullopt).Valid()) << "no birth date, no bound";
}

} // namespace
