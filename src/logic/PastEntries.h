// What the entries of a result added or corrected in the record window
// say: the day it was taken, the height, the weight and the waist, each
// read on its own, so that every mistake is known beside its entry and
// nothing is kept until all are right. Measurements are read in tenths.
#pragma once

#include "Dates.h"
#include "Tenths.h"

// What is wrong with the day.
enum class TDateProblem { None, Unreadable, AfterToday, BeforeBirth };

// What is wrong with a measurement: nothing, its hidden character, or
// that it is no number in its range (or, where it is required, empty).
enum class TMeasureProblem { None, Hidden, OutOfRule };

// A measurement as read: its value in tenths where it has one, whether it
// was rounded to a tenth, and what is wrong with it.
struct TMeasureEntry
{
    std::optional<int> Tenths;
    bool Rounded = false;
    TMeasureProblem Problem = TMeasureProblem::None;
    char32_t Hidden = 0;
};

struct TPastEntries
{
    TDate Date;
    TDateProblem DateProblem = TDateProblem::None;
    TMeasureEntry Height;
    TMeasureEntry Weight;
    TMeasureEntry Waist; // optional: no Tenths and no problem where left empty

    bool Valid() const
    {
        return DateProblem == TDateProblem::None && Height.Problem == TMeasureProblem::None
               && Weight.Problem == TMeasureProblem::None && Waist.Problem == TMeasureProblem::None;
    }
    // Whether any measurement was rounded to a tenth to be read.
    bool Rounded() const { return Height.Rounded || Weight.Rounded || Waist.Rounded; }
};

// The date is "YYYY-MM-DD", from the birth date, where one is known, to
// today; height and weight numbers with at most one decimal in the ranges
// that people have (kPlausibleHeightTenths, kPlausibleWeightTenths), the
// waist empty or in kWaistTenths. More decimals are rounded to one.
TPastEntries ReadPastEntries(const String &date, const String &heightCm, const String &weightKg, const String &waistCm,
                             const TDate &today, const std::optional<TDate> &birthDate);
