// The WHO's growth tables, compiled into the program: for BMI, height and
// weight by age and sex, the parameters of the LMS method (the Box-Cox
// power L, the median M and the coefficient of variation S). The Child
// Growth Standards (2006) give them for each day of age from birth to five
// years; the Growth Reference (2007) for each month from 60, to 19 years
// (to 10 for weight). A child's age is what the WHO's software counts: the
// whole days from birth to the visit, and beyond five years those days in
// months of 30.4375 days, between whose whole months the reference's
// parameters are interpolated.
#pragma once

#include "Standards.h"

#include <optional>

// What is measured against age.
enum class TIndicator { BmiForAge, HeightForAge, WeightForAge };

struct TLms
{
    double L = 1;
    double M = 0;
    double S = 0;
};

// The days of a mean month, by which the WHO turns days into months.
inline constexpr double kDaysPerMonth = 30.4375;
// The last day of age the standards have: five years.
inline constexpr int kStandardsLastDay = 1826;
// The first month of age the reference has; it takes over from the
// standards on day 1827, a little past 60 months.
inline constexpr int kReferenceFirstMonth = 60;

// The last month of age the indicator is defined for, both included: 228
// (19 years) for BMI and height, 120 (10 years) for weight.
int ReferenceLastMonth(TIndicator indicator);
// The last day of age with parameters, the last whole day within
// ReferenceLastMonth.
int GrowthLastDay(TIndicator indicator);

// An age in days as months of kDaysPerMonth days.
double MonthsOld(int days);

// The parameters for a child of sex (Male or Female) at ageDays: the
// standards' row of that day up to kStandardsLastDay, the reference's at
// MonthsOld(ageDays) after it; nullopt for no sex, a negative age, or an
// age beyond GrowthLastDay.
std::optional<TLms> GrowthLms(TIndicator indicator, TSex sex, int ageDays);

// The reference's parameters at an age in months from kReferenceFirstMonth
// to ReferenceLastMonth, interpolated linearly between the whole months
// around it; nullopt outside them or without a sex.
std::optional<TLms> ReferenceLms(TIndicator indicator, TSex sex, double months);
