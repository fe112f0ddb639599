// The columns of the record's CSV files, in one table for the export that
// writes them and the import that reads them back: each column's name in
// the export's header, and the plainer name a person may type instead.
// For the record's own sources.
#pragma once

#include "SysUtils.h"

#include <cstddef>
#include <optional>

enum class TCsvColumn { Name, Date, Height, Weight, Figure, Category, Standard, Age, Months, Sex, Waist };

struct TCsvColumnNames
{
    TCsvColumn Column;
    const char *Exported; // "身高(公分)"
    const char *Plain;    // "身高", or nullptr where the export's name is the only one
    // False for the export's columns that an import passes over: the
    // results go to the person importing them, and are judged afresh.
    bool Imported;
};

// In the export's order.
constexpr std::size_t kCsvColumnCount = 11;
extern const TCsvColumnNames kCsvColumns[kCsvColumnCount];

const TCsvColumnNames &CsvColumnNames(TCsvColumn column);
// A column by the name a person types: the plain one where there is one.
const char *PlainColumnName(TCsvColumn column);
// The column a header's name gives, by either of its names, blanks around
// it, full-width parentheses and the case of Latin letters aside.
std::optional<TCsvColumn> CsvColumnNamed(const String &name);
// The columns an import takes, by their plain names: 「日期、身高、…」.
String ImportedColumnNames();

// A field of a CSV file the program writes: the user's text kept from
// running as a formula in a spreadsheet, and quoted where it must be.
String CsvText(const String &text);
// A field of the program's own words and numbers, quoted where it must be
// and otherwise as it is, so that a negative number stays a number.
String CsvQuoted(const String &field);
