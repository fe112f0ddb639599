#include "HistoryPicture.h"
#include "TrendPicture.h"

#include "PictureImage.h"

#include <gtest/gtest.h>

#include <climits>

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
