/*
 * Turns plain dates into the C++ calendar's values, does the comparing, ageing and day counting
 * there, and turns the answers back. Text comes in through ParseDate, which ends in CalendarDay,
 * the place where a day is checked to exist; ReadDateEntry and DayOf trim or cut the text and then
 * go the same way. The arithmetic does not check again, so its callers must hand it days that the
 * calendar has.
 */
#include "Dates.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

using namespace std::chrono;

year_month_day calendar(const TDate &date)
{
    return year{date.Year} / month{unsigned(date.Month)} / day{unsigned(date.Day)};
}

// The day on which someone born on birth completes months months: the
// same day of the month, or the first of the next month where that month
// has no such day.
year_month_day completed(const year_month_day &birth, int months)
{
    // Adding months moves the year and month and leaves the day as it is, so 31 January plus one
    // month is 31 February, which ok() refuses; the last of February plus a day then gives 1
    // March.
    const year_month_day same = birth + std::chrono::months{months};
    if (same.ok())
        return same;
    return year_month_day{sys_days{same.year() / same.month() / last} + days{1}};
}

} // namespace

bool operator==(const TDate &a, const TDate &b)
{
    return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day;
}

bool operator!=(const TDate &a, const TDate &b)
{
    return !(a == b);
}

bool operator<(const TDate &a, const TDate &b)
{
    return calendar(a) < calendar(b);
}

bool operator<=(const TDate &a, const TDate &b)
{
    return !(b < a);
}

std::optional<TDate> ParseDate(const String &text)
{
    // The length is tested first, so the positions read here and in the loops below lie within the
    // text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8};
    const std::size_t lengths[3] = {4, 2, 2};
    for (int i = 0; i < 3; ++i)
        for (std::size_t k = starts[i]; k < starts[i] + lengths[i]; ++k) {
            if (text[k] < '0' || text[k] > '9')
                return std::nullopt;
            parts[i] = parts[i] * 10 + (text[k] - '0');
        }
    // The digits alone do not make a day: "2015-02-29" gets this far and is refused by
    // CalendarDay.
    return CalendarDay(parts[0], parts[1], parts[2]);
}

std::optional<TDate> CalendarDay(int year, int month, int day)
{
    const TDate date{year, month, day};
    // The ranges are tested before the conversion because the library's month and day hold small
    // numbers and need not keep one past 255; ok() then settles the length of the month and leap
    // years.
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31 || !calendar(date).ok())
        return std::nullopt;
    return date;
}

std::optional<TDate> ReadDateEntry(const String &text)
{
    return ParseDate(TrimBlanks(text));
}

String DateText(const TDate &date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
    return text;
}

std::optional<TDate> DayOf(const String &dateTime)
{
    // A text shorter than ten characters comes through whole and fails ParseDate's test of length.
    // What follows the tenth character is not looked at.
    return ParseDate(dateTime.substr(0, 10));
}

TDate Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

long DayNumber(const TDate &date)
{
    return long(sys_days{calendar(date)}.time_since_epoch().count());
}

TDate DateOfDayNumber(long days)
{
    const year_month_day date{sys_days{std::chrono::days{days}}};
    return {int(date.year()), int(unsigned(date.month())), int(unsigned(date.day()))};
}

std::optional<TAge> AgeOn(const TDate &birth, const TDate &day)
{
    const year_month_day from = calendar(birth);
    const year_month_day to = calendar(day);
    if (to < from)
        return std::nullopt;
    // The months between the two months, less one where the last is not
    // yet completed on the day.
    int months = (int(to.year()) - int(from.year())) * 12 + int(unsigned(to.month())) - int(unsigned(from.month()));
    // The difference of months is at most one too many. From 31 January to 1 March it is 2, but
    // the second month completes on 31 March, so the age is 1 month, completed that very day.
    if (completed(from, months) > to)
        --months;
    return TAge{months / 12, months % 12};
}

TAge AgeMoved(const TAge &age, bool monthsKnown, const TDate &from, const TDate &to)
{
    const bool forward = from <= to;
    // AgeOn is given the earlier day first, so it has an answer to dereference; the sign is put
    // back afterwards.
    const int span = (forward ? AgeOn(from, to) : AgeOn(to, from))->TotalMonths() * (forward ? 1 : -1);
    // Division cuts towards zero, so a part of a year does not count in either direction. Going
    // back 18 months, an age of 10 years and 2 months becomes 8 years and 8 months, while 10 years
    // without known months becomes 9.
    const int total = monthsKnown ? age.TotalMonths() + span : (age.Years + span / 12) * 12;
    if (total <= 0)
        return {};
    return {total / 12, monthsKnown ? total % 12 : 0};
}

std::optional<int> DaysOld(const TDate &birth, const TDate &day)
{
    if (day < birth)
        return std::nullopt;
    return int((sys_days{calendar(day)} - sys_days{calendar(birth)}).count());
}
