// The colour of each category: a second cue beside its name, wherever a
// category is shown (the figure, the bands, the points), dark enough for
// white names on it and for its name on white.
#pragma once

#include "Graphics.h"
#include "Standards.h"

inline TColor CategoryColor(TCategory category)
{
    switch (category) {
    case TCategory::Underweight:
        return RGBColor(0, 90, 180);
    case TCategory::Healthy:
        return RGBColor(0, 115, 0);
    case TCategory::Overweight:
        return RGBColor(200, 110, 0);
    case TCategory::MildlyObese:
        return RGBColor(185, 55, 0);
    case TCategory::Obese:
    case TCategory::ModeratelyObese:
        return RGBColor(200, 0, 0);
    case TCategory::SeverelyObese:
        break;
    }
    return RGBColor(140, 0, 0);
}

// The weight chart's trend line and the goal's line: a blue apart from
// every category's, and a violet, both dark enough to read on white.
constexpr TColor kTrendColor = RGBColor(0, 60, 140);
constexpr TColor kGoalColor = RGBColor(120, 40, 150);
