// Kept results as the record window reads them, for the tests of its
// pictures: a result as the store keeps it, and a person's results newest
// first with what is known of the person.
#pragma once

#include "Assessment.h"
#include "HistoryPicture.h"

// A result, with the age given with it, if any.
inline TRecord KeptResult(const char *takenAt, int heightCm, int weightKg, std::optional<int> years = std::nullopt,
                          std::optional<int> months = std::nullopt)
{
    TRecord r;
    r.TakenAt = takenAt;
    r.HeightTenths = heightCm * 10;
    r.WeightTenths = weightKg * 10;
    r.AgeYears = years;
    r.AgeMonths = months;
    return r;
}

// A person's results as the window has them: newest first, each judged by
// what is known of the person.
struct TKeptHistory
{
    TPersonFacts Facts;
    std::vector<TRecord> Records;
    std::vector<TVerdict> Verdicts() const { return JudgeRecords(Facts, Records); }
};
