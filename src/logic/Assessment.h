// What a body-mass index means for the person it belongs to: the standard
// that applies by age and sex, the category under it, the healthy weight for
// the height, and what the waist says. Heights, weights and waists are
// whole numbers of tenths, so everything is decided exactly in integers,
// and the figure shown always falls in the category shown. The answers are
// values; the windows put them into words.
#pragma once

#include "Standards.h"

#include <optional>

// The whole numbers an entry is taken in, both ends included.
struct TRange
{
    int Lowest;
    int Highest;
    bool Holds(int value) const { return value >= Lowest && value <= Highest; }
};

// Heights and weights that people have, in tenths of a centimetre and of a
// kilogram: outside them an entry is more likely a typing mistake (metres,
// grams, swapped boxes) than a person.
inline constexpr TRange kPlausibleHeightTenths{500, 2720};
inline constexpr TRange kPlausibleWeightTenths{20, 6500};
inline constexpr TRange kWaistTenths{300, 2500};
// The optional entries of age, in whole years and months.
inline constexpr TRange kAgeYears{0, 130};
inline constexpr TRange kAgeMonths{0, 11};

// A range of tenths as the whole numbers that the main window takes.
constexpr TRange WholeOf(TRange tenths)
{
    return {tenths.Lowest / 10, tenths.Highest / 10};
}

// Which of the main window's optional entries cannot be read.
enum class TPersonProblem
{
    None,
    Years,              // not a whole number of years in kAgeYears
    Months,             // not a whole number of months in kAgeMonths
    MonthsWithoutYears, // months given without the years
    Waist,              // not a whole number of centimetres in WholeOf(kWaistTenths)
};

// What the entries other than height and weight say about the person. All
// of them may be left empty.
struct TPerson
{
    std::optional<int> Years; // the age in whole years
    int Months = 0;           // and months past them
    bool MonthsGiven = false; // whether the months were typed, rather than left empty
    TSex Sex = TSex::None;
    std::optional<int> WaistTenths;
    // The entry that cannot be read, and the hidden character in it where
    // that is why (it looks right to the eye), else 0.
    TPersonProblem Problem = TPersonProblem::None;
    char32_t Hidden = 0;
};

// An optional entry: empty, or a whole number from lowest to highest,
// blanks around it aside. Only ASCII digits count, so a sign, a decimal
// point, a unit or full-width digits make it unreadable.
struct TNumberEntry
{
    bool Readable = true;
    std::optional<int> Value;
    // The hidden character that made it unreadable, or 0.
    char32_t Hidden = 0;
};
TNumberEntry ReadNumberEntry(const String &text, TRange range);

// Reads the texts of the age in years and months and of the waist in
// whole centimetres: each empty, or a whole number in its range.
TPerson ReadPerson(const String &years, const String &months, TSex sex, const String &waistCm);

// Why an assessment has no standard, and so no category.
enum class TNoStandard
{
    None,            // it has one
    EntryProblem,    // an optional entry cannot be read (TAssessment::Problem)
    UnderTwo,        // the index is not used under 2 years
    Implausible,     // a height, weight or index that people do not have
    ChildWithoutSex, // a child's row needs a sex
    Unreadable,      // a kept result without a height or a weight
};

// What the waist says, beside the category.
enum class TWaistNote
{
    None,     // no waist given
    NeedsSex, // an adult's waist is judged by sex
    Child,    // there is no waist standard for children
    Within,   // under the limit of the sex
    Abdominal // at or over it: abdominal obesity
};

struct TAssessment
{
    long long Hundredths = 0; // the index times 100, truncated toward zero
    // False for an index that no adult has ever been recorded with; such a
    // figure says only that the entries are wrong, so it is not shown.
    bool OnRecord = false;
    // False for a height, a weight or an index outside what people have
    // (kPlausibleHeightTenths, kPlausibleWeightTenths, OnRecord), which are
    // more likely typing mistakes (swapped entries, metres, grams) than people.
    bool Plausible = false;
    // The standard of the category, or nullptr where none applies: then
    // Reason says why, and there is no category and no healthy weight.
    const TStandard *Standard = nullptr;
    TNoStandard Reason = TNoStandard::None;
    TPersonProblem Problem = TPersonProblem::None; // with TNoStandard::EntryProblem
    char32_t Hidden = 0;
    int Category = 0;
    // The healthy weights for the height, in tenths of a kilogram: the
    // lightest tenth at or above the lower cut-off and the heaviest below
    // the upper, so that a weight in the healthy category is never outside.
    int HealthyMinTenths = 0;
    int HealthyMaxTenths = 0;
    int ExcessTenths = 0; // above HealthyMaxTenths, or below HealthyMinTenths as a negative number
    // A category given without an age: children have a standard of their own.
    bool AgeMissing = false;
    // What the waist says; the waist and the limit it was held against, in tenths.
    TWaistNote Waist = TWaistNote::None;
    int WaistTenths = 0;
    TSex WaistSex = TSex::None;
    int WaistLimitTenths = 0;
};

// Height and weight, in tenths, must be greater than zero. They are taken
// wide, so that any whole number the main window reads, times ten, fits.
TAssessment Assess(long long heightTenths, long long weightTenths, const TPerson &person = {});

// The standard for a person of that age and sex: the adults' without an
// age or from 18 on, the children's row of the completed half-years from 2
// to under 18 with a sex; nullptr under 2, or for a child without a sex.
const TStandard *StandardForAge(std::optional<int> years, int months, TSex sex);

// "22.49" for 2249 hundredths.
String FigureText(long long hundredths);
