#include "HistoryPicture.h"

#include "Assessment.h"
#include "Words.h"
#include "GrowthChart.h"
#include "TrendPicture.h"

#include "KeptHistory.h"
#include "PictureImage.h"
#include "Pixels.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The history window's picture (res/History.dfm).
constexpr int kWidth = 668;
constexpr int kHeight = 200;

// Short for KeptResult, in which this file's many people are written.
TRecord kept(const char *takenAt, int heightCm, int weightKg, std::optional<int> years = std::nullopt,
             std::optional<int> months = std::nullopt)
{
    return KeptResult(takenAt, heightCm, weightKg, years, months);
}

using THistory = TKeptHistory;

// A girl born on 15 March 2010, measured at 9, 11, 13.5 and 14: 15.97 is
// healthy at 9 and would be underweight by the 14-year row; 16.20 is
// underweight at 14.
const THistory &girl()
{
    static const THistory person{{TSex::Female, TDate{2010, 3, 15}},
                                {kept("2024-03-20 10:00:00", 161, 42), kept("2023-09-20 10:00:00", 156, 46),
                                 kept("2021-04-01 10:00:00", 138, 36), kept("2019-03-20 09:00:00", 130, 27)}};
    return person;
}

// A boy born on 1 June 2005, measured from 16 to 19.
const THistory &grownBoy()
{
    static const THistory person{{TSex::Male, TDate{2005, 6, 1}},
                                {kept("2024-06-10 10:00:00", 153, 48), kept("2023-06-10 10:00:00", 162, 63),
                                 kept("2022-12-10 10:00:00", 162, 58), kept("2021-06-10 10:00:00", 169, 54)}};
    return person;
}

const THistory &adult()
{
    static const THistory person{{},
                                {kept("2026-01-01 08:00:00", 170, 74), kept("2025-06-01 08:00:00", 170, 75),
                                 kept("2025-01-01 08:00:00", 170, 65)}};
    return person;
}

// A child whose sex was never given, one result of no known age among them.
const THistory &childWithoutSex()
{
    static const THistory person{{},
                                {kept("2026-01-01 08:00:00", 170, 65), kept("2021-01-10 08:00:00", 128, 26, 8, 0),
                                 kept("2020-07-10 08:00:00", 125, 25, 7, 6)}};
    return person;
}

// An adult whose latest results lie close together at the right edge,
// around the latest: left of it, above and below that.
const THistory &crowdedAtTheEnd()
{
    static const THistory person{{},
                                 {kept("2026-01-10 08:00:00", 170, 65), kept("2026-01-09 08:00:00", 170, 65),
                                  kept("2026-01-08 08:00:00", 170, 70), kept("2026-01-07 08:00:00", 170, 61),
                                  kept("2025-01-01 08:00:00", 170, 65)}};
    return person;
}

// An adult whose latest results lie a week or so apart at the right edge
// of a year, around the latest: left of it, above and below that; close,
// but far enough apart for whole dots.
const THistory &closeAtTheEnd()
{
    static const THistory person{{},
                                 {kept("2026-01-10 08:00:00", 170, 65), kept("2025-12-31 08:00:00", 170, 65),
                                  kept("2025-12-21 08:00:00", 170, 70), kept("2025-12-11 08:00:00", 170, 61),
                                  kept("2025-01-01 08:00:00", 170, 65)}};
    return person;
}

// The girl with a second result on the day of her first.
const THistory &girlTwiceOnOneDay()
{
    static const THistory person = [] {
        THistory twice = girl();
        twice.Records.push_back(kept("2019-03-20 08:30:00", 130, 27));
        return twice;
    }();
    return person;
}

QImage drawn(const THistory &person, double scale = 1)
{
    return PictureImage(kWidth, kHeight, scale, [&](TCanvas &canvas) {
        DrawHistoryPicture(canvas, kWidth, kHeight, person.Records, person.Verdicts(), person.Facts.Sex);
    });
}

