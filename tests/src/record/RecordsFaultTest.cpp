// Every write, sync, rename and link of six operations failed in turn, with
// a full disk (ENOSPC) and a failing one (EIO): a keep, the upgrade of an
// earlier record, an import, setting a person's facts, an export and the
// PDF. After each, the record is whole, either as it was or as the
// operation left it, and so is the file written; the message says what
// really happened, in Chinese. Each failure runs in a child process, so
// that each starts from the same files.
#include "FaultShim.h"
#include "Files.h"
#include "PdfPage.h"
#include "Records.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <regex>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

String fileBytes(const String &path)
{
    std::ifstream in(path, std::ios::binary);
    return in ? String(std::istreambuf_iterator<char>(in), {}) : String("none");
}

void writeBytes(const String &path, const String &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
    chmod(path.c_str(), 0600);
}

// Everything the record holds, every table's rows in order, after SQLite
// has rolled back whatever a failure left half done, as the next opening
// does; "none" where there is no file.
String recordState(const String &path)
{
    if (!fs::exists(path))
        return "none";
    sqlite3 *db = nullptr;
    String state;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open";
    }
    const auto dump = [&](const String &sql) {
        sqlite3_stmt *rows = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &rows, nullptr) != SQLITE_OK) {
            state += "[" + sql + " failed]";
            return;
        }
        while (sqlite3_step(rows) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(rows); ++i) {
                const unsigned char *text = sqlite3_column_text(rows, i);
                state += (text ? reinterpret_cast<const char *>(text) : "NULL") + String("|");
            }
            state += "\n";
        }
        sqlite3_finalize(rows);
    };
    dump("PRAGMA user_version");
    std::vector<String> tables;
    sqlite3_stmt *names = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name", -1, &names, nullptr);
    while (sqlite3_step(names) == SQLITE_ROW)
        tables.push_back(reinterpret_cast<const char *>(sqlite3_column_text(names, 0)));
    sqlite3_finalize(names);
    for (const String &table : tables)
        dump("SELECT * FROM \"" + table + "\" ORDER BY rowid");
    sqlite3_close(db);
    return state;
}

TRecord resultAt(int minutes)
{
    TRecord record;
    record.TakenAt = "2024-05-01 08:" + String(minutes < 10 ? "0" : "") + std::to_string(minutes % 60) + ":00";
    record.HeightTenths = 1700 + minutes;
    record.WeightTenths = 650 + minutes;
    return record;
}

// A record of one person, 本人, with two results.
void makeRecord(const String &path)
{
    TRecordStore store(path);
    const long long id = store.AddPerson("本人");
    std::vector<TRecord> two{resultAt(1), resultAt(2)};
    store.KeepMany(id, two);
}

struct TOperation
{
    const char *name;
    // Makes the files the operation starts from, in an empty folder.
    std::function<void(const String &folder)> prepare;
    // Runs it; raises what it raises.
    std::function<void(const String &folder)> run;
};

const TOperation kOperations[] = {
    {"a keep", [](const String &f) { makeRecord(f + "/r.sqlite3"); },
     [](const String &f) {
         TRecord r = resultAt(3);
         TRecordStore(f + "/r.sqlite3").Keep(1, r);
     }},
    {"the upgrade", [](const String &f) { fs::copy_file(BMI_RECORD_V2_FIXTURE, f + "/r.sqlite3"); },
     [](const String &f) { TRecordStore(f + "/r.sqlite3").People(); }},
    {"an import", [](const String &f) { makeRecord(f + "/r.sqlite3"); },
     [](const String &f) {
         std::vector<TRecord> many;
         for (int i = 0; i < 50; ++i)
             many.push_back(resultAt(10 + i));
         TRecordStore(f + "/r.sqlite3").KeepMany(1, many);
     }},
    {"setting facts", [](const String &f) { makeRecord(f + "/r.sqlite3"); },
     [](const String &f) {
         TPersonFacts facts;
         facts.Sex = TSex::Female;
         facts.BirthDate = TDate{2000, 1, 1};
         TRecordStore(f + "/r.sqlite3").SetFacts(1, facts);
     }},
    {"an export", [](const String &f) { writeBytes(f + "/out", "old"); },
     [](const String &f) {
         const std::vector<TRecord> records{resultAt(1), resultAt(2)};
         ExportCsv(f + "/out", "本人", records, {{"22.49", "正常範圍", "成人"}, {"22.50", "正常範圍", "成人"}});
     }},
    {"the PDF", [](const String &f) { writeBytes(f + "/out", "old"); },
     [](const String &f) {
         TPdfPage page("本人 的 BMI 紀錄");
         page.Canvas().TextOut(72, 72, "本人");
         page.Save(f + "/out");
     }},
};

