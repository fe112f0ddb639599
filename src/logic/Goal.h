// An adult's goal weight: what the record keeps with the person's facts,
// the checks a goal passes before it is kept, and a target index turned
// into the weight it means for a height. The program never proposes a
// goal below the healthy range, nor any goal for a child, whose weight is
// read against their growth curve rather than against a number.
#pragma once

#include "Dates.h"

#include <optional>

// A goal as the record keeps it: a weight in tenths of a kilogram and,
// where one was chosen, the day it should be reached.
struct TGoal
{
    int WeightTenths = 0;
    std::optional<TDate> Date;
};

bool operator==(const TGoal &a, const TGoal &b);

// Why a goal cannot be set, in the order they are checked.
enum class TGoalRefusal
{
    None,
    UnderEighteen, // the person is under 18 today: no goal is offered at all
    NoHeight,      // no result with a height to hold the goal against
    NotAWeight,    // no weight a person could have (kPlausibleWeightTenths)
    BelowHealthy,  // below the healthy weight (BMI 18.5) for the latest height
    DateNotAhead,  // a target date of today or before
};

// What is known of the person when a goal is checked: their age today
// (from the birth date, else from the latest result; nullopt where
// neither says), the height of their latest result in tenths of a
// centimetre (0 without one) and the day today.
struct TGoalContext
{
    std::optional<TAge> Age;
    int LatestHeightTenths = 0;
    TDate Today;
};

// Whether a goal is offered to the person at all: None, UnderEighteen or
// NoHeight.
TGoalRefusal GoalOffered(const TGoalContext &context);
// Whether the goal may be kept: GoalOffered's refusal, then the goal's own.
TGoalRefusal CheckGoal(const TGoal &goal, const TGoalContext &context);

// The lightest healthy weight, in tenths, for a height in tenths: the goal
// the program may not go below.
int LowestGoalTenths(int heightTenths);

// The weight, in tenths rounded to the nearest, at which a person of the
// height (tenths of a centimetre) has the index (in hundredths).
int WeightForBmi(int bmiHundredths, int heightTenths);
// The index, in hundredths as the program shows it, of the weight at the
// height, both in tenths.
long long BmiForWeight(int weightTenths, int heightTenths);
