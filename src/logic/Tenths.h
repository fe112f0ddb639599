// Measurements in tenths: heights, weights and waists are kept to 0.1 cm
// and 0.1 kg as whole numbers of tenths, so that every decision on them is
// exact. Here they are read from what a person typed and written back.
#pragma once

#include "SysUtils.h"

#include <optional>

// "87.5" for 875, "65" for 650, "0.5" for 5, "-0.5" for -5: the tenth
// where there is one, ASCII only.
String TenthsText(int tenths);

// Why a tenths entry cannot be read.
enum class TTenthsProblem
{
    None,
    Empty,     // nothing but blanks
    Hidden,    // a character that cannot be seen; TTenthsEntry::Hidden says which
    NotNumber, // anything but half-width digits with at most one point between them
    TooLarge,  // more whole digits than an int holds in tenths
};

struct TTenthsEntry
{
    std::optional<int> Tenths;
    // More than one decimal that were not all zeros: the value is the
    // entry rounded to a tenth, half away from zero.
    bool Rounded = false;
    TTenthsProblem Problem = TTenthsProblem::None;
    char32_t Hidden = 0;
};

// Reads "87.5", " 65 " or "13.45" (13.5, rounded): half-width digits with
// at most one '.' between them, blanks (spaces and tabs) around them
// taken off; no sign, no exponent, no comma.
TTenthsEntry ReadTenths(const String &text);
