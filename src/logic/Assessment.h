// What a body-mass index means for the person it belongs to: the standard
// that applies by age and sex, the category under it, the healthy weight for
// the height, and what the waist says. Heights and weights are whole
// numbers, so everything is decided exactly in integers, and the figure
// shown always falls in the category shown.
#pragma once

#include "Standards.h"

#include <optional>
#include <vector>

// The whole numbers an entry is taken in, both ends included.
struct TRange
{
    int Lowest;
    int Highest;
    bool Holds(int value) const { return value >= Lowest && value <= Highest; }
};

// Heights and weights that people have: outside them an entry is more
// likely a typing mistake (metres, grams, swapped boxes) than a person.
inline constexpr TRange kPlausibleHeightCm{50, 272};
inline constexpr TRange kPlausibleWeightKg{2, 650};
// The optional entries' ranges.
inline constexpr TRange kAgeYears{0, 130};
inline constexpr TRange kAgeMonths{0, 11};
inline constexpr TRange kWaistCm{30, 250};

// What the entries other than height and weight say about the person. All
// of them may be left empty.
struct TPerson
{
    std::optional<int> Years; // the age in whole years
    int Months = 0;           // and months past them
    bool MonthsGiven = false; // whether the months were typed, rather than left empty
    TSex Sex = TSex::None;
    std::optional<int> WaistCm;
    // A line that says which entry cannot be read and what it takes; empty
    // when every entry can be used.
    String Problem;
};

// An optional entry: empty, or a whole number from lowest to highest,
// blanks around it aside. Only ASCII digits count, so a sign, a decimal
// point, a unit or full-width digits make it unreadable.
struct TNumberEntry
{
    bool Readable = true;
    std::optional<int> Value;
    // The invisible character that made it unreadable, named, or empty.
    String Invisible;
};
TNumberEntry ReadNumberEntry(const String &text, TRange range);
// What is wrong with an entry that cannot be read: the invisible character
// in the field named, where there is one, as the entry looks right to the
// eye; else the rule it breaks.
String EntryProblem(const TNumberEntry &entry, const char *field, const char *rule);

// Reads the texts of the age in years and months and of the waist: each
// empty, or a whole number in its range (0-130 years, 0-11 months, 30-250 cm).
TPerson ReadPerson(const String &years, const String &months, TSex sex, const String &waistCm);

struct TAssessment
{
    long long Hundredths = 0; // the index times 100, truncated toward zero
    // False for an index that no adult has ever been recorded with; such a
    // figure says only that the entries are wrong, so it is not shown.
    bool OnRecord = false;
    // False for a height outside 50-272 cm, a weight outside 2-650 kg or an
    // index off the record, which are more likely typing mistakes (swapped
    // entries, metres, grams) than people.
    bool Plausible = false;
    // The standard of the category, or nullptr where none applies: then
    // Reason says why, and there is no category and no healthy weight.
    const TStandard *Standard = nullptr;
    String Reason;
    int Category = 0;
    int HealthyMin = 0; // the healthy weight range for the height, in whole kilograms
    int HealthyMax = 0;
    int Excess = 0; // kilograms above HealthyMax, or below HealthyMin as a negative number
    // Lines beside the result: a reminder that a child's age and sex give
    // another standard, and what the waist says.
    std::vector<String> Notes;
};

// Height and weight must be greater than zero.
TAssessment Assess(int heightCm, int weightKg, const TPerson &person = {});

// The standard for a person of that age and sex: the adults' without an
// age or from 18 on, the children's row of the completed half-years from 2
// to under 18 with a sex; nullptr under 2, or for a child without a sex.
const TStandard *StandardForAge(std::optional<int> years, int months, TSex sex);

// "22.49" for 2249 hundredths.
String FigureText(long long hundredths);
// "54～69 公斤", or "5 公斤" for a range of one weight.
String WeightRangeText(int lowest, int highest);

// One line for the result box: the category with its range, the healthy
// weight and the distance from it; or why there is no category.
String DescribeAssessment(const TAssessment &assessment);
