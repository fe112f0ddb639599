#include "MeasureChart.h"

#include "Assessment.h"

#include "KeptHistory.h"
#include "PictureImage.h"
#include "Pixels.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>

// Named, as the unity build puts this file beside the other pictures' tests,
// whose helpers have the same names.
namespace measure_chart_test {
namespace {

// The history window's picture (res/History.dfm) and a wider one.
constexpr int kWidth = 668;
constexpr int kHeight = 200;

// A result with its waist, if any.
TRecord kept(const char *takenAt, int heightCm, int weightKg, std::optional<int> waistCm = std::nullopt)
{
    TRecord r = KeptResult(takenAt, heightCm, weightKg);
    if (waistCm)
        r.WaistTenths = *waistCm * 10;
    return r;
}

using THistory = TKeptHistory;

// A woman born in 1985 who grew from 168 to 170 cm: the band is for 170
// (54～69 kg, where 168 would give 53～67). Two of her waists reach 80, one
// result has none.
const THistory &woman()
{
    static const THistory person{{TSex::Female, TDate{1985, 5, 1}},
                                 {kept("2026-01-10 08:00:00", 170, 72, 83), kept("2025-09-01 08:00:00", 170, 70, 80),
                                  kept("2025-05-01 08:00:00", 170, 66), kept("2025-01-01 08:00:00", 169, 63, 76),
                                  kept("2024-06-01 08:00:00", 168, 60, 72)}};
    return person;
}

// A girl born in 2014, measured from 9 to 11.
const THistory &girl()
{
    static const THistory person{{TSex::Female, TDate{2014, 3, 1}},
                                 {kept("2025-09-01 08:00:00", 146, 38, 60), kept("2024-09-01 08:00:00", 140, 34),
                                  kept("2023-09-01 08:00:00", 133, 29)}};
    return person;
}

TMeasureLayout layoutOf(const THistory &person, THistoryMeasure measure)
{
    TMeasureLayout layout;
    PictureImage(kWidth, kHeight, 1, [&](TCanvas &canvas) {
        layout = MeasureLayout(canvas, kWidth, kHeight, person.Records, person.Verdicts(), measure, person.Facts.Sex);
    });
    return layout;
}

QImage drawn(const THistory &person, THistoryMeasure measure, int width = kWidth, double scale = 1)
{
    return PictureImage(width, kHeight, scale, [&](TCanvas &canvas) {
        DrawMeasurePicture(canvas, width, kHeight, person.Records, person.Verdicts(), measure, person.Facts.Sex);
    });
}

TColor healthyGreen()
{
    return CategoryColor(AdultStandard().Categories[1]);
}

// The band is the healthy weight of the latest height, and only an
// adult's: the latest result's age decides, not the earlier ones.
TEST(MeasureChart, TheHealthyBandIsForTheLatestHeightOfAnAdult)
{
    const THistory grownUp{{TSex::Male, TDate{2007, 1, 1}},
                           {kept("2025-02-01 08:00:00", 175, 70), kept("2024-06-01 08:00:00", 170, 65)}};
    const THistory stillChild{{TSex::Male, TDate{2007, 6, 1}},
                              {kept("2025-05-31 08:00:00", 175, 70), kept("2024-06-01 08:00:00", 170, 65)}};
    const THistory noAge{{}, {kept("2025-02-01 08:00:00", 160, 50)}};
    const THistory damaged{{}, {kept("2025-02-01 08:00:00", 20, 50)}};
    const struct
    {
        const char *who;
        const THistory &person;
        std::optional<THealthyWeight> band;
    } cases[] = {
        {"woman, 168 then 170", woman(), THealthyWeight{1700, 535, 693}},
        {"18 on the latest day", grownUp, THealthyWeight{1750, 567, 734}},
        {"a day short of 18", stillChild, std::nullopt},
        {"girl", girl(), std::nullopt},
        {"no age known", noAge, THealthyWeight{1600, 474, 614}},
        {"a height no one has", damaged, std::nullopt},
        {"no results", THistory{}, std::nullopt},
    };
    for (const auto &c : cases) {
        const auto band = HealthyWeightBand(c.person.Records, c.person.Verdicts());
        ASSERT_EQ(band.has_value(), c.band.has_value()) << c.who;
        if (band) {
            EXPECT_EQ(band->HeightTenths, c.band->HeightTenths) << c.who;
            EXPECT_EQ(band->LowestTenths, c.band->LowestTenths) << c.who;
            EXPECT_EQ(band->HighestTenths, c.band->HighestTenths) << c.who;
        }
    }
}

TEST(MeasureChart, TheWaistChartDrawsOnlyResultsWithAWaistAgainstTheLineOfTheSex)
{
    EXPECT_EQ(ResultsWithWaist(woman().Records), (std::vector<std::size_t>{0, 1, 3, 4}));
    EXPECT_TRUE(ResultsWithWaist({kept("2025-01-01 08:00:00", 170, 60)}).empty());
    const std::vector<TVerdict> adult = woman().Verdicts();
    EXPECT_EQ(WaistThreshold(adult, TSex::Female), 800);
    EXPECT_EQ(WaistThreshold(adult, TSex::Male), 900);
    EXPECT_EQ(WaistThreshold(adult, TSex::None), 0);
    EXPECT_EQ(WaistThreshold(girl().Verdicts(), TSex::Female), 0);

    // The points drawn are those four, in the order of time.
    const TMeasureLayout layout = layoutOf(woman(), THistoryMeasure::Waist);
    EXPECT_EQ(layout.Chart.Drawn, (std::vector<std::size_t>{4, 3, 1, 0}));
    EXPECT_EQ(layout.Notes, (std::vector<String>{"腹部肥胖 ≧ 80 公分", "另有 1 筆沒有腰圍，未畫出"}));
}

// The green band lies over the healthy weights of an adult's chart, and is
// nowhere on a child's.
TEST(MeasureChart, TheHealthyBandIsGreenForAnAdultAndAbsentForAChild)
{
    const TMeasureLayout layout = layoutOf(woman(), THistoryMeasure::Weight);
    ASSERT_TRUE(layout.Band);
    const TPlot &plot = layout.Chart.Plot;
    const QImage image = drawn(woman(), THistoryMeasure::Weight);
    const int x = (plot.Box.Left + plot.Box.Right) / 2 + 3;
    EXPECT_EQ(PixelAt(image, x, FigureY(plot, 6150)), RgbOf(Tint(healthyGreen())).rgb()) << "inside the band";
    EXPECT_EQ(PixelAt(image, x, FigureY(plot, 6930)), RgbOf(healthyGreen()).rgb()) << "its top edge at 69.3";
    EXPECT_EQ(PixelAt(image, x, FigureY(plot, 7050)), RgbOf(kChartPaper).rgb()) << "70 kg is above it";
    EXPECT_EQ(PixelAt(image, x, FigureY(plot, 5250)), RgbOf(kChartPaper).rgb()) << "52.5 kg is below it";

    const QImage child = drawn(girl(), THistoryMeasure::Weight);
    EXPECT_EQ(ColorCounts(child).value(RgbOf(Tint(healthyGreen())).rgb()), 0);
    EXPECT_EQ(layoutOf(girl(), THistoryMeasure::Weight).Notes,
              (std::vector<String>{"兒童的健康體重隨年齡而變，此處不畫健康體重範圍"}));
}

// The line lies at 80 cm for a woman, and the waists at or above it are in
// the obese colour, those under it green.
TEST(MeasureChart, TheWaistLineLiesAtTheThresholdAndColoursThePoints)
{
    const TMeasureLayout layout = layoutOf(woman(), THistoryMeasure::Waist);
    ASSERT_EQ(layout.ThresholdTenths, 800);
    const TPlot &plot = layout.Chart.Plot;
    const QImage image = drawn(woman(), THistoryMeasure::Waist);
    const TColor obese = CategoryColor(AdultStandard().Categories[3]);
    const int x = plot.Box.Left + 4;
    const int y = FigureY(plot, 8000);
    EXPECT_EQ(PixelAt(image, x, y), RgbOf(obese).rgb());
    EXPECT_EQ(PixelAt(image, x, y - 2), RgbOf(kChartPaper).rgb());
    EXPECT_EQ(PixelAt(image, x, y + 2), RgbOf(kChartPaper).rgb());
    ASSERT_EQ(layout.Chart.Points.size(), 4u);
    const TColor expected[] = {healthyGreen(), healthyGreen(), obese, obese}; // 72, 76, 80, 83
    for (std::size_t k = 0; k < 4; ++k) {
        const TPoint at = layout.Chart.Points[k].At;
        EXPECT_EQ(PixelAt(image, at.X, at.Y), RgbOf(expected[k]).rgb()) << k;
    }
    // Without a sex there is no line, and every point is grey.
    THistory noSex = woman();
    noSex.Facts.Sex = TSex::None;
    const TMeasureLayout grey = layoutOf(noSex, THistoryMeasure::Waist);
    EXPECT_EQ(grey.ThresholdTenths, 0);
    for (const TChartPoint &point : grey.Chart.Points)
        EXPECT_EQ(point.Color, kNoCategoryGrey);
    EXPECT_EQ(ColorCounts(drawn(noSex, THistoryMeasure::Waist)).value(RgbOf(obese).rgb()), 0);
}

TEST(MeasureChart, TheWordsTellTheMeasureEachPointAndTheBandOrLine)
{
    const auto said = [](const THistory &p, THistoryMeasure m, bool latestOnly = false) {
        return DescribeMeasurePicture(p.Records, p.Verdicts(), m, p.Facts.Sex, latestOnly);
    };
    EXPECT_EQ(said(woman(), THistoryMeasure::Weight),
              "體重趨勢（依日期），共 5 筆：2024-06-01，39 歲 1 個月，60 公斤；2025-01-01，39 歲 8 個月，63 公斤；"
              "2025-05-01，40 歲 0 個月，66 公斤；2025-09-01，40 歲 4 個月，70 公斤；2026-01-10，40 歲 8 個月，72 公斤。"
              "最後一筆為最新。健康體重 53.5～69.3 公斤（身高 170 公分）。"
              // The last result is four months after the one before, the
              // first at least four weeks back: the pace is over those months.
              "趨勢體重 72 公斤。近四週每週 +0.1 公斤。");
    EXPECT_EQ(said(woman(), THistoryMeasure::Waist, true),
              "腰圍趨勢（依日期），最近 4 筆：2024-06-01，39 歲 1 個月，72 公分（未達腹部肥胖）；"
              "2025-01-01，39 歲 8 個月，76 公分（未達腹部肥胖）；2025-09-01，40 歲 4 個月，80 公分（腹部肥胖）；"
              "2026-01-10，40 歲 8 個月，83 公分（腹部肥胖）。最後一筆為最新。腹部肥胖 ≧ 80 公分。"
              "另有 1 筆沒有腰圍，未畫出。");
    // A child's weight is by age, on the WHO's curves, which end at 10.
    EXPECT_EQ(said(girl(), THistoryMeasure::Weight),
              "體重（依年齡的生長曲線，女生），共 3 筆：2023-09-01，9 歲 6 個月，體重 29 公斤，第 42 百分位；"
              "2024-09-01，10 歲 6 個月，體重 34 公斤；2025-09-01，11 歲 6 個月，體重 38 公斤。最後一筆為最新。"
              "WHO 的體重百分位曲線只到 10 歲。曲線為 WHO 的第 3、15、50、85、97 百分位。");
    EXPECT_EQ(said(girl(), THistoryMeasure::Waist),
              "腰圍趨勢（依日期），共 1 筆：2025-09-01，11 歲 6 個月，60 公分。最後一筆為最新。"
              "兒童及青少年的腰圍在此沒有判斷標準。另有 2 筆沒有腰圍，未畫出。");
    const THistory noWaist{{}, {kept("2025-01-01 08:00:00", 170, 60)}};
    EXPECT_EQ(said(noWaist, THistoryMeasure::Waist), "尚無腰圍紀錄");
    EXPECT_EQ(said(noWaist, THistoryMeasure::Bmi), DescribeHistoryPicture(noWaist.Records, noWaist.Verdicts(),
                                                                          TSex::None));
    EXPECT_EQ(said(THistory{}, THistoryMeasure::Weight), "尚無紀錄");

    // Many points are summed up by the index's rule, the lowest and the
    // highest by the measure's own figure.
    THistory many{{}, {}};
    for (int month = 12; month >= 1; --month) {
        const String date = "2025-" + String(month < 10 ? "0" : "") + std::to_string(month) + "-01 08:00:00";
        many.Records.push_back(kept(date.c_str(), 170, 70 + month % 5, 95 - month));
    }
    many.Records.push_back(kept("2024-12-01 08:00:00", 170, 90, 99));
    EXPECT_EQ(said(many, THistoryMeasure::Weight).rfind("體重趨勢（依日期），共 13 筆：最早 2024-12-01，90 公斤，"
                                                        "最新 2025-12-01，72 公斤，最低 2025-05-01，70 公斤，"
                                                        "最高 2024-12-01，90 公斤。最近三筆：",
                                                        0),
              0u)
        << said(many, THistoryMeasure::Weight);
}

// Without a waist kept, the waist chart says so where the points would be.
TEST(MeasureChart, AWaistChartWithoutWaistsSaysSo)
{
    const THistory noWaist{{}, {kept("2025-01-01 08:00:00", 170, 60)}};
    const QImage image = drawn(noWaist, THistoryMeasure::Waist);
    int inked = 0;
    for (int y = kHeight / 2 - 10; y < kHeight / 2 + 10; ++y)
        for (int x = kWidth / 2 - 50; x < kWidth / 2 + 50; ++x)
            inked += qGray(PixelAt(image, x, y)) < 128;
    EXPECT_GT(inked, 30) << "no 尚無腰圍紀錄 in the middle";
}

// Not a test: writes the weight and waist pictures into $BMI_PICTURES
// (else the temporary folder), 720 by 200 at 1 and 1.5 times, to be looked
// at. Run it with --gtest_also_run_disabled_tests.
TEST(MeasureChart, DISABLED_WritesPicturesToLookAt)
{
    const char *folder = std::getenv("BMI_PICTURES");
    const QDir out(folder ? folder : QDir::tempPath());
    const struct
    {
        const char *name;
        const THistory &person;
        THistoryMeasure measure;
    } scenes[] = {
        {"adult-weight", woman(), THistoryMeasure::Weight},
        {"adult-waist", woman(), THistoryMeasure::Waist},
        {"child-weight", girl(), THistoryMeasure::Weight},
        {"child-waist", girl(), THistoryMeasure::Waist},
    };
    for (const auto &scene : scenes)
        for (const double scale : {1.0, 1.5})
            EXPECT_TRUE(drawn(scene.person, scene.measure, 720, scale)
                            .save(out.filePath(QString("measure-%1-%2.png").arg(scene.name).arg(scale))));
}

} // namespace
} // namespace measure_chart_test
