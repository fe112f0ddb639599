#include "Assessment.h"

#include <cassert>

namespace {

using Wide = __int128;

// The cut-offs between the categories, in tenths of the index.
constexpr int kCutOffTenths[] = {185, 240, 270, 300, 350};

// The widest span of indexes that adults have been recorded with, in
// hundredths, with a little room on both sides: case reports of starvation
// and anorexia nervosa go down to an index of about 7, and the heaviest
// person ever weighed, 635 kg at 185 cm, came to about 186. Swapped entries
// (65 cm and 170 kg give 402) and grams for kilograms fall outside it;
// metres for centimetres are caught by the height's own range.
constexpr long long kLowestOnRecord = 700;
constexpr long long kHighestOnRecord = 20500;

// index >= tenths / 10  <=>  10000 w / h^2 >= tenths / 10  <=>  100000 w >= tenths h^2
bool atLeast(Wide heightSquared, int weight, int tenths)
{
    return Wide(100000) * weight >= Wide(tenths) * heightSquared;
}

// The smallest whole weight whose index reaches the cut-off.
Wide lightestReaching(Wide heightSquared, int tenths)
{
    const Wide numerator = Wide(tenths) * heightSquared;
    return (numerator + 99999) / 100000;
}

} // namespace

TAssessment Assess(int HeightCm, int WeightKg)
{
    assert(HeightCm > 0 && WeightKg > 0 && "Assess needs a height and a weight greater than zero");
    const Wide heightSquared = Wide(HeightCm) * HeightCm;

    TAssessment result;
    result.Hundredths = static_cast<long long>(Wide(1000000) * WeightKg / heightSquared);
    int category = 0;
    for (int tenths : kCutOffTenths)
        category += atLeast(heightSquared, WeightKg, tenths);
    result.Category = static_cast<TWeightCategory>(category);
    result.OnRecord = result.Hundredths >= kLowestOnRecord && result.Hundredths <= kHighestOnRecord;
    result.Plausible = result.OnRecord && HeightCm >= 50 && HeightCm <= 272 && WeightKg >= 2 && WeightKg <= 650;
    if (result.Plausible) {
        result.HealthyMin = static_cast<int>(lightestReaching(heightSquared, 185));
        result.HealthyMax = static_cast<int>(lightestReaching(heightSquared, 240)) - 1;
        if (WeightKg > result.HealthyMax)
            result.Excess = WeightKg - result.HealthyMax;
        else if (WeightKg < result.HealthyMin)
            result.Excess = WeightKg - result.HealthyMin;
    }
    return result;
}

String FigureText(long long Hundredths)
{
    const long long fraction = Hundredths % 100;
    return std::to_string(Hundredths / 100) + (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
}

String WeightRangeText(int Lowest, int Highest)
{
    // The full-width tilde is how Taiwanese text writes a range, and it is
    // as wide as the Chinese around it in every font of the panel.
    if (Lowest == Highest)
        return std::to_string(Lowest) + " 公斤";
    return std::to_string(Lowest) + "～" + std::to_string(Highest) + " 公斤";
}

namespace {

struct CategoryText
{
    const char *name;
    const char *range;
};

// In the order of TWeightCategory.
constexpr CategoryText kCategoryTexts[] = {
    {"體重過輕", "BMI < 18.5"},     {"正常範圍", "18.5 ≦ BMI < 24"}, {"過重", "24 ≦ BMI < 27"},
    {"輕度肥胖", "27 ≦ BMI < 30"}, {"中度肥胖", "30 ≦ BMI < 35"},   {"重度肥胖", "BMI ≧ 35"},
};

} // namespace

String CategoryName(TWeightCategory Category)
{
    return kCategoryTexts[static_cast<int>(Category)].name;
}

String CategoryRange(TWeightCategory Category)
{
    return kCategoryTexts[static_cast<int>(Category)].range;
}

String DescribeAssessment(const TAssessment &Assessment)
{
    if (!Assessment.Plausible)
        return "數值超出常見範圍，請確認身高（公分）與體重（公斤）";
    String text = CategoryName(Assessment.Category) + " (" + CategoryRange(Assessment.Category) + ")，健康體重 "
                  + WeightRangeText(Assessment.HealthyMin, Assessment.HealthyMax) + "，";
    if (Assessment.Excess > 0)
        text += "超出 " + std::to_string(Assessment.Excess) + " 公斤";
    else if (Assessment.Excess < 0)
        text += "不足 " + std::to_string(-Assessment.Excess) + " 公斤";
    else
        text += "在範圍內";
    return text;
}
