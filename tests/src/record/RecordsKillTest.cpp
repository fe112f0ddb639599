// A child process keeps results in a loop and is killed with SIGKILL at a
// random moment, again and again; after each kill the database must open,
// pass SQLite's integrity check, and hold only whole results: each one as it
// was written, every result that the child saw kept, and of the keep it was
// killed in either all or nothing.
//
//   records_kill_test [runs] [seed]
#include "Records.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

namespace {

const String kName = "陳大文";

// Hundredths carry the run and the number of the result, so that every
// result read back can be compared with what was written for it. The
// standard's text is of a length that varies up to a few pages, so that a
// keep writes several pages, some of them overflow pages.
constexpr long long kPerRun = 100000;

TRecord resultFor(int run, int i)
{
    TRecord r;
    char takenAt[32];
    std::snprintf(takenAt, sizeof takenAt, "2026-%02d-%02d %02d:%02d:%02d", 1 + run / 28 % 12, 1 + run % 28,
                  i / 3600 % 24, i / 60 % 60, i % 60);
    r.TakenAt = takenAt;
    r.HeightCm = 100 + (run * 7 + i) % 120;
    r.WeightKg = 20 + (run * 13 + i * 3) % 150;
    r.Hundredths = run * kPerRun + i;
    r.Category = "第 " + std::to_string(run) + " 次第 " + std::to_string(i) + " 筆";
    r.Standard = "依兒童及青少年標準（女生 7.5 歲）";
    for (int n = (run * 31 + i * 37) % 1200; n > 0; --n)
        r.Standard += "標";
    if (i % 3 != 0) {
        r.AgeYears = i % 18;
        r.AgeMonths = i % 12;
        r.Sex = i % 3 == 1 ? TSex::Male : TSex::Female;
    }
    if (i % 2 == 0)
        r.WaistCm = 50 + i % 100;
    return r;
}

bool same(const TRecord &a, const TRecord &b)
{
    return a.TakenAt == b.TakenAt && a.HeightCm == b.HeightCm && a.WeightKg == b.WeightKg &&
           a.Hundredths == b.Hundredths && a.Category == b.Category && a.Standard == b.Standard &&
           a.AgeYears == b.AgeYears && a.AgeMonths == b.AgeMonths && a.Sex == b.Sex && a.WaistCm == b.WaistCm;
}

// The child: says 'b' before each keep and 'c' after it, until it is killed.
[[noreturn]] void keepForever(const String &path, int run, int say)
{
    try {
        TRecordStore store(path);
        for (int i = 0;; ++i) {
            TRecord r = resultFor(run, i);
            if (write(say, "b", 1) != 1)
                _exit(4);
            store.Keep(kName, r);
            if (write(say, "c", 1) != 1)
                _exit(4);
        }
    } catch (const ERecordError &e) {
        std::fprintf(stderr, "the child could not keep: %s\n", e.what());
        _exit(3);
    }
}

String integrity(const String &path)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *check = nullptr;
    String result = "could not be checked";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW)
        result = reinterpret_cast<const char *>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    sqlite3_close(db);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 200;
    const unsigned seed = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : std::random_device()();
    std::printf("%d runs, seed %u\n", runs, seed);
    std::mt19937 random(seed);
    // Up to 50 ms: a keep takes a few milliseconds, most of them in its
    // commit, so the kills fall before the first keep, inside keeps and
    // between them.
    std::uniform_int_distribution<int> delayMicroseconds(0, 50000);

    String folder = (std::filesystem::temp_directory_path() / "bmi-kill-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const String path = folder + "/records/records.sqlite3";
    std::map<int, int> keptInRun; // run -> results of it in the file
    int insideKeep = 0, withJournal = 0, wholeInside = 0, absentInside = 0, failures = 0;
    std::size_t lastCount = 0;

    for (int run = 0; run < runs && failures == 0; ++run) {
        int channel[2];
        if (pipe(channel) != 0) {
            std::perror("pipe");
            return 1;
        }
        // No connection is open here, so the child starts with none of ours.
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            keepForever(path, run, channel[1]);
        }
        close(channel[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFSIGNALED(status)) {
            std::printf("run %d: the child ended by itself (status %d)\n", run, status);
            ++failures;
            break;
        }
        int begun = 0, committed = 0;
        char said[4096];
        for (ssize_t n; (n = read(channel[0], said, sizeof said)) > 0;)
            for (ssize_t k = 0; k < n; ++k)
                (said[k] == 'b' ? begun : committed) += 1;
        close(channel[0]);
        const bool killedInKeep = begun > committed;
        struct stat journal;
        const bool hotJournal = stat((path + "-journal").c_str(), &journal) == 0 && journal.st_size > 0;
        insideKeep += killedInKeep;
        withJournal += hotJournal;

        std::vector<TRecord> records;
        try {
            records = TRecordStore(path).Read(kName);
        } catch (const ERecordError &e) {
            std::printf("run %d: the database could not be read: %s\n", run, e.what());
            ++failures;
            break;
        }
        // Killed before the first keep made the file: also just after it said
        // it would begin, which a loaded machine makes likely.
        if (records.empty() && !std::filesystem::exists(path))
            continue;
        const String check = integrity(path);
        if (check != "ok") {
            std::printf("run %d: integrity check says %s\n", run, check.c_str());
            ++failures;
        }
        std::map<int, int> found;
        for (const TRecord &r : records) {
            const int ofRun = int(r.Hundredths / kPerRun), i = int(r.Hundredths % kPerRun);
            ++found[ofRun];
            if (ofRun > run || (ofRun == run && i >= begun) || !same(r, resultFor(ofRun, i))) {
                std::printf("run %d: result %d of run %d is not as written\n", run, i, ofRun);
                ++failures;
            }
        }
        // Earlier runs keep what they had; this run has every result the
        // child saw kept, and the one it was killed in wholly or not at all.
        for (const auto &[earlier, count] : keptInRun)
            if (found[earlier] != count) {
                std::printf("run %d: run %d had %d results, now %d\n", run, earlier, count, found[earlier]);
                ++failures;
            }
        const int now = found[run];
        if (now != committed && now != begun) {
            std::printf("run %d: %d results, but %d were begun and %d seen kept\n", run, now, begun, committed);
            ++failures;
        }
        if (killedInKeep)
            (now == begun ? wholeInside : absentInside) += 1;
        if (now > 0)
            keptInRun[run] = now;
        lastCount = records.size();
    }

    std::printf("%d kills inside a keep (%d with a rollback journal left behind): the result whole after %d, "
                "absent after %d; %zu results in the file at the end\n",
                insideKeep, withJournal, wholeInside, absentInside, lastCount);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    // Kills that all land between keeps would prove nothing of a keep's atomicity.
    if (insideKeep == 0) {
        std::printf("FAILED: no kill landed inside a keep\n");
        return 1;
    }
    if (failures) {
        std::printf("FAILED: %d faults\n", failures);
        return 1;
    }
    return 0;
}
