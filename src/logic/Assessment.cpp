#include "Assessment.h"

#include "Characters.h"

namespace {

using TWide = __int128;

// The widest span of indexes that adults have been recorded with, in
// hundredths, with a little room on both sides: case reports of starvation
// and anorexia nervosa go down to an index of about 7, and the heaviest
// person ever weighed, 635 kg at 185 cm, came to about 186. Swapped entries
// (65 cm and 170 kg give 402) and grams for kilograms fall outside it;
// metres for centimetres are caught by the height's own range.
constexpr long long kLowestOnRecord = 700;
constexpr long long kHighestOnRecord = 20500;

// From 18 years on, in completed half-years, the adult standard applies,
// and below 2 years the index is not used at all.
constexpr int kAdultHalfYears = kAdultYears * 2;
constexpr int kChildHalfYears = kChildYears * 2;

// With the height in tenths of a centimetre and the weight in tenths of a
// kilogram, the index in hundredths is 10,000,000 w / h^2.
constexpr long long kScale = 10000000;

// A child's row is the half-years the child has completed.
std::optional<int> completedHalfYears(std::optional<int> years, int months)
{
    return years ? std::optional(*years * 2 + (months >= 6)) : std::nullopt;
}

// The smallest weight in tenths whose figure reaches a cut-off in
// hundredths: 10,000,000 w / h^2 >= cut  <=>  10,000,000 w >= cut h^2, as
// both sides are whole.
int lightestReaching(TWide heightSquared, long long cutOff)
{
    return static_cast<int>((TWide(cutOff) * heightSquared + kScale - 1) / kScale);
}

} // namespace

TNumberEntry ReadNumberEntry(const String &text, TRange range)
{
    const String digits = TrimBlanks(text);
    if (const char32_t hidden = FirstHidden(digits))
        return {false, {}, hidden};
    if (digits.empty())
        return {};
    // Nine digits cannot overflow an int; every range here is far shorter.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != String::npos)
        return {false, {}, 0};
    const int value = std::stoi(digits);
    if (!range.Holds(value))
        return {false, {}, 0};
    return {true, value, 0};
}

TPerson ReadPerson(const String &years, const String &months, TSex sex, const String &waistCm)
{
    TPerson person;
    person.Sex = sex;
    const TNumberEntry yearsRead = ReadNumberEntry(years, kAgeYears);
    const TNumberEntry monthsRead = ReadNumberEntry(months, kAgeMonths);
    const TNumberEntry waist = ReadNumberEntry(waistCm, WholeOf(kWaistTenths));
    const auto fail = [&](TPersonProblem problem, const TNumberEntry &entry) {
        person.Problem = problem;
        person.Hidden = entry.Hidden;
    };
    if (!yearsRead.Readable)
        fail(TPersonProblem::Years, yearsRead);
    else if (!monthsRead.Readable)
        fail(TPersonProblem::Months, monthsRead);
    else if (monthsRead.Value && !yearsRead.Value)
        fail(TPersonProblem::MonthsWithoutYears, monthsRead);
    else if (!waist.Readable)
        fail(TPersonProblem::Waist, waist);
    person.Years = yearsRead.Value;
    person.Months = monthsRead.Value.value_or(0);
    person.MonthsGiven = monthsRead.Value.has_value();
    if (waist.Value)
        person.WaistTenths = *waist.Value * 10;
    return person;
}

TAssessment Assess(long long heightTenths, long long weightTenths, const TPerson &person)
{
    Verify(heightTenths > 0 && weightTenths > 0,
           "Assess: pass a height and a weight greater than zero (refuse others first)");
    const TWide heightSquared = TWide(heightTenths) * heightTenths;

    TAssessment result;
    result.Hundredths = static_cast<long long>(TWide(kScale) * weightTenths / heightSquared);
    result.OnRecord = result.Hundredths >= kLowestOnRecord && result.Hundredths <= kHighestOnRecord;
    result.Plausible = result.OnRecord && kPlausibleHeightTenths.Holds(heightTenths)
                       && kPlausibleWeightTenths.Holds(weightTenths);
    if (person.Problem != TPersonProblem::None) {
        result.Reason = TNoStandard::EntryProblem;
        result.Problem = person.Problem;
        result.Hidden = person.Hidden;
        return result;
    }

    const std::optional<int> halfYears = completedHalfYears(person.Years, person.Months);
    const bool child = halfYears && *halfYears < kAdultHalfYears;
    if (child && *halfYears < kChildHalfYears)
        result.Reason = TNoStandard::UnderTwo;
    else if (!result.Plausible)
        result.Reason = TNoStandard::Implausible;
    else if (child && person.Sex == TSex::None)
        result.Reason = TNoStandard::ChildWithoutSex;
    else
        result.Standard = StandardForAge(person.Years, person.Months, person.Sex);

    if (const TStandard *standard = result.Standard) {
        result.Category = CategoryOf(*standard, result.Hundredths);
        const int healthy = standard->Healthy;
        result.HealthyMinTenths = healthy == 0 ? 1 : lightestReaching(heightSquared, standard->CutOffs[healthy - 1]);
        result.HealthyMaxTenths = lightestReaching(heightSquared, standard->CutOffs[healthy]) - 1;
        // A standard applies only to a plausible weight, which an int holds.
        if (weightTenths > result.HealthyMaxTenths)
            result.ExcessTenths = int(weightTenths - result.HealthyMaxTenths);
        else if (weightTenths < result.HealthyMinTenths)
            result.ExcessTenths = int(weightTenths - result.HealthyMinTenths);
        result.AgeMissing = !person.Years;
    }
    if (person.WaistTenths) {
        result.WaistTenths = *person.WaistTenths;
        result.WaistSex = person.Sex;
        const TStandard &adult = AdultStandard();
        if (child)
            result.Waist = TWaistNote::Child;
        else if (person.Sex == TSex::None)
            result.Waist = TWaistNote::NeedsSex;
        else {
            result.WaistLimitTenths = person.Sex == TSex::Male ? adult.WaistMenTenths : adult.WaistWomenTenths;
            result.Waist = result.WaistTenths >= result.WaistLimitTenths ? TWaistNote::Abdominal : TWaistNote::Within;
        }
    }
    return result;
}

const TStandard *StandardForAge(std::optional<int> years, int months, TSex sex)
{
    const std::optional<int> halfYears = completedHalfYears(years, months);
    if (!halfYears || *halfYears >= kAdultHalfYears)
        return &AdultStandard();
    if (*halfYears < kChildHalfYears || sex == TSex::None)
        return nullptr;
    return &ChildStandard(sex, *halfYears);
}

String FigureText(long long hundredths)
{
    const long long fraction = hundredths % 100;
    return std::to_string(hundredths / 100) + (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
}
