// Reading a person's record: a name with 10,000 results against a name with
// none in the same file, and against no file at all, each through a store
// made afresh as the program makes one when the history window opens; and
// the first keep of a run into a record of 100 results against one of
// 1,000,000.
#include "History.h"
#include "Identity.h"
#include "Records.h"

#include <QApplication>
#include <QWidget>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>

namespace {

const String kFull = "陳大文";
const String kNone = "林小美";
const String kPageful = "王小明";
constexpr int kResults = 10000;
// As many as the window reads at a time.
constexpr int kPagefulResults = 100;

String folder;

// An adult's result as the panel keeps it.
TRecord adultResult(const String &takenAt)
{
    TRecord r;
    r.TakenAt = takenAt;
    r.HeightTenths = 1700;
    r.WeightTenths = 650;
    return r;
}

String filledPath()
{
    return folder + "/filled/records.sqlite3";
}

// The first result through the store, which makes the file, its schema and
// its person (id 1), then the others in one statement: 10,000 keeps,
// each synced to the disk, would take minutes.
void fill()
{
    TRecord first = adultResult("2000-01-01 00:00:00");
    TRecordStore store(filledPath());
    store.Keep(store.AddPerson(kFull), first);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(filledPath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const String sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                       std::to_string(kResults - 1) +
                       ") INSERT INTO results (person_id, taken_at, height_tenths, weight_tenths, age_years, "
                       "age_months, sex, waist_tenths) SELECT 1, datetime('2000-01-01', '+' || (i * 7) || ' hours'), "
                       "1600 + i % 300, 500 + i % 400, 30 + i % 40, NULL, "
                       "CASE i % 3 WHEN 0 THEN 'M' WHEN 1 THEN 'F' END, 700 + i % 300 FROM n";
    const String pageful = "INSERT INTO people (name_key, name) VALUES ('" + kPageful + "', '" + kPageful + "'); "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                           std::to_string(kPagefulResults) +
                           ") INSERT INTO results (person_id, taken_at, height_tenths, weight_tenths) "
                           "SELECT (SELECT id FROM people WHERE name_key = '" + kPageful +
                           "'), datetime('2000-01-01', '+' || (i * 7) || ' hours'), 1700, 650 FROM n";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_exec(db, pageful.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::cerr << "filling the database failed: " << sqlite3_errmsg(db) << "\n";
        std::exit(1);
    }
    sqlite3_close(db);
}

// A record of count results of one name, each filled straight into the
// file after the first, then one keep through the store, as the run before
// this one would have made: the file is then as the program left it.
String keepPath(int count)
{
    return folder + "/keep-" + std::to_string(count) + "/records.sqlite3";
}

void fillForKeeping(int count)
{
    TRecord first = adultResult("2000-01-01 00:00:00");
    TRecordStore(keepPath(count)).Keep(TRecordStore(keepPath(count)).AddPerson(kFull), first);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(keepPath(count).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const String sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                       std::to_string(count - 1) +
                       ") INSERT INTO results (person_id, taken_at, height_tenths, weight_tenths) SELECT 1, "
                       "datetime('2000-01-01', '+' || i || ' hours'), 1700, 650 FROM n";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::cerr << "filling the database failed: " << sqlite3_errmsg(db) << "\n";
        std::exit(1);
    }
    sqlite3_close(db);
    TRecord last = adultResult("2000-01-01 00:30:00");
    TRecordStore(keepPath(count)).Keep(1, last);
}

// The first keep of a run, as 「儲存紀錄」 makes it: a store made afresh.
void KeepInto(benchmark::State &state, int count)
{
    for (auto _ : state) {
        TRecordStore store(keepPath(count));
        TRecord r = adultResult(LocalTimeNow());
        store.Keep(1, r);
        // Taken away again untimed, so that the record keeps its length.
        state.PauseTiming();
        store.Delete(1, r.Id);
        state.ResumeTiming();
    }
}
constexpr int kFewResults = 100;
constexpr int kManyResults = 1000000;
void KeepFew(benchmark::State &state)
{
    KeepInto(state, kFewResults);
}
void KeepMany(benchmark::State &state)
{
    KeepInto(state, kManyResults);
}

// The id of the first person of the name, as the main window finds it; 0
// for none.
long long personNamed(const String &path, const String &name)
{
    const std::vector<TPersonEntry> named = TRecordStore(path).PeopleNamed(name);
    return named.empty() ? 0 : named.front().Id;
}

void ReadRecord(benchmark::State &state, const String &path, const String &name, std::size_t expected)
{
    const long long person = personNamed(path, name);
    for (auto _ : state) {
        TRecordStore store(path);
        const std::vector<TRecord> records = store.Read(person);
        if (records.size() != expected)
            state.SkipWithError("the record does not hold the results it should");
        benchmark::DoNotOptimize(records.data());
    }
}

void ReadFull(benchmark::State &state)
{
    ReadRecord(state, filledPath(), kFull, kResults);
}
void ReadNone(benchmark::State &state)
{
    ReadRecord(state, filledPath(), kNone, 0);
}
void ReadNoFile(benchmark::State &state)
{
    ReadRecord(state, folder + "/empty/records.sqlite3", kFull, 0);
}
// Opening the history window as 「歷史紀錄」 does, until it has been drawn.
void OpenWindow(benchmark::State &state, const String &name)
{
    const long long person = personNamed(filledPath(), name);
    for (auto _ : state) {
        TRecordStore store(filledPath());
        THistoryForm window(nullptr, person, name, store);
        window.Show();
        window.Handle()->repaint();
        QApplication::processEvents();
    }
}
void OpenWindowFull(benchmark::State &state)
{
    OpenWindow(state, kFull);
}
void OpenWindowNone(benchmark::State &state)
{
    OpenWindow(state, kNone);
}
void OpenWindowPageful(benchmark::State &state)
{
    OpenWindow(state, kPageful);
}

BENCHMARK(KeepFew)->Unit(benchmark::kMillisecond);
BENCHMARK(KeepMany)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenWindowFull)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenWindowNone)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenWindowPageful)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadFull)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadNone)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadNoFile)->Unit(benchmark::kMicrosecond);

