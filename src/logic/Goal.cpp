#include "Goal.h"

bool operator==(const TGoal &a, const TGoal &b)
{
    return a.WeightTenths == b.WeightTenths && a.Date.has_value() == b.Date.has_value() &&
           (!a.Date || *a.Date == *b.Date);
}
