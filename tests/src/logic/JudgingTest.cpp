#include "Judging.h"
#include "PastEntries.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(DaysBetween(date("2024-02-28"), date("2024-03-01")), 2);
    EXPECT_EQ(DaysBetween(date("2024-03-01"), date("2024-02-28")), -2);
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

// Each result is judged by the row of the age on its own day: the expected
// categories are read off the children's table (girls 8.5: 13.9/18.8/21.0,
// 9.0: 14.0/19.1/21.3, 13.0: 15.7/21.9/24.3, 13.5: 16.0/22.2/24.6, 17.5:
// 17.3/22.7/25.3) and the adults' (18.5/24/27).
TEST(JudgeKept, EachResultByTheRowOfItsOwnAge)
{
    const struct
    {
        const char *birth, *takenAt;
        int height, weight;
        const char *category;
        const char *standard;
    } cases[] = {
        // 15.91 at 9.0 is normal, though below 14.5's row (16.5).
        {"2012-06-10", "2021-06-10 09:00:00", 135, 29, "正常範圍", "依兒童及青少年標準（女生 9 歲）"},
        // 18.87: overweight by 8.5's row the day before the 9th birthday, normal on it.
        {"2012-06-10", "2021-06-09 23:59:59", 140, 37, "過重", "依兒童及青少年標準（女生 8.5 歲）"},
        {"2012-06-10", "2021-06-10 00:00:00", 140, 37, "正常範圍", "依兒童及青少年標準（女生 9 歲）"},
        // 22.06 across the half-year: 13 years 5 months, then 13 years 6 months.
        {"2012-06-10", "2025-12-09 12:00:00", 155, 53, "過重", "依兒童及青少年標準（女生 13 歲）"},
        {"2012-06-10", "2025-12-10 12:00:00", 155, 53, "正常範圍", "依兒童及青少年標準（女生 13.5 歲）"},
        // 23.04 on the day before the 18th birthday and on it.
        {"2008-07-15", "2026-07-14 08:00:00", 160, 59, "過重", "依兒童及青少年標準（女生 17.5 歲）"},
        {"2008-07-15", "2026-07-15 08:00:00", 160, 59, "正常範圍", "依成人標準"},
        // Born on 29 February: 18 on 1 March of a common year.
        {"2008-02-29", "2026-02-28 08:00:00", 160, 59, "過重", "依兒童及青少年標準（女生 17.5 歲）"},
        {"2008-02-29", "2026-03-01 08:00:00", 160, 59, "正常範圍", "依成人標準"},
        // Under 2 no category.
        {"2024-06-10", "2026-06-09 08:00:00", 85, 12, "", "未滿 2 歲不以 BMI 判斷，請用兒童生長曲線評估"},
    };
    for (const auto &c : cases) {
        TKeptFacts kept;
        kept.TakenAt = c.takenAt;
        kept.HeightCm = c.height;
        kept.WeightKg = c.weight;
        const TVerdict verdict = JudgeKept({TSex::Female, date(c.birth)}, kept);
        EXPECT_EQ(verdict.Category, c.category) << c.birth << " " << c.takenAt;
        EXPECT_EQ(verdict.Standard, c.standard) << c.birth << " " << c.takenAt;
        EXPECT_TRUE(verdict.AgeFromBirthDate);
    }
}

