// Reading an imported result's date and time: the text split into its day
// and its time of day, each read by its own small grammar, so that a
// fault says which half is wrong.
#include "RecordsImportDates.h"

#include <array>
#include <utility>

const char *const kTakenAtForms = "2025-01-05 或 2025/1/5，可加上時間 07:30、07:30:15 或「上午 7:30」";

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The runs of digits between single separators: "2025/1/5" is {2025, 1, 5}
// with each run's length; nullopt where anything else is there, or more
// than three runs. Held in place, as every line of a file asks it.
struct TDigitRun
{
    int Value = 0;
    std::size_t Length = 0;
};
struct TDigitRuns
{
    std::array<TDigitRun, 3> Runs{};
    std::size_t Count = 1;
    const TDigitRun &operator[](std::size_t i) const { return Runs[i]; }
    std::size_t size() const { return Count; }
};
std::optional<TDigitRuns> digitRuns(const String &text, char separator)
{
    TDigitRuns runs;
    for (const char c : text) {
        TDigitRun &last = runs.Runs[runs.Count - 1];
        if (c == separator) {
            if (last.Length == 0 || runs.Count == runs.Runs.size())
                return std::nullopt;
            ++runs.Count;
        } else if (isDigit(c) && last.Length < 6) {
            last.Value = last.Value * 10 + (c - '0');
            ++last.Length;
        } else {
            return std::nullopt;
        }
    }
    if (runs.Runs[runs.Count - 1].Length == 0)
        return std::nullopt;
    return runs;
}

// 0-99 as two digits, "07".
String twoDigits(int value)
{
    return {char('0' + value / 10), char('0' + value % 10)};
}

// The day of a date's half; Ambiguous where three numbers do not begin
// with a year of four digits.
TTakenAtFault readDay(const String &text, TDate &day)
{
    for (const char separator : {'-', '/', '.'}) {
        const std::optional<TDigitRuns> runs = digitRuns(text, separator);
        if (!runs || runs->size() != 3)
            continue;
        const TDigitRun &year = (*runs)[0], &month = (*runs)[1], &date = (*runs)[2];
        if (year.Length != 4)
            return TTakenAtFault::Ambiguous;
        // The ISO form is strict; the desktop's slashes may leave out the zeros.
        const bool strict = separator == '-';
        if (separator == '.' || month.Length > 2 || date.Length > 2 ||
            (strict && (month.Length != 2 || date.Length != 2)))
            return TTakenAtFault::NotADate;
        const std::optional<TDate> parsed = CalendarDay(year.Value, month.Value, date.Value);
        if (!parsed)
            return TTakenAtFault::NotADate;
        day = *parsed;
        return TTakenAtFault::None;
    }
    return TTakenAtFault::NotADate;
}

// The time after 上午 or 下午: an hour of 1 to 12, where 上午 12 is midnight's
// hour and 下午 12 noon's.
std::optional<String> twelveHour(const String &text, bool afternoon)
{
    const std::optional<String> time = ReadTimeOfDay(text);
    if (!time)
        return std::nullopt;
    const int hour = ((*time)[0] - '0') * 10 + ((*time)[1] - '0');
    if (hour < 1 || hour > 12)
        return std::nullopt;
    const int hour24 = hour % 12 + (afternoon ? 12 : 0);
    return twoDigits(hour24) + time->substr(2);
}

std::optional<String> readTime(const String &text)
{
    for (const auto &[marker, afternoon] : {std::pair<const char *, bool>{"上午", false}, {"下午", true}}) {
        const String mark = marker;
        if (text.compare(0, mark.size(), mark) == 0)
            return twelveHour(TrimBlanks(text.substr(mark.size())), afternoon);
        if (text.size() > mark.size() && text.compare(text.size() - mark.size(), mark.size(), mark) == 0)
            return twelveHour(TrimBlanks(text.substr(0, text.size() - mark.size())), afternoon);
    }
    return ReadTimeOfDay(text);
}

} // namespace

std::optional<String> ReadTimeOfDay(const String &text)
{
    const std::optional<TDigitRuns> runs = digitRuns(text, ':');
    if (!runs || runs->size() < 2 || runs->size() > 3 || (*runs)[0].Length > 2)
        return std::nullopt;
    const int limits[3] = {24, 60, 60};
    int parts[3] = {0, 0, 0};
    for (std::size_t i = 0; i < runs->size(); ++i) {
        if ((i > 0 && (*runs)[i].Length != 2) || (*runs)[i].Value >= limits[i])
            return std::nullopt;
        parts[i] = (*runs)[i].Value;
    }
    return twoDigits(parts[0]) + ":" + twoDigits(parts[1]) + ":" + twoDigits(parts[2]);
}

TTakenAt ReadTakenAt(const String &text)
{
    TTakenAt read;
    // The day ends at the first blank, or at the "T" of the ISO form.
    std::size_t end = text.find_first_of(" \tT");
    const String day = text.substr(0, end);
    read.Fault = readDay(day, read.Day);
    if (read.Fault != TTakenAtFault::None)
        return read;
    if (end == String::npos) {
        read.Time = "00:00:00";
        return read;
    }
    const bool iso = text[end] == 'T';
    const String rest = iso ? text.substr(end + 1) : TrimBlanks(text.substr(end));
    const std::optional<String> time = iso ? ReadTimeOfDay(rest) : readTime(rest);
    if (!time || (iso && day.find('-') == String::npos)) {
        read.Fault = TTakenAtFault::NotATime;
        return read;
    }
    read.Time = *time;
    read.Timed = true;
    return read;
}