// The places of a person's growth chart, measured as the window's picture is.
TGrowthLayout growthLayout(const THistory &person)
{
    TGrowthLayout layout;
    PictureImage(kWidth, kHeight, 1, [&](TCanvas &canvas) {
        layout = GrowthLayout(canvas, kWidth, kHeight, person.Records, person.Verdicts(), person.Facts.Sex);
    });
    return layout;
}

TVerdict aged(std::optional<TAge> age)
{
    TVerdict verdict;
    verdict.Age = age;
    return verdict;
}

TEST(HistoryPicture, AnyResultUnder18MakesItAGrowthChart)
{
    const std::optional<TAge> none;
    const struct
    {
        std::vector<TVerdict> verdicts;
        THistoryChart chart;
    } cases[] = {
        {{}, THistoryChart::Empty},
        {{aged(TAge{30, 0})}, THistoryChart::OverTime},
        {{aged(none), aged(none)}, THistoryChart::OverTime},
        {{aged(none), aged(TAge{18, 0})}, THistoryChart::OverTime},
        {{aged(TAge{30, 0}), aged(TAge{17, 11})}, THistoryChart::ByAge},
        {{aged(TAge{0, 5})}, THistoryChart::ByAge},
        {{aged(none), aged(TAge{9, 0})}, THistoryChart::ByAge},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChooseHistoryChart(c.verdicts), c.chart) << c.verdicts.size();
}

TEST(HistoryPicture, TheWordsTellEachPointsAgeAndCategoryAndWhichChart)
{
    EXPECT_EQ(DescribeHistoryPicture({}, {}, TSex::None), "尚無紀錄");
    EXPECT_EQ(DescribeHistoryPicture(girl().Records, girl().Verdicts(), TSex::Female),
              "BMI 趨勢（依年齡的生長曲線，女生），共 4 筆：2019-03-20，9 歲 0 個月，BMI 15.97（正常範圍），第 47 百分位；"
              "2021-04-01，11 歲 0 個月，BMI 18.90（正常範圍），第 75 百分位；"
              "2023-09-20，13 歲 6 個月，BMI 18.90（正常範圍），第 45 百分位；"
              "2024-03-20，14 歲 0 個月，BMI 16.20（體重過輕），第 6 百分位。最後一筆為最新。"
              "曲線為 WHO 的第 3、15、50、85、97 百分位。");
    EXPECT_EQ(DescribeHistoryPicture(adult().Records, adult().Verdicts(), TSex::None, true),
              "BMI 趨勢（依日期），最近 3 筆：2025-01-01，BMI 22.49（正常範圍）；2025-06-01，BMI 25.95（過重）；"
              "2026-01-01，BMI 25.60（過重）。最後一筆為最新。");
    EXPECT_EQ(DescribeHistoryPicture(childWithoutSex().Records, childWithoutSex().Verdicts(), TSex::None),
              "BMI 趨勢（依年齡的生長曲線），共 3 筆：2020-07-10，7 歲 6 個月，BMI 16.00（無分類）；"
              "2021-01-10，8 歲 0 個月，BMI 15.86（無分類）；2026-01-01，年齡不明，未畫出，BMI 22.49（正常範圍）。"
              "最後一筆為最新。請在上方設定性別，以畫出兒童及青少年的生長曲線。"
              "另有 1 筆不知當時的年齡，無法畫在年齡軸上。");
    const std::vector<TRecord> baby{kept("2025-06-01 08:00:00", 75, 10, 1, 0)};
    EXPECT_EQ(DescribeHistoryPicture(baby, JudgeRecords({TSex::Male, std::nullopt}, baby), TSex::Male),
              "BMI 趨勢（依年齡的生長曲線，男生），共 1 筆：2025-06-01，1 歲 0 個月，BMI 17.77（無分類）。"
              "最後一筆為最新。曲線為 WHO 的第 3、15、50、85、97 百分位。未滿 2 歲的結果不以 BMI 分類。")
        << "an age given without a birth date is too coarse for a percentile";

    // Many points are summed up, each still with its age.
    std::vector<TRecord> many;
    for (int month = 12; month >= 1; --month) {
        const String date = "2025-" + String(month < 10 ? "0" : "") + std::to_string(month) + "-20 08:00:00";
        many.push_back(kept(date.c_str(), 130, 27 + month % 3));
    }
    many.push_back(kept("2024-12-20 08:00:00", 130, 24));
    const TPersonFacts born2016{TSex::Female, TDate{2016, 1, 1}};
    const String said = DescribeHistoryPicture(many, JudgeRecords(born2016, many), TSex::Female);
    EXPECT_EQ(said.rfind("BMI 趨勢（依年齡的生長曲線，女生），共 13 筆：最早 2024-12-20，8 歲 11 個月，BMI 14.20（正常範圍），第 12 百分位，"
                         "最新 2025-12-20，9 歲 11 個月，BMI 15.97（正常範圍），第 37 百分位，"
                         "最低 2024-12-20，8 歲 11 個月，BMI 14.20（正常範圍），第 12 百分位，"
                         "最高 2025-02-20，9 歲 1 個月，BMI 17.15（正常範圍），第 68 百分位。最近三筆：",
                         0),
              0u)
        << said;
}

