// Calendar days: a birth date, the day a result was taken, and a person's
// age on a day in completed years and months, as a child's standard and
// every growth chart count it. The arithmetic is the C++ library's
// calendar; the values here are plain, so that the rest of the program
// needs no newer language than its own.
#pragma once

#include "SysUtils.h"

#include <optional>

struct TDate
{
    int Year = 0;
    int Month = 0; // 1-12
    int Day = 0;   // 1-31
};

bool operator==(const TDate &a, const TDate &b);
bool operator!=(const TDate &a, const TDate &b);
bool operator<(const TDate &a, const TDate &b);
bool operator<=(const TDate &a, const TDate &b);

// "2015-03-02", read strictly: a four-digit year from 1900, two-digit month
// and day, a day the calendar has. Anything else, blanks around it
// included, is nullopt.
std::optional<TDate> ParseDate(const String &text);
// The day of those numbers, where the calendar has it and the year is from
// 1900, as ParseDate takes it; nullopt otherwise.
std::optional<TDate> CalendarDay(int year, int month, int day);
// A date as typed into an entry: ParseDate's, with blanks (spaces and tabs)
// around it taken off, as a pasted date often has them.
std::optional<TDate> ReadDateEntry(const String &text);
// "2015-03-02".
String DateText(const TDate &date);
// The day of a time written "2026-12-15 16:22:05" (or of a date alone);
// nullopt when it does not begin with a date.
std::optional<TDate> DayOf(const String &dateTime);
// The local day today.
TDate Today();

// The days from 1970-01-01 to date (negative before it), so that the days
// between two dates are a subtraction; and the date of such a number.
long DayNumber(const TDate &date);
TDate DateOfDayNumber(long days);

struct TAge
{
    int Years = 0;
    int Months = 0; // 0-11, past the years
    int TotalMonths() const { return Years * 12 + Months; }
};

// The completed years and months on day of someone born on birth; nullopt
// when day is before birth. A month is completed on the day of the month
// that the birth date has, or, in a month without that day (the 31st, the
// 29th of February), on the first day of the month after: born on 29
// February, one turns 18 on 1 March of a common year.
std::optional<TAge> AgeOn(const TDate &birth, const TDate &day);

// The age on to of someone who was age old on from: moved by the completed
// years and months from one day to the other, forward or back, and never
// below nothing. Where the months are not known, by whole years alone.
TAge AgeMoved(const TAge &age, bool monthsKnown, const TDate &from, const TDate &to);

// The whole days from birth to day, as the WHO's growth software counts a
// child's age; nullopt when day is before birth.
std::optional<int> DaysOld(const TDate &birth, const TDate &day);
