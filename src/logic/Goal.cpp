/*
 * Decides whether a goal may be kept and turns weights into indexes and back. CheckGoal asks
 * GoalOffered about the person first, then looks at the weight and the date, and the first refusal
 * found is the answer. The limits are worked out in whole numbers, so that a weight on the border
 * is not moved by floating-point error.
 */
#include "Goal.h"

#include "Assessment.h"
#include "Standards.h"

bool operator==(const TGoal &a, const TGoal &b)
{
    // The presence of the dates is compared first, so *b.Date is read only when both goals have
    // one.
    return a.WeightTenths == b.WeightTenths && a.Date.has_value() == b.Date.has_value() &&
           (!a.Date || *a.Date == *b.Date);
}

TGoalRefusal GoalOffered(const TGoalContext &context)
{
    // An unknown age does not refuse a goal; only a known one under the limit does.
    if (context.Age && context.Age->Years < kAdultYears)
        return TGoalRefusal::UnderEighteen;
    if (context.LatestHeightTenths <= 0)
        return TGoalRefusal::NoHeight;
    return TGoalRefusal::None;
}

TGoalRefusal CheckGoal(const TGoal &goal, const TGoalContext &context)
{
    if (const TGoalRefusal offered = GoalOffered(context); offered != TGoalRefusal::None)
        return offered;
    if (!kPlausibleWeightTenths.Holds(goal.WeightTenths))
        return TGoalRefusal::NotAWeight;
    if (goal.WeightTenths < LowestGoalTenths(context.LatestHeightTenths))
        return TGoalRefusal::BelowHealthy;
    if (goal.Date && *goal.Date <= context.Today)
        return TGoalRefusal::DateNotAhead;
    return TGoalRefusal::None;
}

int LowestGoalTenths(int heightTenths)
{
    // The lightest tenth whose index reaches the adults' healthy category:
    // 10,000,000 w >= cut h^2, both sides whole.
    const TStandard &adults = AdultStandard();
    // The cut-off at which a category begins stands one place before the category's own index, so
    // Healthy must not be the first category.
    const long long cut = adults.CutOffs[std::size_t(adults.Healthy) - 1];
    const long long square = 1LL * heightTenths * heightTenths;
    // Adding the divisor less one rounds up, as rounding down would give a weight just short of
    // the cut. At 170.0 cm and a cut of 1850 the quotient is 534.65, so the answer is 535, or 53.5
    // kg.
    return int((cut * square + 10000000 - 1) / 10000000);
}

int WeightForBmi(int bmiHundredths, int heightTenths)
{
    // The index in hundredths is 10,000,000 w / h^2 with w and h in tenths.
    const long long square = 1LL * heightTenths * heightTenths;
    // Numerator and divisor are doubled so that half a tenth is a whole number to add. An index of
    // 2200 at 170.0 cm is 635.8 tenths and becomes 636.
    return int((2LL * bmiHundredths * square + 10000000) / 20000000);
}

long long BmiForWeight(int weightTenths, int heightTenths)
{
    return Assess(heightTenths, weightTenths).Hundredths;
}
