// A kept result judged again, by what is known of its person now: the
// standard of the person's age on the result's own day, from the birth
// date where one is known, else from the age given when it was kept, and
// the adults' without either; the person's sex where one is set, else the
// one given with the result. So a result kept before a birth date or sex
// was set is judged as if they had been known, and every point of a
// child's history is read against its own row of the table.
#pragma once

#include "Assessment.h"
#include "Dates.h"
#include "Growth.h"

// What is known of a person across all their results.
struct TPersonFacts
{
    TSex Sex = TSex::None;
    std::optional<TDate> BirthDate;
};

// What a kept result says of itself.
struct TKeptFacts
{
    String TakenAt; // "2026-12-15 16:22:05"
    int HeightTenths = 0; // tenths of a centimetre
    int WeightTenths = 0; // tenths of a kilogram
    std::optional<int> AgeYears;
    std::optional<int> AgeMonths;
    TSex Sex = TSex::None;
    std::optional<int> WaistTenths;
};

struct TVerdict
{
    // The age on the result's day; none where neither a birth date nor an
    // age given says it.
    std::optional<TAge> Age;
    bool AgeFromBirthDate = false;
    TSex Sex = TSex::None;
    // Its Standard is nullptr where none applies (under 2, a child
    // without a sex): then its Reason says why.
    TAssessment Assessment;
    // The age in days on the result's day, from the birth date alone: the
    // WHO's tables are read by the exact age, which an age given in years
    // and months does not say.
    std::optional<int> AgeDays;
    // The WHO's z-scores for that age and Sex, where the tables reach it.
    TGrowthScores Growth;
};

// Height and weight must be greater than zero. A result dated before the
// birth date has no age from it: it is judged by the age given when it was
// kept, and as one of no known age (an adult's) where none was given.
TVerdict JudgeKept(const TPersonFacts &person, const TKeptFacts &kept);

// The age a person has today from the birth date, as the main window fills
// it in; nullopt for a birth date after today.
std::optional<TAge> AgeToday(const TDate &birthDate);
