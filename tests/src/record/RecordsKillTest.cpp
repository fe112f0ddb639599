// A child process keeps results in a loop and is killed with SIGKILL at a
// random moment, again and again; after each kill the database must open,
// pass SQLite's integrity check, and hold only whole results: each one as it
// was written, every result that the child saw kept, and of the keep it was
// killed in either all or nothing.
//
// Then, a quarter as many times for each earlier schema version (1 to 3),
// a child opens a copy of a record file of that version, large enough that
// its upgrade takes a while, and is killed at a random moment before,
// during or after the upgrade: the file must then be of the earlier version
// as it was, or of this version whole, every result in it with its id and
// figures and belonging to the person it belonged to (for version 1, the
// person its name is the key of).
//
//   records_kill_test [runs] [seed]
#include "Records.h"
#include "Texts.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <thread>

namespace {

const String kName = "陳大文";

// The height carries the run and the weight the number of the result, so
// that every result read back can be compared with what was written for it.
constexpr int kRunBase = 1000;

TRecord resultFor(int run, int i)
{
    TRecord r;
    char takenAt[32];
    std::snprintf(takenAt, sizeof takenAt, "2026-%02d-%02d %02d:%02d:%02d", 1 + run / 28 % 12, 1 + run % 28,
                  i / 3600 % 24, i / 60 % 60, i % 60);
    r.TakenAt = takenAt;
    r.HeightTenths = kRunBase + run;
    r.WeightTenths = 1 + i;
    if (i % 3 != 0) {
        r.AgeYears = i % 18;
        r.AgeMonths = i % 12;
        r.Sex = i % 3 == 1 ? TSex::Male : TSex::Female;
    }
    if (i % 2 == 0)
        r.WaistTenths = 500 + i % 1000;
    return r;
}

bool same(const TRecord &a, const TRecord &b)
{
    return a.TakenAt == b.TakenAt && a.HeightTenths == b.HeightTenths && a.WeightTenths == b.WeightTenths &&
           a.AgeYears == b.AgeYears && a.AgeMonths == b.AgeMonths && a.Sex == b.Sex && a.WaistTenths == b.WaistTenths;
}

// The person of the name, as the main window finds them: the first of that
// name, made where there is none; 0 when looking makes none.
long long personOf(TRecordStore &store, bool make)
{
    const std::vector<TPersonEntry> named = store.PeopleNamed(kName);
    return !named.empty() ? named.front().Id : make ? store.AddPerson(kName) : 0;
}

// The child: says 'b' before each keep and 'c' after it, until it is killed.
[[noreturn]] void keepForever(const String &path, int run, int say)
{
    try {
        TRecordStore store(path);
        const long long person = personOf(store, true);
        for (int i = 0;; ++i) {
            TRecord r = resultFor(run, i);
            if (write(say, "b", 1) != 1)
                _exit(4);
            if (!store.Keep(person, r))
                _exit(6);
            if (write(say, "c", 1) != 1)
                _exit(4);
        }
    } catch (const ERecordError &e) {
        std::fprintf(stderr, "the child could not keep: %s\n", e.what());
        _exit(3);
    }
}

// Runs sql on the file as another program would, and gives every row it
// returns, a line each with its columns between bars; "failed: ..." when it
// fails. The file is opened for writing, so that a journal a kill left
// behind is rolled back first, as any program opening the file does.
String rows(const String &path, const String &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    String result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        result = String("failed: ") + sqlite3_errmsg(db);
    } else {
        int step;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const unsigned char *text = sqlite3_column_text(statement, i);
                result += (i ? "|" : "") + String(text ? reinterpret_cast<const char *>(text) : "NULL");
            }
            result += "\n";
        }
        if (step != SQLITE_DONE)
            result = String("failed: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

// What a child run in a process of its own said down its pipe before it
// was killed, and how it ended.
struct TKilled
{
    bool Signalled = false;
    int Status = 0;
    String Said;
};

// Runs child in a process of its own, which says what it does down the
// pipe it is given and never returns, and kills it with SIGKILL after delay.
TKilled runAndKill(const std::function<void(int say)> &child, std::chrono::microseconds delay)
{
    int channel[2];
    if (pipe(channel) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        child(channel[1]);
        _exit(5);
    }
    close(channel[1]);
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    TKilled killed;
    waitpid(pid, &killed.Status, 0);
    killed.Signalled = WIFSIGNALED(killed.Status);
    char said[4096];
    for (ssize_t n; (n = read(channel[0], said, sizeof said)) > 0;)
        killed.Said.append(said, std::size_t(n));
    close(channel[0]);
    return killed;
}

String integrity(const String &path)
{
    const String result = rows(path, "PRAGMA integrity_check");
    return result.empty() ? result : result.substr(0, result.size() - 1);
}

// Every result with what every version holds of it, in the order of the
// ids, in tenths: what an upgrade must leave as it was. Versions 1 and 2
// kept whole numbers.
const char *const kWholeResults = "SELECT id, taken_at, height_cm * 10, weight_kg * 10, age_years, age_months, "
                                  "sex, waist_cm * 10 FROM results ORDER BY id";
const char *const kResults = "SELECT id, taken_at, height_tenths, weight_tenths, age_years, age_months, sex, "
                             "waist_tenths FROM results ORDER BY id";

const char *earlierResults(int version)
{
    return version < 3 ? kWholeResults : kResults;
}
// Each result's id and the key of the person it belongs to.
const char *const kVersion1Owners = "SELECT id, name FROM results ORDER BY id";
const char *const kOwners = "SELECT r.id, p.name_key FROM results r JOIN people p ON p.id = r.person_id ORDER BY r.id";
// From version 2 on, a person keeps their id, and from version 3 on,
// everything of theirs.
const char *const kPersonOwners = "SELECT r.id, p.id, p.name_key FROM results r JOIN people p ON p.id = r.person_id "
                                  "ORDER BY r.id";
const char *const kPeople = "SELECT id, name_key, name, sex, birth_date FROM people ORDER BY id";

// The statements that grow each earlier version's fixture into a record of
// thousands of results of dozens of people (in version 1, several names of
// one key), each with a standard some hundreds of bytes long, so that its
// upgrade writes a few megabytes; ids are deleted here and there, the last
// one too, so that the id counter stands above the largest id left. Each
// is in that version's own schema.
const char *const kGrowVersion1 =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
    "INSERT INTO results (name, taken_at, height_cm, weight_kg, hundredths, category, standard, "
    "age_years, age_months, sex, waist_cm) SELECT CASE i % 5 WHEN 0 THEN '林大華' "
    "WHEN 1 THEN '林大華 ' WHEN 2 THEN 'Rene' || char(769) WHEN 3 THEN 'Ren' || char(233) "
    "ELSE '王' || (i % 40) END, datetime('2020-01-01', '+' || (i * 5) || ' hours'), "
    "100 + i % 100, 20 + i % 120, 1500 + i, '正常範圍', '依成人標準' || printf('%.*c', i % 700, '.'), "
    "CASE WHEN i % 3 > 0 THEN i % 18 END, CASE WHEN i % 3 = 1 THEN i % 12 END, "
    "CASE i % 3 WHEN 1 THEN 'M' WHEN 2 THEN 'F' END, CASE WHEN i % 2 = 0 THEN 50 + i % 100 END "
    "FROM n; DELETE FROM results WHERE id % 97 = 0 OR id = (SELECT max(id) FROM results)";
const char *const kGrowVersion2 =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
    "INSERT INTO people (name_key, name, sex, birth_date) SELECT '王' || i, ' 王' || i, "
    "CASE i % 3 WHEN 1 THEN 'M' WHEN 2 THEN 'F' END, CASE WHEN i % 4 = 0 THEN '2001-02-03' END FROM n; "
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
    "INSERT INTO results (person_id, name, taken_at, height_cm, weight_kg, hundredths, category, standard, "
    "age_years, age_months, sex, waist_cm) SELECT 1 + i % 48, "
    "'王', datetime('2020-01-01', '+' || (i * 5) || ' hours'), "
    "100 + i % 100, 20 + i % 120, 1500 + i, '正常範圍', '依成人標準' || printf('%.*c', i % 700, '.'), "
    "CASE WHEN i % 3 > 0 THEN i % 18 END, CASE WHEN i % 3 = 1 THEN i % 12 END, "
    "CASE i % 3 WHEN 1 THEN 'M' WHEN 2 THEN 'F' END, CASE WHEN i % 2 = 0 THEN 50 + i % 100 END "
    "FROM n; DELETE FROM results WHERE id % 97 = 0 OR id = (SELECT max(id) FROM results)";
const char *const kGrowVersion3 =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
    "INSERT INTO people (name_key, name, sex, birth_date) SELECT '王' || (i % 30), '王' || (i % 30), "
    "CASE i % 3 WHEN 1 THEN 'M' WHEN 2 THEN 'F' END, CASE WHEN i % 4 = 0 THEN '2001-02-03' END FROM n; "
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
    "INSERT INTO results (person_id, taken_at, height_tenths, weight_tenths, age_years, age_months, sex, "
    "waist_tenths) SELECT 1 + i % 44, datetime('2020-01-01', '+' || (i * 5) || ' hours'), "
    "1000 + i % 1000, 200 + i % 1200, CASE WHEN i % 3 > 0 THEN i % 18 END, "
    "CASE WHEN i % 3 = 1 THEN i % 12 END, CASE i % 3 WHEN 1 THEN 'M' WHEN 2 THEN 'F' END, "
    "CASE WHEN i % 2 = 0 THEN 500 + i % 1000 END "
    "FROM n; DELETE FROM results WHERE id % 97 = 0 OR id = (SELECT max(id) FROM results)";

// The fixture of an earlier version, grown as above.
void makeLarge(int version, const String &path)
{
    const char *const fixtures[] = {BMI_RECORD_V1_FIXTURE, BMI_RECORD_V2_FIXTURE, BMI_RECORD_V3_FIXTURE};
    const char *const grow[] = {kGrowVersion1, kGrowVersion2, kGrowVersion3};
    std::filesystem::copy_file(fixtures[version - 1], path);
    sqlite3 *db = nullptr;
    const bool made = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                      sqlite3_exec(db, grow[version - 1], nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!made)
        std::fprintf(stderr, "the version-%d file could not be made: %s\n", version, sqlite3_errmsg(db));
    sqlite3_close(db);
    if (!made)
        std::exit(1);
}

// The child of an upgrade: says 'b' before it opens the record, which
// upgrades it, and 'c' once that is done, then waits to be killed.
[[noreturn]] void upgradeAndWait(const String &path, int say)
{
    try {
        if (write(say, "b", 1) != 1)
            _exit(4);
        TRecordStore(path).People();
        if (write(say, "c", 1) != 1)
            _exit(4);
    } catch (const ERecordError &e) {
        std::fprintf(stderr, "the child could not upgrade: %s\n", e.what());
        _exit(3);
    }
    for (;;)
        pause();
}

// The earlier file as it was: its schema, results, whose each result is,
// the counter of ids and, from version 3 on, its people.
struct TEarlier
{
    int Version = 0;
    String Schema;
    String Results;
    String Owners;
    String Counter;
    String People;
};

const char *ownersOf(int version)
{
    return version == 1 ? kOwners : kPersonOwners;
}

TEarlier earlierOf(int version, const String &path)
{
    TEarlier earlier;
    earlier.Version = version;
    earlier.Schema = rows(path, "SELECT type, name, sql FROM sqlite_schema ORDER BY name");
    earlier.Results = rows(path, earlierResults(version));
    if (version == 1) {
        // Each name as the key of the person it becomes.
        const String names = rows(path, kVersion1Owners);
        for (std::size_t start = 0, end; (end = names.find('\n', start)) != String::npos; start = end + 1) {
            const String line = names.substr(start, end - start);
            const std::size_t cut = line.find('|');
            earlier.Owners += line.substr(0, cut + 1) + Composed(Trimmed(line.substr(cut + 1))) + "\n";
        }
    } else {
        earlier.Owners = rows(path, kPersonOwners);
    }
    earlier.Counter = rows(path, "SELECT seq FROM sqlite_sequence WHERE name = 'results'");
    if (version >= 3)
        earlier.People = rows(path, kPeople);
    return earlier;
}

// What is wrong with the file after a kill, or "" when it is whole: of the
// earlier version exactly as before, or of this version with every result
// as before, each of the person it was. An upgrade seen done must have left
// this version.
String upgradeFault(const String &path, const TEarlier &earlier, bool done)
{
    const String check = integrity(path);
    if (check != "ok")
        return "integrity check says " + check;
    const String version = rows(path, "PRAGMA user_version");
    if (version == std::to_string(earlier.Version) + "\n") {
        if (done)
            return "the upgrade was done, and the file is of version " + version;
        if (rows(path, earlierResults(earlier.Version)) != earlier.Results)
            return "the results are not as they were, at version " + version;
        return rows(path, "SELECT type, name, sql FROM sqlite_schema ORDER BY name") != earlier.Schema
                   ? "an earlier file with its schema changed"
                   : "";
    }
    if (version != "4\n")
        return "version " + version;
    if (rows(path, kResults) != earlier.Results)
        return "the results are not as they were, at version 4";
    if (rows(path, ownersOf(earlier.Version)) != earlier.Owners)
        return "a result is under another person";
    if (earlier.Version >= 3 && rows(path, kPeople) != earlier.People)
        return "the people are not as they were";
    if (rows(path, "SELECT count(*) FROM people WHERE goal_weight_tenths IS NOT NULL OR goal_date IS NOT NULL") !=
        "0\n")
        return "someone has a goal they never set";
    if (rows(path, "SELECT seq FROM sqlite_sequence WHERE name = 'results'") != earlier.Counter)
        return "the id counter moved";
    if (earlier.Version == 1 &&
        rows(path, "SELECT count(*) = count(DISTINCT name_key) FROM people") != "1\n")
        return "a key of version 1 became two people";
    return "";
}

// Kills upgrades from the version given: each run a fresh copy of its large
// file, a child that opens it, a kill at a random moment over the time an
// upgrade takes. Returns the number of faults.
int killUpgrades(int version, const String &folder, int runs, std::mt19937 &random)
{
    const String original = folder + "/version" + std::to_string(version) + ".sqlite3";
    makeLarge(version, original);
    const TEarlier earlier = earlierOf(version, original);
    const String path = folder + "/upgrade/records.sqlite3";
    std::filesystem::create_directories(folder + "/upgrade");

    // One upgrade unkilled gives the span to draw the moments from.
    std::filesystem::copy_file(original, path, std::filesystem::copy_options::overwrite_existing);
    const auto start = std::chrono::steady_clock::now();
    TRecordStore(path).People();
    const long long span =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    std::uniform_int_distribution<long long> delayMicroseconds(0, span * 3 / 2 + 2000);

    int inside = 0, stayed = 0, upgraded = 0, faults = 0;
    for (int run = 0; run < runs && faults == 0; ++run) {
        std::filesystem::remove(path + "-checked");
        std::filesystem::copy_file(original, path, std::filesystem::copy_options::overwrite_existing);
        const TKilled killed = runAndKill([&](int say) { upgradeAndWait(path, say); },
                                          std::chrono::microseconds(delayMicroseconds(random)));
        if (!killed.Signalled) {
            std::printf("upgrade run %d: the child ended by itself (status %d)\n", run, killed.Status);
            ++faults;
            break;
        }
        const bool begun = !killed.Said.empty(), done = killed.Said.size() >= 2;
        const String fault = upgradeFault(path, earlier, done);
        if (!fault.empty()) {
            std::printf("upgrade run %d: %s\n", run, fault.c_str());
            ++faults;
        }
        const bool stillEarlier = rows(path, "PRAGMA user_version") == std::to_string(version) + "\n";
        if (begun && !done) {
            ++inside;
            (stillEarlier ? stayed : upgraded) += 1;
        }
        // A file a kill left of the earlier version is upgraded by the next use.
        if (!stillEarlier)
            continue;
        TRecordStore(path).People();
        const String after = upgradeFault(path, earlier, true);
        if (!after.empty()) {
            std::printf("upgrade run %d, opened again: %s\n", run, after.c_str());
            ++faults;
        }
    }
    std::printf("%d kills inside an upgrade from version %d of %lld ms: of version %d as it was after %d, "
                "upgraded after %d\n",
                inside, version, span / 1000, version, stayed, upgraded);
    if (inside == 0) {
        std::printf("FAILED: no kill landed inside an upgrade from version %d\n", version);
        ++faults;
    }
    return faults;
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
        // No connection is open here, so the child starts with none of ours.
        const TKilled killed = runAndKill([&](int say) { keepForever(path, run, say); },
                                          std::chrono::microseconds(delayMicroseconds(random)));
        if (!killed.Signalled) {
            std::printf("run %d: the child ended by itself (status %d)\n", run, killed.Status);
            ++failures;
            break;
        }
        const int begun = int(std::count(killed.Said.begin(), killed.Said.end(), 'b'));
        const int committed = int(killed.Said.size()) - begun;
        const bool killedInKeep = begun > committed;
        struct stat journal;
        const bool hotJournal = stat((path + "-journal").c_str(), &journal) == 0 && journal.st_size > 0;
        insideKeep += killedInKeep;
        withJournal += hotJournal;

        std::vector<TRecord> records;
        try {
            TRecordStore store(path);
            records = store.Read(personOf(store, false));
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
            const int ofRun = r.HeightTenths - kRunBase, i = r.WeightTenths - 1;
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
    // Kills that all land between keeps would prove nothing of a keep's atomicity.
    if (insideKeep == 0) {
        std::printf("FAILED: no kill landed inside a keep\n");
        ++failures;
    }
    for (const int version : {1, 2, 3})
        if (failures == 0)
            failures += killUpgrades(version, folder, std::max(1, runs / 4), random);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (failures) {
        std::printf("FAILED: %d faults\n", failures);
        return 1;
    }
    return 0;
}
