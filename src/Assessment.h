// What a body-mass index means for an adult: the category of Taiwan's Health
// Promotion Administration and the healthy weight for the height. Heights
// and weights are whole numbers, so everything is decided exactly in
// integers, and the figure shown always falls in the category shown.
#pragma once

#include "SysUtils.h"

enum class TWeightCategory { Underweight, Normal, Overweight, MildObesity, ModerateObesity, SevereObesity };

struct TAssessment
{
    long long Hundredths = 0; // the index times 100, truncated toward zero
    TWeightCategory Category = TWeightCategory::Normal;
    // False for an index that no adult has ever been recorded with; such a
    // figure says only that the entries are wrong, so it is not shown.
    bool OnRecord = false;
    // False for a height outside 50-272 cm, a weight outside 2-650 kg or an
    // index off the record, which are more likely typing mistakes (swapped
    // entries, metres, grams) than people. Only a plausible result has a
    // category and a healthy weight.
    bool Plausible = false;
    int HealthyMin = 0; // the healthy weight range for the height, in whole kilograms
    int HealthyMax = 0;
    int Excess = 0; // kilograms above HealthyMax, or below HealthyMin as a negative number
};

// Both values must be greater than zero.
TAssessment Assess(int HeightCm, int WeightKg);

// "22.49" for 2249 hundredths.
String FigureText(long long Hundredths);
// "54～69 公斤", or "5 公斤" for a range of one weight.
String WeightRangeText(int Lowest, int Highest);
String CategoryName(TWeightCategory Category);
String CategoryRange(TWeightCategory Category); // "24 ≦ BMI < 27"

// One line for the result box: the category with its range, the healthy
// weight and the distance from it; or a request to check the entries.
String DescribeAssessment(const TAssessment &Assessment);
