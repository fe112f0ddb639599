#include "TrendPicture.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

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

TRecord record(const char *takenAt, long long hundredths, const char *category)
{
    TRecord r;
    r.TakenAt = takenAt;
    r.Hundredths = hundredths;
    r.Category = category;
    return r;
}

TEST(TrendPicture, TheDescriptionTellsThePointsInTheOrderOfTime)
{
    EXPECT_EQ(DescribeTrend({}), "尚無紀錄");
    // Newest first, as the store reads them.
    const std::vector<TRecord> two{record("2026-02-01 08:00:00", 2595, "過重"),
                                   record("2026-01-01 08:00:00", 2249, "正常範圍")};
    EXPECT_EQ(DescribeTrend(two),
              "BMI 趨勢，共 2 筆：2026-01-01 BMI 22.49（正常範圍）；2026-02-01 BMI 25.95（過重）。最後一筆為最新。");

    // Many points are summed up: the first, the latest, the lowest, the highest and the last three.
    std::vector<TRecord> many;
    for (int month = 12; month >= 1; --month) {
        const String date = "2025-" + String(month < 10 ? "0" : "") + std::to_string(month) + "-01 08:00:00";
        many.push_back(record(date.c_str(), 2000 + month * 10, "正常範圍"));
    }
    many.push_back(record("2024-12-01 08:00:00", 1700, "體重過輕"));
    const String said = DescribeTrend(many);
    EXPECT_EQ(said.rfind("BMI 趨勢，共 13 筆：最早 2024-12-01 BMI 17.00（體重過輕），最新 2025-12-01 BMI 21.20（正常範圍），"
                         "最低 2024-12-01 BMI 17.00（體重過輕），最高 2025-12-01 BMI 21.20（正常範圍）。最近三筆：",
                         0),
              0u)
        << said;
    EXPECT_NE(said.find("2025-10-01 BMI 21.00（正常範圍）；2025-11-01 BMI 21.10（正常範圍）；2025-12-01"), String::npos)
        << said;
}

// Drawing a record whose dates and figures a damaged file gave: every
// point lands inside the picture and no arithmetic overflows (the
// sanitizers' build runs this). Each pair puts a damaged date or figure
// first, last or between readable ones.
TEST(TrendPicture, DamagedDatesAndFiguresAreDrawnInsideThePicture)
{
    const char *const dates[] = {"-2147483648-01-01 00:00:00", "2147483647-12-31 23:59:59", "9999-12-31 23:59:59",
                                 "0000-01-01 00:00:00", "garbage", ""};
    const long long figures[] = {LLONG_MIN, -1, 0, 2249, LLONG_MAX};
    QWidget widget;
    QImage image(400, 200, QImage::Format_ARGB32);
    for (const char *date : dates) {
        for (const long long figure : figures) {
            SCOPED_TRACE(String(date) + " " + std::to_string(figure));
            const std::vector<std::vector<TRecord>> records = {
                {record("2026-02-01 08:00:00", 2595, "過重"), record(date, figure, "正常範圍")},
                {record(date, figure, "正常範圍"), record("2026-01-01 08:00:00", 2249, "正常範圍")},
                {record("2026-03-01 08:00:00", 2595, "過重"), record(date, figure, "正常範圍"),
                 record("2026-01-01 08:00:00", 2249, "正常範圍")},
            };
            for (const std::vector<TRecord> &drawn : records) {
                image.fill(Qt::white);
                QPainter painter(&image);
                TCanvas canvas;
                canvas.Begin(painter, widget);
                DrawTrendPicture(canvas, image.width(), image.height(), AdultStandard(), drawn);
                canvas.End();
                EXPECT_FALSE(DescribeTrend(drawn).empty());
            }
        }
    }
}

} // namespace