// The outcome of one run in a child process: how many calls it made, and
// "ok" or the message it raised.
struct TRun
{
    long Calls = 0;
    String Said;
};

TRun runInChild(const TOperation &operation, const String &folder, long at, int error)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {0, "no pipe"};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        String said = "ok";
        FaultStart(at, error);
        try {
            operation.run(folder);
        } catch (const ERecordError &e) {
            said = e.Message;
        } catch (const EFileError &e) {
            said = "無法儲存：" + SaveFailureReason(e, folder + "/out");
        }
        const String report = std::to_string(FaultStop()) + "\n" + said;
        _exit(write(channel[1], report.data(), report.size()) == ssize_t(report.size()) ? 0 : 1);
    }
    close(channel[1]);
    String report;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, std::size_t(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.find('\n') == String::npos)
        return {0, "the child did not end well: " + report};
    return {std::atol(report.c_str()), report.substr(report.find('\n') + 1)};
}

class Faults : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String pattern = (fs::temp_directory_path() / "bmi-faults-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    // A fresh folder holding what operation starts from.
    String prepared(const TOperation &operation)
    {
        const String folder = root + "/files";
        fs::remove_all(folder);
        fs::create_directories(folder);
        chmod(folder.c_str(), 0700);
        operation.prepare(folder);
        return folder;
    }

    // The record's state and the output's bytes together. A PDF holds the
    // moment it was made, so any whole one counts as the new file.
    static String state(const String &folder)
    {
        String out = fileBytes(folder + "/out");
        const String end = "%%EOF\n";
        if (out.rfind("%PDF-", 0) == 0 && out.size() > end.size() &&
            out.compare(out.size() - end.size(), end.size(), end) == 0)
            out = "a whole PDF";
        return recordState(folder + "/r.sqlite3") + "\n--\n" + out;
    }

    String root;
};

TEST_F(Faults, EveryWriteAndSyncFailedInTurnLeavesEachFileWholeAndTellsTheTruth)
{
    long runs = 0;
    for (const TOperation &operation : kOperations) {
        SCOPED_TRACE(operation.name);
        String folder = prepared(operation);
        const String before = state(folder);
        const TRun clean = runInChild(operation, folder, 0, 0);
        ASSERT_EQ(clean.Said, "ok");
        ASSERT_GT(clean.Calls, 0);
        const String after = state(folder);
        ASSERT_NE(before, after);
        for (long at = 1; at <= clean.Calls; ++at)
            for (const int error : {ENOSPC, EIO}) {
                SCOPED_TRACE("call " + std::to_string(at) + " of " + std::to_string(clean.Calls) + " failed with " +
                             (error == EIO ? "EIO" : "ENOSPC"));
                folder = prepared(operation);
                const TRun failed = runInChild(operation, folder, at, error);
                ++runs;
                const String now = state(folder);
                const bool old = now == before, whole = old || now == after;
                EXPECT_TRUE(whole) << now;
                if (failed.Said == "ok") {
                    EXPECT_FALSE(old) << "done, it said, but nothing changed";
                    continue;
                }
                const String said = failed.Said;
                // The cause, or where the system's word for it was lost on
                // the way, both causes it may have been.
                EXPECT_TRUE(said.find(error == EIO ? "輸入／輸出錯誤" : "空間已滿") != String::npos ||
                            said.find("可能是空間已滿，或磁碟") != String::npos)
                    << said;
                // What the message claims of the files is so.
                for (const char *unchanged : {"保持原樣", "沒有寫入", "不會留在紀錄裡"})
                    EXPECT_TRUE(old || said.find(unchanged) == String::npos) << said;
                EXPECT_TRUE(!old || said.find("檔案已寫入") == String::npos) << said;
                // No English of the system's: nothing but the names of
                // files, each in 「」, is written in Latin letters.
                const String words = std::regex_replace(said, std::regex("「[^」]*」"), "");
                EXPECT_FALSE(std::regex_search(words, std::regex("[A-Za-z]{3,}"))) << said;
            }
        std::cout << operation.name << ": " << clean.Calls << " failure points x 2 errors\n";
    }
    std::cout << "runs: " << runs << ", each left every file whole\n";
}

} // namespace
