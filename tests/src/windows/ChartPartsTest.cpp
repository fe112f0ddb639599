#include "ChartParts.h"

#include <gtest/gtest.h>

namespace {

// A dot is as large as it may be while no other point lies close; near one
// it is drawn smaller, so that two dots never run together, and by the
// line alone where even the smallest would touch. Points at one place are
// one place, drawn at the full size where nothing else is near.
TEST(ChartParts, CrowdedPointsAreDrawnSmallerNeverMoved)
{
    const struct
    {
        std::vector<TPoint> points;
        std::vector<int> radii;
    } cases[] = {
        {{}, {}},
        {{{50, 50}}, {4}},
        {{{10, 50}, {50, 50}}, {4, 4}},
        {{{50, 50}, {50, 50}}, {4, 4}},
        {{{50, 50}, {61, 50}}, {4, 4}},   // 2r + 3 = 11 apart: a pixel free
        {{{50, 50}, {60, 50}}, {3, 3}},
        {{{50, 50}, {55, 50}}, {1, 1}},
        {{{50, 50}, {53, 50}}, {0, 0}},   // the line alone
        {{{50, 50}, {52, 52}}, {0, 0}},
        {{{50, 50}, {53, 54}, {100, 50}}, {1, 1, 4}}, // 5 apart on a slant
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DotRadii(c.points, 4), c.radii) << c.points.size() << " " << (c.points.size() > 1 ? c.points[1].X : 0);
        // Whatever the sizes, two dots at different places never touch.
        const std::vector<int> radii = DotRadii(c.points, 4);
        for (std::size_t i = 0; i < c.points.size(); ++i)
            for (std::size_t j = i + 1; j < c.points.size(); ++j) {
                const int dx = c.points[i].X - c.points[j].X, dy = c.points[i].Y - c.points[j].Y;
                if ((dx || dy) && radii[i] && radii[j]) {
                    EXPECT_GE(dx * dx + dy * dy, (radii[i] + radii[j] + 3) * (radii[i] + radii[j] + 3));
                }
            }
    }
}

// The horizontal scale is in proportion, either way of its ends.
TEST(ChartParts, AnAxisIsInProportion)
{
    const TAxis axis{1000, 2000, 100, 600};
    const std::pair<long long, int> cases[] = {{1000, 100}, {2000, 600}, {1500, 350}, {1001, 101}, {500, -150}, {3000, 1100}};
    for (const auto &[value, x] : cases)
        EXPECT_EQ(AxisX(axis, value), x) << value;
    EXPECT_EQ(AxisX({5, 5, 0, 10}, 5), 0) << "an axis of no length does not divide by zero";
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
