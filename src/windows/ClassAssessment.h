// A class assessed at once, as the WHO's survey software does it: every
// line of a CSV file of children (ClassSheet) written back with its age in
// months, BMI, Taiwan's category, the WHO's z-scores and a note, to a file
// saved whole. It runs without a display, for `BMI --assess IN.csv
// OUT.csv`, and from the record window's 「批次評估…」.
#pragma once

#include "ClassSheet.h"

#include <iosfwd>

// The columns added to each line, after the file's own.
std::vector<String> ClassAddedColumns();
// A line's texts for those columns: 月齡 (two decimals), BMI, 分類 (from 2
// years on), the z-scores that its measurements and age allow, and 註記:
// what could not be read, the values the WHO flags, and under 2 years
// the WHO's words beyond ±2 SD.
std::vector<String> AssessClassLine(const TClassLine &line);

struct TClassRun
{
    // Why nothing was written: the input could not be read or assessed,
    // or the output not saved; empty when the output was written.
    String Failure;
    std::size_t Lines = 0;
    // 「第 3 行：…」 for each line that could not be read whole.
    std::vector<String> Unreadable;
};

// Reads the file at inPath, assesses every line and saves the output at
// outPath whole or not at all.
TClassRun AssessClassFile(const String &inPath, const String &outPath);

// `BMI --assess IN.csv OUT.csv`, given the arguments after --assess: the
// exit status, 0 when every line was read, 1 when any was not (each named
// on err) or the files failed, 2 for arguments of another form.
int AssessCommand(const std::vector<String> &arguments, std::ostream &err);
