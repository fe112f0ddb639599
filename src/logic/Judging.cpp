/*
 * Settles a kept result's age and sex first, then hands them to Assess, and reads growth scores
 * only when the age came from the birth date.
 */
#include "Judging.h"

TVerdict JudgeKept(const TPersonFacts &person, const TKeptFacts &kept)
{
    TVerdict verdict;
    const std::optional<TDate> day = DayOf(kept.TakenAt);
    if (person.BirthDate && day) {
        verdict.Age = AgeOn(*person.BirthDate, *day);
        verdict.AgeFromBirthDate = verdict.Age.has_value();
    }
    // AgeOn can give no age even with both dates known; the flag is then still false, so the kept
    // age steps in, with 0 months where none were given.
    if (!verdict.AgeFromBirthDate && kept.AgeYears)
        verdict.Age = TAge{*kept.AgeYears, kept.AgeMonths.value_or(0)};
    verdict.Sex = person.Sex != TSex::None ? person.Sex : kept.Sex;

    TPerson facts;
    if (verdict.Age) {
        facts.Years = verdict.Age->Years;
        facts.Months = verdict.Age->Months;
    }
    facts.Sex = verdict.Sex;
    facts.WaistTenths = kept.WaistTenths;
    verdict.Assessment = Assess(kept.HeightTenths, kept.WeightTenths, facts);
    if (verdict.AgeFromBirthDate) {
        verdict.AgeDays = DaysOld(*person.BirthDate, *day);
        verdict.Growth = GrowthScoresOf(verdict.Sex, *verdict.AgeDays, kept.HeightTenths, kept.WeightTenths);
    }
    return verdict;
}

std::optional<TAge> AgeToday(const TDate &birthDate)
{
    return AgeOn(birthDate, Today());
}
