// Results read back from a CSV file, to be kept in a person's record: the
// program's own export, or a plain table that a person kept elsewhere.
// Everything in the file is checked before anything is kept, so a file is
// taken whole or not at all, and the user is told every fault at once,
// each with its line, to mend the file in one go.
//
// What a file may be:
//   - UTF-8, with or without a byte-order mark; anything else is refused.
//   - Its first line that is not blank is the header; the separator is the
//     comma, the semicolon or the tab, whichever makes that line a header.
//   - Fields as RFC 4180 quotes them; lines ended by CR LF, LF or CR; blank
//     lines (and lines of empty fields) anywhere are skipped.
//   - Columns are found by their header's name, in any order, blanks around
//     it and full-width parentheses allowed: 日期 (or 日期時間), 身高 (or
//     身高(公分)) and 體重 (or 體重(公斤)) are needed; 腰圍 (or 腰圍(公分)),
//     年齡 (or 年齡(歲)), 月數 and 性別 may be there (RecordsColumns.h). The
//     export's 姓名, BMI, 分類 and 標準 are passed over: the results go to
//     the person importing them, and their category is judged afresh. Any other column is
//     refused, naming it, so that nothing the user wrote is silently lost.
//   - The export's guard against formulas, an apostrophe before a field
//     that begins with =, +, -, @, a tab or a CR, is taken off.
//   - A date is YYYY-MM-DD, or with a time HH:MM or HH:MM:SS after a space;
//     a date alone is kept at 00:00:00. It is neither after today (nor,
//     today, after now) nor before the birth date, when that is known.
//   - Height 50-272 cm, weight 2-650 kg, waist 30-250 cm in half-width
//     digits with at most one decimal ("13.5"; more decimals are rounded to
//     one, half away from zero, and counted); age 0-130 years and months
//     0-11 (with an age) in whole numbers; sex 男 or 女. Height and weight
//     are needed, the rest may be empty.
#pragma once

#include "Dates.h"
#include "Records.h"

#include <optional>
#include <vector>

// At most this many faults are listed, the last line then saying how many
// more there are, so that a file that is wrong throughout does not bury
// the user in a list of thousands.
constexpr std::size_t kMostImportErrors = 20;

struct TRecordsImport
{
    // Every result of the file, in its order, when there is no error: the
    // time taken, height and weight, and the age, months, sex and waist the
    // file gave; no Id is given.
    std::vector<TRecord> Records;
    // In Traditional Chinese, each beginning 「第 3 行：」 where a line is at
    // fault, with the file's text quoted in 「」 as it is (cut after 20
    // characters). A file that is not UTF-8, has no header that names the
    // columns needed, or holds no results gets one error alone.
    std::vector<String> Errors;
    // How many heights, weights and waists had more than one decimal and
    // were rounded to one, for the report.
    int Rounded = 0;
};

// Reads bytes, a whole CSV file. today and now, the time of day as
// "HH:MM:SS", are the local date and time; birth is the person's birth
// date, if known. A now of another form is a programming error.
TRecordsImport ParseRecordsCsv(const String &bytes, const TDate &today, const String &now,
                               const std::optional<TDate> &birth = std::nullopt);
