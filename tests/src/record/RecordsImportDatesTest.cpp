/*
 * Checks how ReadTakenAt turns the text of a date cell into a day and a time, or into one of three
 * faults. A table pairs each text with its outcome, and described flattens the result to one line,
 * so that a single string comparison covers day, time, day-alone mark and fault. The cases share
 * no state, so rows can be added or moved freely.
 */
#include "RecordsImportDates.h"

#include <gtest/gtest.h>

namespace {

// A fault is told by itself, so the table claims nothing about what Day and Time hold when a text
// is refused.
String described(const TTakenAt &read)
{
    switch (read.Fault) {
    case TTakenAtFault::NotADate:
        return "not a date";
    case TTakenAtFault::Ambiguous:
        return "ambiguous";
    case TTakenAtFault::NotATime:
        return "not a time";
    case TTakenAtFault::None:
        break;
    }
    // A day alone and a stated midnight would both show 00:00:00; the suffix keeps them apart.
    return DateText(read.Day) + " " + read.Time + (read.Timed ? "" : " (day alone)");
}

// Each form a date and time take in the files people have, and the near
// misses of each.
TEST(RecordsImportDates, ReadsEachFormAndRefusesTheNearMisses)
{
    // The fault tells which part failed: 2025/1/5 24:00 has a good day and a bad time, while
    // 25/1/5 lacks a four-digit year in front and is ambiguous. With 上午 and 下午, 12 counts as 0, so
    // 上午 12:05 gives 00:05 and 下午 12:05 gives 12:05.
    const struct
    {
        const char *text, *read;
    } cases[] = {
        // The program's own, and ISO's with a T.
        {"2025-01-05", "2025-01-05 00:00:00 (day alone)"},
        {"2025-01-05 07:30", "2025-01-05 07:30:00"},
        {"2025-01-05 07:30:15", "2025-01-05 07:30:15"},
        {"2025-01-05T07:30", "2025-01-05 07:30:00"},
        {"2025-01-05T23:59:59", "2025-01-05 23:59:59"},
        {"2025-01-05T07:30Z", "not a time"},
        {"2025-01-05T07:30:15.000", "not a time"},
        {"2025-01-05T", "not a time"},
        {"2025-1-5", "not a date"},
        // The Traditional Chinese desktop's, with and without zeros, a
        // one-digit hour and both halves of the day.
        {"2025/1/5", "2025-01-05 00:00:00 (day alone)"},
        {"2025/01/05", "2025-01-05 00:00:00 (day alone)"},
        {"2025/1/5 7:30", "2025-01-05 07:30:00"},
        {"2025/12/31 23:59:59", "2025-12-31 23:59:59"},
        {"2025/1/5 上午 07:30", "2025-01-05 07:30:00"},
        {"2025/1/5 上午07:30:15", "2025-01-05 07:30:15"},
        {"2025/1/5 上午 12:05", "2025-01-05 00:05:00"},
        {"2025/1/5 下午 12:05", "2025-01-05 12:05:00"},
        {"2025/1/5 下午 1:05", "2025-01-05 13:05:00"},
        {"2025/1/5 11:59:59 下午", "2025-01-05 23:59:59"},
        {"2025/1/5 下午 0:30", "not a time"},
        {"2025/1/5 下午 13:30", "not a time"},
        {"2025/1/5 午後 1:30", "not a time"},
        {"2025/1/5T07:30", "not a time"},
        {"2025/1/5 7:3", "not a time"},
        {"2025/1/5 07:30:", "not a time"},
        {"2025/1/5 24:00", "not a time"},
        {"2025/1/5 07:60", "not a time"},
        {"2025/2/29", "not a date"},
        {"2024/2/29", "2024-02-29 00:00:00 (day alone)"},
        {"1899/12/31", "not a date"},
        {"2025/001/5", "not a date"},
        {"2025//5", "not a date"},
        {"2025/1/5/6", "not a date"},
        {"2025.1.5", "not a date"},
        {"２０２５/1/5", "not a date"},
        {"", "not a date"},
        // Day-first or month-first: never guessed.
        {"5/1/2025", "ambiguous"},
        {"1/5/25", "ambiguous"},
        {"1/5/25 07:30", "ambiguous"},
        {"05-01-2025", "ambiguous"},
        {"5.1.2025", "ambiguous"},
        {"25/1/5", "ambiguous"},
    };
    for (const auto &c : cases) {
        // Several texts share one outcome, so a failure is traceable only with the text beside it.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(described(ReadTakenAt(c.text)), c.read);
    }
}

} // namespace