// Keeps each run's time so that the pairs can be printed as ratios; with
// repetitions (interleaved at random, so that a busy moment of the machine
// falls on both sides of a ratio alike), the median of each.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            const double scale = run.time_unit == benchmark::kMillisecond ? 1000 : 1;
            times[run.run_name.function_name] = run.GetAdjustedRealTime() * scale;
        }
    }
    std::map<std::string, double> times; // microseconds
};

} // namespace

int main(int argc, char **argv)
{
    folder = (std::filesystem::temp_directory_path() / "bmi-records-bench-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        return 1;
    fill();
    fillForKeeping(kFewResults);
    fillForKeeping(kManyResults);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize(BmiProgram());
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::filesystem::remove_all(folder);

    auto &t = reporter.times;
    if (t.count("ReadFull") && t.count("ReadNone") && t.count("ReadNoFile")) {
        std::cout << "\nRatios\n"
                  << "Read() of 10,000 results: " << t["ReadFull"] / 1000 << " ms\n"
                  << "10,000 results / none in the same file: " << t["ReadFull"] / t["ReadNone"] << "\n"
                  << "10,000 results / no file: " << t["ReadFull"] / t["ReadNoFile"] << "\n"
                  << "(start-up and opening the history window are to stay within 1.05 of an empty record; "
                     "this is the store's part of opening the window)\n";
    }
    if (t.count("KeepMany") && t.count("KeepFew"))
        std::cout << "the first keep of a run, 1,000,000 results / 100: " << t["KeepMany"] / t["KeepFew"] << " ("
                  << t["KeepMany"] / 1000 << " ms against " << t["KeepFew"] / 1000
                  << " ms; a keep is to cost the same for a record of any length, within 1.2)\n";
    if (t.count("OpenWindowFull") && t.count("OpenWindowNone"))
        std::cout << "opening the history window, 10,000 results / none: " << t["OpenWindowFull"] / t["OpenWindowNone"]
                  << " (" << t["OpenWindowFull"] / 1000 << " ms against " << t["OpenWindowNone"] / 1000 << " ms)\n";
    if (t.count("OpenWindowFull") && t.count("OpenWindowPageful"))
        std::cout << "opening the history window, 10,000 results / " << kPagefulResults
                  << " (one page): " << t["OpenWindowFull"] / t["OpenWindowPageful"] << "\n";
}
