// Results read back from a CSV file, to be kept in a person's record: the
// program's own export, or a plain table that a person kept elsewhere.
// Everything in the file is checked before anything is kept, so a file is
// taken whole or not at all, and the user is told every fault at once,
// each with its line, to mend the file in one go.
//
// What a file may be:
//   - UTF-8, with or without a byte-order mark, UTF-16 with one, or Big5
//     (RecordsDecode.h); the report names the encoding read.
//   - Its first line that is not blank is the header; the separator is the
//     comma, the semicolon or the tab, whichever makes that line a header.
//     A header of question marks, what a spreadsheet writes for Chinese it
//     could not save, is refused saying how to save the file as UTF-8.
//   - Fields as RFC 4180 quotes them; lines ended by CR LF, LF or CR; blank
//     lines (and lines of empty fields) anywhere are skipped. At most
//     kMostImportColumns columns a line, and kMostImportResults results.
//   - Columns are found by their header's name, in any order: the
//     program's own (日期, 身高, 體重, 腰圍, 年齡, 月數, 性別, RecordsColumns.h)
//     and, where the header is not the program's own, by the mapping step,
//     which starts from a guess (RecordsMapping.h). Columns passed over are
//     named in the report; a column without a name that holds values is
//     refused, naming its place; a name in pounds or inches is refused.
//   - The export's guard against formulas, an apostrophe before a field
//     that begins with =, +, -, @, a tab or a CR, is taken off.
//   - A date in one of the forms of RecordsImportDates.h; a date alone is
//     kept at 00:00:00. It is neither after today (nor, today, after now)
//     nor before the birth date, when that is known.
//   - Height 50-272 cm, weight 2-650 kg, waist 30-250 cm in half-width
//     digits with at most one decimal ("13.5"; more decimals are rounded to
//     one, half away from zero, and counted); a waist of 0 is none; age
//     0-130 years and months 0-11 (with an age) in whole numbers; sex 男
//     or 女. A file without heights takes, for each result, the person's
//     latest kept height on or before its day, else the height the user
//     gave in the mapping step.
#pragma once

#include "Dates.h"
#include "Records.h"
#include "RecordsMapping.h"

#include <optional>
#include <utility>
#include <vector>

// At most this many faults are listed, the last line then saying how many
// more there are, so that a file that is wrong throughout does not bury
// the user in a list of thousands.
constexpr std::size_t kMostImportErrors = 20;

// Beyond these a file is refused whole: a table of results has a few
// columns and, for a lifetime of daily weighing, some tens of thousands of
// lines, and a file of megabytes of separators must be told so at once.
constexpr std::size_t kMostImportColumns = 200;
constexpr std::size_t kMostImportResults = 500000;

// A file opened for import: its text, its header and its first lines,
// for the mapping step to show.
struct TImportTable
{
    String Text;     // UTF-8
    String Encoding; // as DecodeImportText names it
    char Separator = ',';
    int HeaderLine = 0;
    std::vector<String> Header;
    std::vector<std::vector<String>> FirstRows; // at most kImportPreviewRows
    // Why the file cannot be imported at all, in one sentence; empty when it can.
    String Refusal;
};
constexpr std::size_t kImportPreviewRows = 5;

TImportTable OpenImportTable(const String &bytes);

// What the person importing already has and what the mapping step asked:
// their kept heights by day, and a height for results without one.
struct TImportChoice
{
    std::vector<TImportRole> Roles; // one a column of the header
    std::vector<std::pair<TDate, int>> KeptHeights; // day and tenths, in any order
    std::optional<int> HeightTenths;
};

struct TRecordsImport
{
    // Every result of the file, in its order, when there is no error: the
    // time taken, height and weight, and the age, months, sex and waist the
    // file gave; no Id is given.
    std::vector<TRecord> Records;
    // In Traditional Chinese, each beginning 「第 3 行：」 where a line is at
    // fault, with the file's text quoted in 「」 as it is (cut after 20
    // characters). A file that cannot be decoded, has no header that names
    // the columns needed, or holds no results gets one error alone.
    std::vector<String> Errors;
    // How many heights, weights and waists had more than one decimal and
    // were rounded to one, for the report.
    int Rounded = 0;
    // For the report: the encoding read, the names of the columns passed
    // over, and how many heights came from the record and from the step.
    String Encoding;
    std::vector<String> PassedOver;
    int HeightsFromRecord = 0;
    int HeightsGiven = 0;

    // An import of nothing, for these faults.
    static TRecordsImport Refused(std::vector<String> errors)
    {
        TRecordsImport refused;
        refused.Errors = std::move(errors);
        return refused;
    }
};

// Reads table's results by choice. today and now, the time of day as
// "HH:MM:SS", are the local date and time; birth is the person's birth
// date, if known. A now of another form, or roles of another count than
// the header's, is a programming error.
TRecordsImport ReadImportTable(const TImportTable &table, const TImportChoice &choice, const TDate &today,
                               const String &now, const std::optional<TDate> &birth = std::nullopt);

// Reads bytes, a whole CSV file, as the program's own export or a table
// of its column names, without a mapping step: any other column is refused
// by name.
TRecordsImport ParseRecordsCsv(const String &bytes, const TDate &today, const String &now,
                               const std::optional<TDate> &birth = std::nullopt);
