/*
 * Checks the assessment of a height in centimetres and a weight in kilograms: the index in
 * hundredths, its category, the healthy weights, the distance from them and whether the pair is
 * credible. The tests call Assess on whole numbers and compare the returned fields with worked
 * values or, for the category, with its bounds over a grid of pairs. The last test hands such
 * results to DescribeAssessment and compares the full sentence.
 */
#include "Assessment.h"

#include <gtest/gtest.h>

namespace {

TEST(Assess, BoundaryCasesShowAFigureInTheirCategory)
{
    const struct
    {
        int height, weight;
        const char *figure;
        TWeightCategory category;
    } cases[] = {
        {140, 47, "23.97", TWeightCategory::Normal},
        {145, 63, "29.96", TWeightCategory::MildObesity},
        {149, 41, "18.46", TWeightCategory::Underweight},
        {156, 73, "29.99", TWeightCategory::MildObesity}, // rounding would show 30.00
        {150, 54, "24.00", TWeightCategory::Overweight},  // exactly on the cut-off
        {170, 65, "22.49", TWeightCategory::Normal},
        {170, 75, "25.95", TWeightCategory::Overweight},
        {160, 90, "35.15", TWeightCategory::SevereObesity},
        {170, 90, "31.14", TWeightCategory::ModerateObesity},
        {100, 1, "1.00", TWeightCategory::Underweight},
        {1, 1, "10000.00", TWeightCategory::SevereObesity},
    };
    for (const auto &c : cases) {
        const TAssessment a = Assess(c.height, c.weight);
        EXPECT_EQ(FigureText(a.Hundredths), c.figure) << c.height << "/" << c.weight;
        EXPECT_EQ(a.Category, c.category) << c.height << "/" << c.weight;
    }
}

// The truncated figure lies on the same side of every cut-off as the exact
// index, so what is shown never contradicts the category.
TEST(Assess, TheFigureShownAlwaysFallsInTheCategoryShown)
{
    // Both arrays are indexed by the category's numeric value, so the enumerators must run from 0
    // for the lightest category to 5 for the heaviest. The lower bound is inclusive and the upper
    // exclusive; -1 marks the last category as open-ended.
    const long long lower[] = {0, 1850, 2400, 2700, 3000, 3500};
    const long long upper[] = {1850, 2400, 2700, 3000, 3500, -1};
    for (int height = 1; height <= 300; ++height)
        for (int weight = 1; weight <= 700; ++weight) {
            const TAssessment a = Assess(height, weight);
            const int c = static_cast<int>(a.Category);
            // ASSERT ends the test at the first bad pair instead of reporting up to 210,000 of
            // them.
            ASSERT_GE(a.Hundredths, lower[c]) << height << "/" << weight;
            if (upper[c] >= 0) {
                ASSERT_LT(a.Hundredths, upper[c]) << height << "/" << weight;
            }
        }
}

TEST(Assess, HealthyWeightAndDistanceFromIt)
{
    // At 170 cm, 18.5 × 2.89 = 53.465 and 24 × 2.89 = 69.36, so the whole healthy weights run from
    // 54 to 69. Excess is measured from the nearer end: 75 gives 6, 50 gives -4, and a weight
    // inside gives 0.
    const struct
    {
        int height, weight;
        int min, max, excess;
    } cases[] = {
        {170, 75, 54, 69, 6},  {170, 50, 54, 69, -4}, {170, 60, 54, 69, 0},
        {150, 54, 42, 53, 1},  // 54 kg at 150 cm is exactly 24: already overweight
        {160, 48, 48, 61, 0},  {272, 200, 137, 177, 23}, {50, 5, 5, 5, 0},
    };
    for (const auto &c : cases) {
        const TAssessment a = Assess(c.height, c.weight);
        EXPECT_TRUE(a.Plausible);
        EXPECT_EQ(a.HealthyMin, c.min) << c.height;
        EXPECT_EQ(a.HealthyMax, c.max) << c.height;
        EXPECT_EQ(a.Excess, c.excess) << c.height << "/" << c.weight;
    }
}

TEST(Assess, EntriesOrIndexesNoAdultHasAreImplausible)
{
    // OnRecord follows the index, from 7.00 to 205.00, while Plausible also needs a credible
    // height: 65 kg at 300 cm has index 7.22, which is on record, yet is implausible. The largest
    // ints probe for overflow, since 1,000,000 × 2147483647 far exceeds 32 bits.
    const struct
    {
        int height, weight;
        bool onRecord, plausible;
    } cases[] = {
        {49, 5, true, false},    {50, 5, true, true},      {272, 60, true, true},   {273, 60, true, false},
        {50, 1, false, false},   {50, 2, true, true},      {60, 2, false, false},   // 5.55 is under 7
        {180, 650, true, true},  {170, 600, false, false}, {170, 651, false, false}, {300, 65, true, false},
        {65, 170, false, false}, // swapped entries: 402.36
        {1, 2147483647, false, false}, {2147483647, 2147483647, false, false},
        {100, 7, true, true},    {1000, 699, false, false}, // 6.99
        {100, 205, true, true},  {100, 206, false, false},  // 205.00 is the last on record
    };
    for (const auto &c : cases) {
        const TAssessment a = Assess(c.height, c.weight);
        EXPECT_EQ(a.OnRecord, c.onRecord) << c.height << "/" << c.weight;
        EXPECT_EQ(a.Plausible, c.plausible) << c.height << "/" << c.weight;
        if (!a.Plausible) {
            EXPECT_EQ(a.HealthyMin, 0) << "no healthy weight beside an implausible result";
        }
    }
}

TEST(DescribeAssessment, SaysTheCategoryRangeHealthyWeightAndDistance)
{
    EXPECT_EQ(DescribeAssessment(Assess(170, 75)), "過重 (24 ≦ BMI < 27)，健康體重 54～69 公斤，超出 6 公斤");
    EXPECT_EQ(DescribeAssessment(Assess(170, 50)), "體重過輕 (BMI < 18.5)，健康體重 54～69 公斤，不足 4 公斤");
    EXPECT_EQ(DescribeAssessment(Assess(170, 65)), "正常範圍 (18.5 ≦ BMI < 24)，健康體重 54～69 公斤，在範圍內");
    // A range of one weight is that weight.
    EXPECT_EQ(DescribeAssessment(Assess(50, 6)), "過重 (24 ≦ BMI < 27)，健康體重 5 公斤，超出 1 公斤");
    // Whether the height is out of range, the entries are swapped or the index is extreme, the
    // same request replaces the whole description.
    for (const auto &[height, weight] : {std::pair{300, 65}, std::pair{65, 170}, std::pair{1, 2147483647}})
        EXPECT_EQ(DescribeAssessment(Assess(height, weight)), "數值超出常見範圍，請確認身高（公分）與體重（公斤）");
}

} // namespace
