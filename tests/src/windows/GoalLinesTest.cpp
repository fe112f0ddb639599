#include "GoalLines.h"

#include "GoalFigures.h"
#include "HistoryReport.h"
#include "MeasureChart.h"

#include "KeptHistory.h"
#include "PictureImage.h"
#include "Pixels.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>

// Named, as the unity build puts this file beside the other pictures' tests.
namespace goal_lines_test {
namespace {

constexpr int kWidth = 530;
constexpr int kHeight = 200;

// Twelve weekly results of a man of 175 cm born in 1980, from 90 kg down by
// half a kilogram a week, with one heavy day at 93 kg in the sixth week.
TKeptHistory losing()
{
    TKeptHistory person{{TSex::Male, TDate{1980, 2, 1}}, {}};
    for (int week = 11; week >= 0; --week) {
        const TDate day = DateOfDayNumber(DayNumber(TDate{2026, 1, 5}) + week * 7);
        TRecord r = KeptResult((DateText(day) + " 07:30:00").c_str(), 175, 0);
        r.WeightTenths = week == 5 ? 930 : 900 - 5 * week;
        person.Records.push_back(r);
    }
    return person;
}

TEST(GoalLines, TimeIsLaidAcrossTheAxisAndHeldWithinIt)
{
    const TAxis axis{1000, 2000, 10, 110};
    const struct
    {
        long long seconds;
        int x;
    } cases[] = {{1000, 10}, {1500, 60}, {2000, 110}, {500, 10}, {2600, 110}, {1250, 35}};
    for (const auto &c : cases)
        EXPECT_EQ(TimeX(axis, c.seconds), c.x) << c.seconds;
}

// The trend's corners run left to right across the scale, one for each day,
// and at the trend's weight; the goal's line lies at its weight, or at the
// index it means for the latest height, and not at all outside the plot.
TEST(GoalLines, TheTrendAndTheGoalLieWhereTheirFiguresAre)
{
    const TKeptHistory man = losing();
    const TPlot plot{{40, 20, 500, 180}, 8000, 9500};
    const TAxis axis{TakenAtSeconds(man.Records.back().TakenAt), TakenAtSeconds(man.Records.front().TakenAt), 45,
                     495};
    const std::vector<TTrendPoint> trend = WeightTrend(WeighInsOf(man.Records));
    const std::vector<TPoint> points = TrendLinePoints(trend, plot, axis);
    ASSERT_EQ(points.size(), 12u);
    EXPECT_EQ(points.front().X, 46) << "noon of the first day, four and a half hours after its result";
    EXPECT_EQ(points.back().X, 495) << "noon of the latest day, held within the axis";
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) {
            EXPECT_GT(points[i].X, points[i - 1].X) << i;
        }
        EXPECT_EQ(points[i].Y, FigureY(plot, std::llround(trend[i].Tenths * 10))) << i;
    }
    EXPECT_LT(points[5].Y, points[4].Y) << "the heavy day lifts the trend";
    EXPECT_GT(points[5].Y, FigureY(plot, 9300)) << "but only partly";

    EXPECT_EQ(GoalWeightY(plot, TGoal{850, std::nullopt}), FigureY(plot, 8500));
    EXPECT_EQ(GoalWeightY(plot, TGoal{700, std::nullopt}), std::nullopt);
    const TPlot bmi{{40, 20, 500, 180}, 1500, 3000};
    EXPECT_EQ(GoalBmiY(bmi, TGoal{650, std::nullopt}, 1700), FigureY(bmi, 2249));
    EXPECT_EQ(GoalBmiY(bmi, TGoal{650, std::nullopt}, 0), std::nullopt);
}

// The weight chart is stretched to take in a goal above every point and
// the band, and draws the goal's line and the trend in their own colours;
// without a goal, neither the goal's colour nor a stretch.
TEST(GoalLines, TheWeightChartDrawsTheTrendAndTheGoal)
{
    const TKeptHistory man = losing();
    const TGoal goal{1050, std::nullopt};
    TMeasureLayout with, without;
    const auto draw = [&](const std::optional<TGoal> &g, TMeasureLayout &layout) {
        return PictureImage(kWidth, kHeight, 1, [&](TCanvas &canvas) {
            layout = MeasureLayout(canvas, kWidth, kHeight, man.Records, man.Verdicts(), THistoryMeasure::Weight,
                                   TSex::Male, g);
            DrawMeasurePicture(canvas, kWidth, kHeight, man.Records, man.Verdicts(), THistoryMeasure::Weight,
                               TSex::Male, g);
        });
    };
    const QHash<QRgb, int> withGoal = ColorCounts(draw(goal, with));
    const QHash<QRgb, int> withoutGoal = ColorCounts(draw(std::nullopt, without));
    EXPECT_GE(with.Chart.Plot.High, 10500) << "the plot reaches up to the goal";
    EXPECT_LT(without.Chart.Plot.High, 10500);
    EXPECT_GT(withGoal.value(RgbOf(kGoalColor).rgb()), 50);
    EXPECT_EQ(withoutGoal.value(RgbOf(kGoalColor).rgb()), 0);
    EXPECT_GT(withGoal.value(RgbOf(kTrendColor).rgb()), 50);
    EXPECT_GT(withoutGoal.value(RgbOf(kTrendColor).rgb()), 50) << "the trend needs no goal";

    // A child's weight chart has no trend: their weight is read by age.
    TKeptHistory boy = man;
    boy.Facts.BirthDate = TDate{2014, 2, 1};
    const QImage child = PictureImage(kWidth, kHeight, 1, [&](TCanvas &canvas) {
        DrawMeasurePicture(canvas, kWidth, kHeight, boy.Records, boy.Verdicts(), THistoryMeasure::Weight, TSex::Male,
                           goal);
    });
    EXPECT_EQ(ColorCounts(child).value(RgbOf(kTrendColor).rgb()), 0);
}

