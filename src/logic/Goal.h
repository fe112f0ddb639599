// An adult's goal weight, as the record keeps it with the person's facts.
#pragma once

#include "Dates.h"

#include <optional>

// A goal as the record keeps it with the person's facts: a weight in tenths
// of a kilogram and, where one was chosen, the day it should be reached.
struct TGoal
{
    int WeightTenths = 0;
    std::optional<TDate> Date;
};

bool operator==(const TGoal &a, const TGoal &b);
