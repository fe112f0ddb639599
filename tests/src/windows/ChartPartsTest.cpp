#include "ChartParts.h"

#include <gtest/gtest.h>

namespace {

// Points wanted at one place (results of one day) are spread around it,
// the earlier first; points far enough apart stay where they are; the
// line's ends hold them; a line too short lays them evenly.
TEST(ChartParts, PointsTooCloseAreSpreadApartInTheOrderOfTime)
{
    const struct
    {
        std::vector<int> wanted;
        int low, high;
        std::vector<int> places;
    } cases[] = {
        {{}, 0, 100, {}},
        {{50}, 0, 100, {50}},
        {{10, 50}, 0, 100, {10, 50}},
        {{50, 50}, 0, 100, {46, 54}},
        {{50, 50, 50}, 0, 100, {42, 50, 58}},
        {{50, 52}, 0, 100, {47, 55}},
        {{40, 47, 54}, 0, 100, {39, 47, 55}},
        {{0, 0}, 0, 100, {0, 8}},
        {{100, 100}, 0, 100, {92, 100}},
        {{60, 40, 40}, 0, 100, {60, 36, 44}},
        {{10, 10, 10, 10, 10}, 0, 20, {0, 5, 10, 15, 20}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SpreadApart(c.wanted, 8, c.low, c.high), c.places) << ::testing::PrintToString(c.wanted);
}

// The latest figure goes right of its point, else where it covers no point
// and stays inside the plot.
TEST(ChartParts, TheLatestFigureIsPlacedWhereNoPointIs)
{
    const TRect bounds{0, 0, 200, 100};
    const struct
    {
        TPoint at;
        std::vector<TPoint> others;
        TRect label;
    } cases[] = {
        {{100, 50}, {}, {110, 43, 140, 57}},
        {{195, 50}, {}, {155, 43, 185, 57}},
        {{100, 50}, {{120, 50}}, {60, 43, 90, 57}},
        {{100, 50}, {{120, 50}, {80, 50}}, {85, 26, 115, 40}},
        // At the right edge, hemmed in on the left, above-left and below-left.
        {{195, 50}, {{187, 50}, {179, 40}, {179, 60}}, {141, 43, 171, 57}},
    };
    for (const auto &c : cases) {
        std::vector<TPoint> points = c.others;
        points.push_back(c.at);
        const TRect label = PlaceLabel(c.at, 10, 30, 14, points, 3, bounds);
        EXPECT_EQ(label.Left, c.label.Left) << c.at.X << " " << c.others.size();
        EXPECT_EQ(label.Top, c.label.Top) << c.at.X << " " << c.others.size();
        EXPECT_EQ(label.Right, c.label.Right);
        EXPECT_EQ(label.Bottom, c.label.Bottom);
    }
    const TRect cramped = PlaceLabel({10, 5}, 10, 30, 14, {{10, 5}}, 3, {0, 0, 20, 10});
    EXPECT_EQ(cramped.Left, 0);
    EXPECT_EQ(cramped.Top, 0);
}

// Marks on a scale as close as their words allow; a long record drawn by
// points taken evenly from it, the first and the latest among them.
TEST(ChartParts, MarksAndPointsAreAsManyAsFit)
{
    EXPECT_EQ(MarkStep(7, 560, 47), 1);
    EXPECT_EQ(MarkStep(16, 560, 47), 2);
    EXPECT_EQ(MarkStep(60, 560, 47), 10);
    EXPECT_EQ(MarkStep(0, 560, 47), 1);
    EXPECT_EQ(PointsDrawn(0, 10), (std::vector<std::size_t>{}));
    EXPECT_EQ(PointsDrawn(1, 10), (std::vector<std::size_t>{0}));
    EXPECT_EQ(PointsDrawn(4, 10), (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(PointsDrawn(10, 4), (std::vector<std::size_t>{0, 3, 6, 9}));
}

} // namespace
