// What the entries of a result added or corrected in the record window
// say: the day it was taken, the height, the weight and the waist, each
// read on its own, so that every mistake is named beside its entry and
// nothing is kept until all are right.
#pragma once

#include "Dates.h"

#include <optional>

struct TPastEntries
{
    TDate Date;
    int HeightCm = 0;
    int WeightKg = 0;
    std::optional<int> WaistCm;
    // What each entry takes, where it cannot be read; empty where it can.
    String DateProblem;
    String HeightProblem;
    String WeightProblem;
    String WaistProblem;

    bool Valid() const
    {
        return DateProblem.empty() && HeightProblem.empty() && WeightProblem.empty() && WaistProblem.empty();
    }
};

// The date is "YYYY-MM-DD", from the birth date, where one is known, to
// today; height and weight whole numbers in the ranges that people have
// (50-272 cm, 2-650 kg), the waist empty or 30-250 cm.
TPastEntries ReadPastEntries(const String &date, const String &heightCm, const String &weightKg, const String &waistCm,
                             const TDate &today, const std::optional<TDate> &birthDate);