// The fault this chart mends: a girl's result at 9 is drawn on the bands
// of her 9-year row, in its own category's colour, where the picture of one
// standard drew it on the 14-year bands that make it underweight.
TEST(HistoryPicture, EachPointIsDrawnOnTheBandsOfItsOwnAge)
{
    const TGrowthLayout layout = growthLayout(girl());
    ASSERT_EQ(layout.Chart.Points.size(), 4u);
    const QImage image = drawn(girl());
    const TPlot &plot = layout.Chart.Plot;
    const TChartPoint nine = layout.Chart.Points.front();
    const TChartPoint fourteen = layout.Chart.Points.back();
    const TColor healthy = CategoryColor(ChildStandard(TSex::Female, 18).Categories[1]);
    const TColor under = CategoryColor(ChildStandard(TSex::Female, 28).Categories[0]);
    EXPECT_EQ(PixelAt(image, nine.At.X, nine.At.Y), RgbOf(healthy).rgb()) << "15.97 at 9 is 正常";
    EXPECT_EQ(PixelAt(image, fourteen.At.X, fourteen.At.Y), RgbOf(under).rgb()) << "16.20 at 14 is 體重過輕";
    // 14.50 lies in the healthy band at 9 and the underweight one at 14.
    EXPECT_EQ(PixelAt(image, nine.At.X, FigureY(plot, 1450)), RgbOf(Tint(healthy)).rgb());
    EXPECT_EQ(PixelAt(image, fourteen.At.X, FigureY(plot, 1450)), RgbOf(Tint(under)).rgb());
}

// Across 18 the bands turn from the children's last row to the adults':
// 26.50 is 肥胖 at 17.5 and 過重 from 18.
TEST(HistoryPicture, TheBandsTurnAdultAt18)
{
    const TGrowthLayout layout = growthLayout(grownBoy());
    const QImage image = drawn(grownBoy());
    const TRect &box = layout.Chart.Plot.Box;
    const int y = FigureY(layout.Chart.Plot, 2650);
    const int switchX = AgeX(layout.Span, box, 18 * 12);
    EXPECT_EQ(PixelAt(image, switchX - 2, y), RgbOf(Tint(CategoryColor(ChildStandard(TSex::Male, 35).Categories[3]))).rgb());
    EXPECT_EQ(PixelAt(image, switchX + 2, y), RgbOf(Tint(CategoryColor(AdultStandard().Categories[2]))).rgb());
}

