// A class's measurements in a CSV file, to be assessed at once, as the
// WHO's survey software takes them: a line a child, with the columns 姓名,
// 性別 (男/女, M/F or 1/2), 出生日期, 日期, 身高 and 體重, in any order, among
// any others. The file is read as an import reads one (UTF-8, the comma,
// the semicolon or the tab, RFC 4180 quoting, heights and weights in
// tenths), but a line at fault is not a refusal of the file: every line is
// kept as it was and written back with the columns of its assessment
// added, so that the output has a line for every line of the input. What
// is wrong with a line is said in words for the user.
#pragma once

#include "Dates.h"
#include "Standards.h"

#include <optional>
#include <vector>

// The heights and weights a line may hold, in tenths: from a newborn's,
// whom the WHO's standards start at, to an adult's; the WHO's flags, not
// these, say which are implausible for the age.
inline constexpr int kClassLowestHeightTenths = 300;
inline constexpr int kClassLowestWeightTenths = 5;

struct TClassLine
{
    int Line = 0;                // where it begins in the file, from 1
    std::vector<String> Fields;  // as read, one for each column of the header at least
    TSex Sex = TSex::None;
    std::optional<TDate> Birth;
    std::optional<TDate> Day;
    std::optional<int> HeightTenths;
    std::optional<int> WeightTenths;
    // What could not be read, each naming its column and quoting the text;
    // a line with any is unreadable.
    std::vector<String> Faults;
};

struct TClassSheet
{
    // Why the file cannot be assessed at all (not UTF-8, no header naming
    // the columns); empty when it can.
    String Refusal;
    std::vector<String> Header;
    std::vector<TClassLine> Lines;
};

TClassSheet ReadClassCsv(const String &bytes);

// The sheet written back as CSV (UTF-8 with a byte-order mark, commas, CR
// LF, the user's text kept from running as a formula, as the export
// writes), with the columns named added after the header and, on each
// line, the texts of added, one list a line. Those are the program's own
// numbers and words, which begin with none of the user's text, so they
// are only quoted: a negative z-score stays a number in a spreadsheet.
String ClassCsv(const TClassSheet &sheet, const std::vector<String> &addedColumns,
                const std::vector<std::vector<String>> &added);