// The weight chart's words end in the trend, its pace and where it leads;
// the index's chart draws the goal as the latest height's index.
TEST(GoalLines, TheChartsSayAndShowTheGoal)
{
    const TKeptHistory man = losing();
    const String words = DescribeMeasurePicture(man.Records, man.Verdicts(), THistoryMeasure::Weight, TSex::Male,
                                                false, TGoal{800, std::nullopt});
    // The heavy day still lifts the trend four weeks before the latest, so
    // the recent pace is faster than the half a kilogram a week of the rest.
    EXPECT_NE(words.find("趨勢體重 85 公斤。近四週每週 −0.7 公斤。"), String::npos) << words;
    EXPECT_NE(words.find("目標 80 公斤（BMI 26.12）：照最近四週的速度，預計 2026-05-16 達到目標（還差 −5 公斤）。"),
              String::npos)
        << words;
    const String bmiWords = DescribeMeasurePicture(man.Records, man.Verdicts(), THistoryMeasure::Bmi, TSex::Male);
    EXPECT_EQ(bmiWords.find("近四週"), String::npos) << "the index's chart tells no pace";

    const auto bmiChart = [&](const std::optional<TGoal> &goal) {
        return ColorCounts(PictureImage(kWidth, kHeight, 1, [&](TCanvas &canvas) {
            DrawMeasurePicture(canvas, kWidth, kHeight, man.Records, man.Verdicts(), THistoryMeasure::Bmi, TSex::Male,
                               goal);
        }));
    };
    EXPECT_GT(bmiChart(TGoal{700, std::nullopt}).value(RgbOf(kGoalColor).rgb()), 50);
    EXPECT_EQ(bmiChart(std::nullopt).value(RgbOf(kGoalColor).rgb()), 0);
}

// The panel's lines: the trend, the changes the record is long enough for,
// the lowest and highest weigh-ins, the paces and the projection; a
// child's says why it has none.
TEST(GoalLines, TheFiguresPanelTellsTheChangesOverTime)
{
    const TKeptHistory man = losing();
    const std::vector<String> lines = FiguresPanelLines(man.Records, true, TGoal{800, TDate{2026, 6, 30}});
    const std::vector<String> starts = {"體重變化", "趨勢體重 ", "近 7 天 −", "近 30 天 −", "自第一筆 −",
                                        "最低 84.5 公斤（2026-03-23）", "最高 93 公斤（2026-02-09）", "近四週每週 −",
                                        "全程每週 −", "照最近四週的速度，預計 "};
    ASSERT_EQ(lines.size(), starts.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind(starts[i], 0), 0u) << lines[i];
    EXPECT_NE(lines.back().find("要在目標日期達到，需每週 −"), String::npos) << lines.back();
    EXPECT_EQ(FiguresPanelLines(man.Records, false, std::nullopt),
              (std::vector<String>{"兒童及青少年的體重請對照生長曲線，此處不列趨勢"}));
    EXPECT_TRUE(FiguresPanelLines({}, true, std::nullopt).empty());
}

// The weight chart with its trend and goal, the index's chart with the
// goal, and the printed report with the figures, to look at
// (BMI_PICTURES=folder, --gtest_also_run_disabled_tests).
TEST(GoalLines, DISABLED_WritesPicturesToLookAt)
{
    const char *folder = std::getenv("BMI_PICTURES");
    const QDir out(folder ? folder : QDir::tempPath());
    const TKeptHistory man = losing();
    const TGoal goal{800, TDate{2026, 6, 30}};
    for (const THistoryMeasure measure : {THistoryMeasure::Weight, THistoryMeasure::Bmi}) {
        const QImage image = PictureImage(kWidth, kHeight, 1.5, [&](TCanvas &canvas) {
            DrawMeasurePicture(canvas, kWidth, kHeight, man.Records, man.Verdicts(), measure, TSex::Male, goal);
        });
        EXPECT_TRUE(image.save(out.filePath(measure == THistoryMeasure::Weight ? "goal-weight.png" : "goal-bmi.png")));
    }
    const TReport report{"陳大文", man.Facts, man.Records, man.Verdicts(), TDate{2026, 3, 24}, goal};
    TPdfPage pdf("goal-report");
    DrawHistoryReport(pdf, report);
    pdf.Save(out.filePath("goal-report.pdf").toStdString());
}

} // namespace
} // namespace goal_lines_test