// Every point lies at its own time or age, never moved along the axis;
// where points crowd (results of one day, four days running at the end of
// a year), their dots are drawn smaller or left to the line, so that no
// two dots at different places run together.
TEST(HistoryPicture, PointsLieAtTheirOwnTimeAndTheirDotsNeverRunTogether)
{
    const THistory adultTwice = [] {
        THistory person = adult();
        person.Records.insert(person.Records.begin(), kept("2026-01-01 09:00:00", 170, 74));
        return person;
    }();
    for (const THistory *person : {&girlTwiceOnOneDay(), &adultTwice, &crowdedAtTheEnd()}) {
        const bool byAge = person == &girlTwiceOnOneDay();
        TChartLayout layout;
        const QImage image = PictureImage(kWidth, kHeight, 1, [&](TCanvas &canvas) {
            layout = byAge ? GrowthLayout(canvas, kWidth, kHeight, person->Records, person->Verdicts(),
                                          person->Facts.Sex)
                                 .Chart
                           : TrendLayout(canvas, kWidth, kHeight, person->Records, person->Verdicts());
            DrawHistoryPicture(canvas, kWidth, kHeight, person->Records, person->Verdicts(), person->Facts.Sex);
        });
        const std::vector<TVerdict> verdicts = person->Verdicts();
        ASSERT_EQ(layout.Points.size(), person->Records.size());
        for (std::size_t k = 0; k < layout.Points.size(); ++k) {
            const std::size_t i = layout.Drawn[k];
            const long long at = byAge ? verdicts[i].Age->TotalMonths() : TakenAtSeconds(person->Records[i].TakenAt);
            const TChartPoint &point = layout.Points[k];
            const int x = byAge ? PointX({int(layout.Across.Low), int(layout.Across.High)}, layout.Plot.Box,
                                         *verdicts[i].Age, verdicts[i].AgeDays)
                                : AxisX(layout.Across, at);
            EXPECT_EQ(point.At.X, x) << person->Records[i].TakenAt;
            if (point.Radius > 0) {
                EXPECT_EQ(PixelAt(image, point.At.X, point.At.Y), RgbOf(point.Color).rgb());
            }
            for (std::size_t j = k + 1; j < layout.Points.size(); ++j) {
                const TChartPoint &other = layout.Points[j];
                const int dx = point.At.X - other.At.X, dy = point.At.Y - other.At.Y;
                if ((dx || dy) && point.Radius && other.Radius) {
                    const int apart = point.Radius + other.Radius + 3;
                    EXPECT_GE(dx * dx + dy * dy, apart * apart) << k << " and " << j;
                }
            }
        }
    }
    // Four results a day apart at the end of a year lie closer than the
    // smallest dot where their figures are alike: the line alone joins them.
    TChartLayout crowded;
    PictureImage(kWidth, kHeight, 1, [&](TCanvas &canvas) {
        crowded = TrendLayout(canvas, kWidth, kHeight, crowdedAtTheEnd().Records, crowdedAtTheEnd().Verdicts());
    });
    EXPECT_GT(crowded.Points.front().Radius, 0);
    EXPECT_EQ(crowded.Points[3].Radius, 0) << "a day before the latest, of the same figure";
}

// The latest figure is written where it covers no point: with results
// close around the latest at the right edge, every dot still shows its
// colour at its centre.
TEST(HistoryPicture, TheLatestFigureCoversNoPoint)
{
    const THistory &close = closeAtTheEnd();
    for (const double scale : {1.0, 1.5}) {
        TChartLayout layout;
        const QImage image = PictureImage(kWidth, kHeight, scale, [&](TCanvas &canvas) {
            layout = TrendLayout(canvas, kWidth, kHeight, close.Records, close.Verdicts());
            DrawHistoryPicture(canvas, kWidth, kHeight, close.Records, close.Verdicts(), TSex::None);
        });
        ASSERT_EQ(layout.Points.size(), 5u);
        for (const TChartPoint &point : layout.Points) {
            EXPECT_GT(point.Radius, 0);
            EXPECT_EQ(PixelAt(image, point.At.X, point.At.Y), RgbOf(point.Color).rgb())
                << point.At.X << "," << point.At.Y << " at " << scale;
        }
    }
}

// Without a sex the children's bands cannot be drawn: the points are grey
// on the bare paper, and the chart asks for the sex.
TEST(HistoryPicture, WithoutASexTheChartAsksForIt)
{
    const TGrowthLayout layout = growthLayout(childWithoutSex());
    EXPECT_EQ(layout.Notes, (std::vector<String>{"請在上方設定性別，以畫出兒童及青少年的生長曲線",
                                                 "另有 1 筆不知當時的年齡，無法畫在年齡軸上"}));
    EXPECT_TRUE(layout.Columns.empty());
    ASSERT_EQ(layout.Chart.Points.size(), 2u) << "the result of no known age is left off";
    for (const TChartPoint &point : layout.Chart.Points)
        EXPECT_EQ(point.Color, kNoCategoryGrey);
    const QImage image = drawn(childWithoutSex());
    const QHash<QRgb, int> colours = ColorCounts(image);
    for (const TCategory category : ChildStandard(TSex::Female, 15).Categories)
        EXPECT_EQ(colours.value(RgbOf(Tint(CategoryColor(category))).rgb()), 0) << CategoryName(category);
}