// What the person's facts say outweighs what a result was kept with, and a
// result with neither is an adult's.
TEST(JudgeKept, ThePersonsFactsBeforeTheResultsOwn)
{
    TKeptFacts kept;
    kept.TakenAt = "2021-06-10 09:00:00";
    kept.HeightCm = 140;
    kept.WeightKg = 37; // 18.87
    kept.AgeYears = 8;
    kept.Sex = TSex::Male;

    // The age given when kept, without a birth date; months left empty count as none past the years.
    TVerdict verdict = JudgeKept({}, kept);
    EXPECT_FALSE(verdict.AgeFromBirthDate);
    ASSERT_TRUE(verdict.Age);
    EXPECT_EQ(verdict.Age->TotalMonths(), 96);
    EXPECT_EQ(verdict.Standard, "依兒童及青少年標準（男生 8 歲）");

    // A birth date and sex set later.
    verdict = JudgeKept({TSex::Female, date("2012-06-10")}, kept);
    EXPECT_EQ(verdict.Sex, TSex::Female);
    EXPECT_EQ(verdict.Age->TotalMonths(), 108);
    EXPECT_EQ(verdict.Standard, "依兒童及青少年標準（女生 9 歲）");

    // A birth date after the result's day says no age: the one given stands.
    verdict = JudgeKept({TSex::None, date("2022-01-01")}, kept);
    EXPECT_FALSE(verdict.AgeFromBirthDate);
    EXPECT_EQ(verdict.Age->Years, 8);

    // Nothing known: the adults' standard.
    kept.AgeYears.reset();
    kept.Sex = TSex::None;
    verdict = JudgeKept({}, kept);
    EXPECT_FALSE(verdict.Age);
    EXPECT_EQ(verdict.Standard, "依成人標準");
    EXPECT_EQ(verdict.Category, "正常範圍");

    // A child of no known sex has no category, and says why.
    verdict = JudgeKept({TSex::None, date("2012-06-10")}, kept);
    EXPECT_EQ(verdict.Category, "");
    EXPECT_EQ(verdict.Standard, "2 到 18 歲請選擇性別，以兒童及青少年標準判斷");
}

} // namespace

namespace {

// Every entry of a past result is read on its own, so that each mistake is
// named beside its entry at once.
TEST(ReadPastEntries, EachMistakeNamedBesideItsEntry)
{
    const TDate today = date("2026-12-16");
    const std::optional<TDate> birth = date("2012-06-10");
    const struct
    {
        const char *date, *height, *weight, *waist;
        const char *dateProblem, *heightProblem, *weightProblem, *waistProblem;
    } cases[] = {
        {"2021-06-10", "135", " 29 ", "", "", "", "", ""},
        {" 2021-06-10\t", "135", "29", "", "", "", "", ""}, // pasted with blanks around it
        {"2026-12-16", "272", "650", "250", "", "", "", ""},
        {"2026-12-17", "135", "29", "", "日期不能在今天之後", "", "", ""},
        {"2012-06-09", "135", "29", "", "日期不能在出生日期 2012-06-10 之前", "", "", ""},
        {"2021/06/10", "1.35", "", "29", "日期請寫成 年-月-日，例如 2026-03-15", "身高須為 50～272 的整數（公分）",
         "體重須為 2～650 的整數（公斤）", "腰圍須為 30～250 的整數（公分），或留空"},
        {"2021-06-10", "１３５", "651", "", "", "身高須為 50～272 的整數（公分）", "體重須為 2～650 的整數（公斤）", ""},
        {"2021-06-10", "13\u200B5", "29", "", "", "身高欄裡有看不見的零寬空格（U+200B），請刪除它", "", ""},
    };
    for (const auto &c : cases) {
        const TPastEntries entries = ReadPastEntries(c.date, c.height, c.weight, c.waist, today, birth);
        EXPECT_EQ(entries.DateProblem, c.dateProblem) << c.date;
        EXPECT_EQ(entries.HeightProblem, c.heightProblem) << c.height;
        EXPECT_EQ(entries.WeightProblem, c.weightProblem) << c.weight;
        EXPECT_EQ(entries.WaistProblem, c.waistProblem) << c.waist;
        EXPECT_EQ(entries.Valid(), !*c.dateProblem && !*c.heightProblem && !*c.weightProblem && !*c.waistProblem);
    }
    const TPastEntries read = ReadPastEntries("2021-06-10", "135", "29", "60", today, std::nullopt);
    EXPECT_EQ(read.Date, date("2021-06-10"));
    EXPECT_EQ(read.HeightCm, 135);
    EXPECT_EQ(read.WeightKg, 29);
    EXPECT_EQ(read.WaistCm, 60);
    EXPECT_TRUE(ReadPastEntries("1990-01-01", "170", "65", "", today, std::nullopt).Valid()) << "no birth date, no bound";
}

} // namespace
