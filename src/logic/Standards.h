// The standards that a body-mass index is judged by: Taiwan's adult
// categories, and its table for children and adolescents from 2 to 18 by sex
// and half-year of age. Each standard is one value, its cut-offs, category
// names, colours and notes, that the assessment, the picture and the
// announcement all take, so that a new standard is new data.
#pragma once

#include "Graphics.h"

#include <vector>

enum class TSex { None, Male, Female };

struct TCategory
{
    String Name;      // "正常範圍"
    String ShortName; // "正常", for a band too narrow for the name
    TColor Color;     // a second cue beside the words, light enough for white names
};

struct TStandard
{
    // Which standard this is, for the panel and the announcement:
    // "依成人標準" or "依兒童及青少年標準（女生 7.5 歲）".
    String Title;
    // Whom the standard is for, and whose it is: the line under the picture.
    String Note;
    std::vector<TCategory> Categories; // from the lightest to the heaviest
    // The index at which each category after the first begins, in
    // hundredths, rising: one fewer than the categories.
    std::vector<long long> CutOffs;
    int Healthy = 0; // the category of a healthy weight
    // Where the picture's scale ends below the first cut-off and above the
    // last, in hundredths.
    long long ScaleLow = 0;
    long long ScaleHigh = 0;
    // The waist in whole centimetres from which men and women count as
    // abdominally obese, or 0 where the standard sets none.
    int WaistMen = 0;
    int WaistWomen = 0;
};

const TStandard &AdultStandard();

// The standard for a child of Sex (not None) whose age in completed half-years
// lies from 4 (2 years) to 35 (17 years and 11 months).
const TStandard &ChildStandard(TSex sex, int halfYears);

// "18.5", or "24" for a whole number, for a cut-off in hundredths with at
// most one decimal.
String CutOffText(long long hundredths);

// "18.5 ≦ BMI < 24", "BMI < 18.5" or "BMI ≧ 35" for a category of Standard.
String CategoryRange(const TStandard &standard, int category);

// The category of Standard that a figure in hundredths falls in.
int CategoryOf(const TStandard &standard, long long hundredths);