// A person with no sex set whose results were kept with one (as the first
// version of the record kept the sex chosen with each result) is drawn for
// that sex, so that each point reads its category; results that disagree
// on the sex are drawn for none. The person's own sex comes first.
TEST(HistoryPicture, ResultsKeptWithASexAreDrawnForItWhileThePersonHasNone)
{
    THistory daughter{{}, {kept("2023-06-10 08:30:00", 145, 38, 11, 0), kept("2021-06-10 08:30:00", 131, 27, 9, 0)}};
    for (TRecord &r : daughter.Records)
        r.Sex = TSex::Female;
    const std::vector<TVerdict> verdicts = daughter.Verdicts();
    EXPECT_EQ(ChartSex(daughter.Facts, verdicts), TSex::Female);
    const String words = DescribeHistoryPicture(daughter.Records, verdicts, ChartSex(daughter.Facts, verdicts));
    EXPECT_EQ(words.find("無分類"), String::npos) << words;
    EXPECT_NE(words.find("（正常範圍）"), String::npos) << words;

    EXPECT_EQ(ChartSex({TSex::Male, std::nullopt}, verdicts), TSex::Male);
    THistory mixed = daughter;
    mixed.Records.back().Sex = TSex::Male;
    EXPECT_EQ(ChartSex(mixed.Facts, mixed.Verdicts()), TSex::None);
    mixed.Records.back().Sex = TSex::None;
    EXPECT_EQ(ChartSex(mixed.Facts, mixed.Verdicts()), TSex::Female) << "a result without a sex says nothing";
}

// An empty chart says so in the middle of its paper.
TEST(HistoryPicture, AnEmptyChartSaysSo)
{
    const QImage image = drawn(THistory{});
    int inked = 0;
    for (int y = kHeight / 2 - 10; y < kHeight / 2 + 10; ++y)
        for (int x = kWidth / 2 - 40; x < kWidth / 2 + 40; ++x)
            inked += qGray(PixelAt(image, x, y)) < 128;
    EXPECT_GT(inked, 30) << "no 尚無紀錄 in the middle";
    EXPECT_EQ(PixelAt(image, kWidth / 2, 30), RgbOf(kChartPaper).rgb());
}

// Not a test: writes the pictures of the persons above into
// $BMI_PICTURES (else the temporary folder), at the window's size and at
// 1.5 times it, to be looked at. Run it with --gtest_also_run_disabled_tests.
TEST(HistoryPicture, DISABLED_WritesPicturesToLookAt)
{
    const char *folder = std::getenv("BMI_PICTURES");
    const QDir out(folder ? folder : QDir::tempPath());
    THistory boy{{TSex::Male, TDate{2014, 8, 1}},
                {kept("2025-09-01 08:00:00", 137, 36), kept("2024-09-01 08:00:00", 130, 30),
                 kept("2023-02-01 08:00:00", 122, 24), kept("2022-08-01 08:00:00", 120, 22)}};
    const std::pair<const char *, THistory> scenes[] = {
        {"girl", girl()},       {"boy", boy},         {"crossed-18", grownBoy()}, {"adult", adult()},
        {"no-sex", childWithoutSex()}, {"empty", THistory{}}, {"one-day", girlTwiceOnOneDay()},
        {"crowded", crowdedAtTheEnd()}, {"close", closeAtTheEnd()},
    };
    for (const auto &[name, person] : scenes)
        for (const double scale : {1.0, 1.5})
            EXPECT_TRUE(drawn(person, scale).save(out.filePath(QString("history-%1-%2.png").arg(name).arg(scale))));
}

} // namespace
