#include "HistoryPicture.h"
#include "TrendPicture.h"

#include "PictureImage.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>

namespace {

TEST(TrendPicture, TimesKeepTheirDistances)
{
    EXPECT_EQ(TakenAtSeconds("1970-01-01 00:00:00"), 0);
    EXPECT_EQ(TakenAtSeconds("1970-01-02 00:00:01"), 86401);
    EXPECT_EQ(TakenAtSeconds("2024-03-01 00:00:00") - TakenAtSeconds("2024-02-28 00:00:00"), 2 * 86400)
        << "a leap year's 29 February lies between";
    EXPECT_EQ(TakenAtSeconds("2026-12-15 16:22:05") - TakenAtSeconds("2025-12-15 16:22:05"), 365 * 86400);
}

// The record is a file that anything may have changed: a date that cannot
// be read counts as 1970, without the arithmetic ever leaving its types
// (the sanitizers' build runs this).
TEST(TrendPicture, DatesThatCannotBeReadCountAs1970)
{
    const struct
    {
        const char *takenAt;
        long long seconds;
    } cases[] = {
        {"2026-12-15 16:22:05", 1797351725},
        {"2026-12-15", 1797292800},
        {"0000-01-01 00:00:00", -62167219200},
        {"9999-12-31 23:59:60", 253402300800},
        {"-2147483648-01-01 00:00:00", 0},
        {"2147483647-12-31 23:59:59", 0},
        {"99999999999999999999-01-01 00:00:00", 0},
        {"2026-13-01 00:00:00", 0},
        {"2026-00-10 00:00:00", 0},
        {"2026-12-32 00:00:00", 0},
        {"2026-12-15 24:00:00", 0},
        {"2026-12-15 16:60:00", 0},
        {"2026-1-5 8:00:00", 0},
        {"+026-12-15 16:22:05", 0},
        {"2026-12-15 16:22:0x", 0},
        {"", 0},
        {"x", 0},
        {"2026", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TakenAtSeconds(c.takenAt), c.seconds) << c.takenAt;
}

TRecord record(const char *takenAt, int weightTenths)
{
    TRecord r;
    r.TakenAt = takenAt;
    r.HeightTenths = 1700;
    r.WeightTenths = weightTenths;
    return r;
}

// The places of records (newest first) in the order of time.
std::vector<std::size_t> inTime(const std::vector<TRecord> &records)
{
    std::vector<std::size_t> drawn;
    for (std::size_t i = records.size(); i-- > 0;)
        drawn.push_back(i);
    return drawn;
}

// 23 weekly weigh-ins over five months fill the axis from end to end, each
// at its own time: the axis is in proportion to time and no point is moved
// along it, however close the dots.
TEST(TrendPicture, TheTimeAxisIsInProportionToTime)
{
    std::vector<TRecord> weekly;
    for (int week = 22; week >= 0; --week) {
        const long long seconds = TakenAtSeconds("2026-01-05 07:30:00") + week * 7 * 86400LL;
        char text[32];
        const std::time_t t = seconds;
        std::tm fields{};
        gmtime_r(&t, &fields);
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &fields);
        weekly.push_back(record(text, 800 - week));
    }
    const TRect box{40, 20, 640, 150};
    const std::vector<std::size_t> drawn = inTime(weekly);
    const TAxis axis = TimeAxis(weekly, drawn, box, 4);
    EXPECT_EQ(axis.Left, 45);
    EXPECT_EQ(axis.Right, 634);
    const std::vector<int> xs = TimeXs(weekly, drawn, axis);
    ASSERT_EQ(xs.size(), 23u);
    for (std::size_t k = 0; k < xs.size(); ++k)
        EXPECT_NEAR(xs[k], 45 + double(k) * (634 - 45) / 22, 0.5) << k;

    // Two results an hour apart lie at one x, not pushed apart; a single
    // result lies in the middle of four days.
    const std::vector<TRecord> oneDay = {record("2026-01-01 09:00:00", 740), record("2026-01-01 08:00:00", 740)};
    const TAxis short_ = TimeAxis(oneDay, inTime(oneDay), box, 4);
    EXPECT_EQ(short_.High - short_.Low, 4 * 86400);
    const std::vector<int> close = TimeXs(oneDay, inTime(oneDay), short_);
    EXPECT_NEAR(close[1] - close[0], (634 - 45) / 96.0, 1) << "an hour of four days";
    EXPECT_NEAR(close[0], (45 + 634) / 2, 4);
}

std::vector<String> markTexts(const char *from, const char *to, int pixels)
{
    std::vector<String> texts;
    for (const TTimeMark &mark : TimeMarks({TakenAtSeconds(from), TakenAtSeconds(to), 0, pixels}, 70))
        texts.push_back(mark.Text);
    return texts;
}

// Dates are marked at a round step, as close as their words allow.
TEST(TrendPicture, TheTimeAxisMarksRoundDates)
{
    const struct
    {
        const char *from, *to;
        std::vector<String> texts;
    } cases[] = {
        {"2026-01-08 12:00:00", "2026-01-12 12:00:00", {"2026-01-09", "2026-01-10", "2026-01-11", "2026-01-12"}},
        {"2025-01-01 00:00:00", "2025-06-01 00:00:00", {"2025-01", "2025-02", "2025-03", "2025-04", "2025-05", "2025-06"}},
        {"2016-03-01 00:00:00", "2026-03-01 00:00:00", {"2017", "2018", "2019", "2020", "2021", "2022", "2023", "2024", "2025", "2026"}},
        {"0000-01-01 00:00:00", "9999-12-31 23:59:59", {"0000", "1000", "2000", "3000", "4000", "5000", "6000", "7000", "8000", "9000"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(markTexts(c.from, c.to, 560), c.texts) << c.from << " " << c.to;
}

// Four dates at least are marked on the window's axis, whatever the span
// from four days to thirty years, and the words never meet.
TEST(TrendPicture, TheTimeAxisMarksFourDatesAtLeast)
{
    const long long start = TakenAtSeconds("2024-01-15 08:00:00");
    for (long long days = 4; days <= 30 * 366; days += days < 200 ? 1 : 7) {
        const TAxis axis{start, start + days * 86400, 0, 560};
        const std::vector<TTimeMark> marks = TimeMarks(axis, 70);
        EXPECT_GE(marks.size(), 4u) << days << " days";
        for (std::size_t k = 1; k < marks.size(); ++k)
            EXPECT_GE(AxisX(axis, marks[k].Seconds) - AxisX(axis, marks[k - 1].Seconds),
                      70 * int(marks[k].Text.size()) / 10 + 12)
                << days << " days, " << marks[k].Text;
    }
}

// Drawing a record whose dates, weights and ages a damaged file gave: every
// point lands inside the picture and no arithmetic overflows (the
// sanitizers' build runs this). Each set puts a damaged date or weight
// first, last or between readable ones; an age among them makes it the
// growth chart.
TEST(TrendPicture, DamagedDatesFiguresAndAgesAreDrawnInsideThePicture)
{
    const char *const dates[] = {"-2147483648-01-01 00:00:00", "2147483647-12-31 23:59:59", "9999-12-31 23:59:59",
                                 "0000-01-01 00:00:00", "garbage", ""};
    const int weights[] = {INT_MIN, -1, 0, 4, 5, 650, 64999, INT_MAX};
    const std::pair<std::optional<int>, std::optional<int>> ages[] = {
        {std::nullopt, std::nullopt}, {INT_MIN, 0}, {-1, 0}, {0, 0}, {9, 6}, {17, 11}, {18, 0}, {130, 11}, {131, 0},
        {INT_MAX, 0}, {9, INT_MAX}, {9, -1}, {9, 12}};
    // Without a sex, with one, and with a birth date from which a damaged
    // date makes any age.
    const TPersonFacts people[] = {{}, {TSex::Female, std::nullopt}, {TSex::Male, TDate{2010, 3, 15}}};
    for (const char *date : dates) {
        for (const int weight : weights) {
            for (const auto &[years, months] : ages) {
                SCOPED_TRACE(String(date) + " " + std::to_string(weight) + " " + std::to_string(years.value_or(-99))
                             + " " + std::to_string(months.value_or(-99)));
                TRecord damaged = record(date, weight);
                damaged.AgeYears = years;
                damaged.AgeMonths = months;
                const std::vector<std::vector<TRecord>> records = {
                    {record("2026-02-01 08:00:00", 750), damaged},
                    {damaged, record("2026-01-01 08:00:00", 650)},
                    {record("2026-03-01 08:00:00", 750), damaged, record("2026-01-01 08:00:00", 650)},
                };
                for (const std::vector<TRecord> &drawn : records) {
                    for (const TPersonFacts &person : people) {
                        const TSex sex = person.Sex;
                        const std::vector<TVerdict> verdicts = JudgeRecords(person, drawn);
                        PictureImage(400, 200, 1, [&](TCanvas &canvas) {
                            DrawHistoryPicture(canvas, 400, 200, drawn, verdicts, sex);
                        });
                        EXPECT_FALSE(DescribeHistoryPicture(drawn, verdicts, sex).empty());
                    }
                }
            }
        }
    }
}

} // namespace
