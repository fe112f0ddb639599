// The standards that a body-mass index is judged by: Taiwan's adult
// categories, and its table for children and adolescents from 2 to 18 by sex
// and half-year of age. Each standard is one value, its cut-offs and the
// kinds of its categories, that the assessment, the picture and the
// announcement all take, so that a new standard is new data; the windows
// give the kinds their names and colours.
#pragma once

#include "SysUtils.h"

#include <vector>

enum class TSex { None, Male, Female };

// The ages at which the standards change, in whole years: the index is
// not used for a child under 2, and the adults' standard applies from 18.
inline constexpr int kChildYears = 2;
inline constexpr int kAdultYears = 18;

// What a category of a standard stands for. The children's table has one
// obese category; the adults' standard divides it in three.
enum class TCategory { Underweight, Healthy, Overweight, Obese, MildlyObese, ModeratelyObese, SeverelyObese };

struct TStandard
{
    // Whose standard this is: the adults' has no sex; a row of the
    // children's table has the sex and the completed half-years of its age.
    TSex Sex = TSex::None;
    int HalfYears = 0;
    bool ForAdults() const { return Sex == TSex::None; }
    std::vector<TCategory> Categories; // from the lightest to the heaviest
    // The index at which each category after the first begins, in
    // hundredths, rising: one fewer than the categories.
    std::vector<long long> CutOffs;
    int Healthy = 0; // the category of a healthy weight
    // Where the picture's scale ends below the first cut-off and above the
    // last, in hundredths.
    long long ScaleLow = 0;
    long long ScaleHigh = 0;
    // The waist in tenths of a centimetre from which men and women count as
    // abdominally obese, or 0 where the standard sets none.
    int WaistMenTenths = 0;
    int WaistWomenTenths = 0;
};

const TStandard &AdultStandard();

// The standard for a child of Sex (not None) whose age in completed half-years
// lies from 4 (2 years) to 35 (17 years and 11 months).
const TStandard &ChildStandard(TSex sex, int halfYears);

// "18.5", or "24" for a whole number, for a cut-off in hundredths with at
// most one decimal.
String CutOffText(long long hundredths);

// The category of Standard that a figure in hundredths falls in.
int CategoryOf(const TStandard &standard, long long hundredths);
