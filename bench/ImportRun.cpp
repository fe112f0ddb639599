// One import of a CSV file into a new record, as the record window makes
// it once the user has chosen the file: read whole, checked, put oldest
// first and kept in one transaction. scripts/bench times it as a whole
// process against SQLite's own command-line tool importing the same rows
// into a table of the same shape, and takes its peak memory beyond that of
// an import of one line.
//
//   import_run write LINES OURS.csv SQLITE.csv
//       writes LINES results as the program imports them, and the same
//       results as rows of the record's table for `sqlite3 .import`;
//   import_run import OURS.csv RECORD
//       imports the file into a new record at RECORD (removed first).
#include "Files.h"
#include "Records.h"
#include "RecordsImport.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// Room for far more than the window takes, so that the file's length alone
// is measured.
constexpr std::size_t kMostBytes = std::size_t(1) << 30;

// The i-th result: one an hour from 2000 on, as varied as a real record.
struct TRow
{
    String TakenAt;
    int Height, Weight, Waist, Age, Months;
    const char *Sex;
};

TRow rowOf(int i)
{
    char taken[32];
    const int day = i / 24;
    // Days of 28 to the month keep every date valid without a calendar.
    std::snprintf(taken, sizeof taken, "%04d-%02d-%02d %02d:00:00", 2000 + day / 336, 1 + day / 28 % 12,
                  1 + day % 28, i % 24);
    return {taken, 1500 + i % 400, 450 + i % 500, 700 + i % 300, 20 + i % 60, i % 12, i % 2 ? "M" : "F"};
}

String tenths(int value)
{
    return std::to_string(value / 10) + "." + std::to_string(value % 10);
}

int write(int lines, const String &ours, const String &theirs)
{
    std::ofstream program(ours, std::ios::binary), table(theirs, std::ios::binary);
    program << "日期,身高,體重,腰圍,年齡,月數,性別\n";
    for (int i = 0; i < lines; ++i) {
        const TRow r = rowOf(i);
        program << r.TakenAt << ',' << tenths(r.Height) << ',' << tenths(r.Weight) << ',' << tenths(r.Waist) << ','
                << r.Age << ',' << r.Months << ',' << (r.Sex[0] == 'M' ? "男" : "女") << '\n';
        // The table's columns in its order, the id first: the person is
        // the first the record holds.
        table << i + 1 << ",1," << r.TakenAt << ',' << r.Height << ',' << r.Weight << ',' << r.Age << ','
              << r.Months << ',' << r.Sex << ',' << r.Waist << '\n';
    }
    return program && table ? 0 : 1;
}

int import(const String &csv, const String &path)
{
    std::remove(path.c_str());
    TRecordsImport read = ParseRecordsCsv(ReadFileWhole(csv, kMostBytes), Today(), LocalTimeNow().substr(11));
    if (!read.Errors.empty()) {
        std::cerr << "import_run: " << read.Errors.front() << "\n";
        return 1;
    }
    OrderForKeeping(read.Records);
    TRecordStore store(path);
    const std::size_t lines = read.Records.size();
    if (std::size_t(store.KeepMany(store.AddPerson("陳大文"), read.Records)) != lines) {
        std::cerr << "import_run: not every result was kept\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const String mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && argc == 5)
        return write(std::stoi(argv[2]), argv[3], argv[4]);
    if (mode == "import" && argc == 4)
        return import(argv[2], argv[3]);
    std::cerr << "usage: import_run write LINES OURS.csv SQLITE.csv | import_run import OURS.csv RECORD\n";
    return 2;
}
