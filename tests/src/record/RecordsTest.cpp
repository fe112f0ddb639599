#include "Records.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <utility>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The store as the windows use it before a person is chosen: each name is
// the first person of that name, made by the first change that needs one.
// Most tests here keep and read by name through it; those of people as
// such call the store itself.
class TByName
{
public:
    explicit TByName(const String &path) : Store(path) {}

    long long Find(const String &name)
    {
        const std::vector<TPersonEntry> named = Store.PeopleNamed(name);
        return named.empty() ? 0 : named.front().Id;
    }
    long long Make(const String &name)
    {
        const long long found = Find(name);
        return found ? found : Store.AddPerson(name);
    }

    bool Keep(const String &name, TRecord &record) { return Store.Keep(Make(name), record); }
    int KeepMany(const String &name, std::vector<TRecord> &records) { return Store.KeepMany(Make(name), records); }
    bool Update(const String &name, const TRecord &record) { return Store.Update(Find(name), record); }
    void Restore(const String &name, const TRecord &record) { Store.Restore(Make(name), record); }
    TFactsOutcome SetFacts(const String &name, const TPersonFacts &facts) { return Store.SetFacts(Make(name), facts); }
    std::vector<TRecord> Read(const String &name) { return Store.Read(Find(name)); }
    std::vector<TRecord> Read(const String &name, std::size_t limit, const TRecord *after = nullptr)
    {
        return Store.Read(Find(name), limit, after);
    }
    int Count(const String &name, long long upToId = std::numeric_limits<long long>::max())
    {
        return Store.Count(Find(name), upToId);
    }
    int Delete(const String &name, long long id) { return Store.Delete(Find(name), id); }
    int DeleteAll(const String &name, long long upToId = std::numeric_limits<long long>::max())
    {
        return Store.DeleteAll(Find(name), upToId);
    }
    std::vector<TPersonEntry> People() { return Store.People(); }
    std::optional<TPersonEntry> Person(const String &name)
    {
        const long long found = Find(name);
        return found ? Store.Person(found) : std::nullopt;
    }
    long long LastId() { return Store.LastId(); }
    String TakeNotice() { return Store.TakeNotice(); }

    TRecordStore Store;
};

const String kChen = "陳大文";

String folderOf(const String &path)
{
    return fs::path(path).parent_path().string();
}

// A result of whole centimetres and kilograms, kept in tenths.
TRecord makeRecord(const String &takenAt, int height, int weight, std::optional<int> years = {},
                   std::optional<int> months = {}, TSex sex = TSex::None, std::optional<int> waist = {})
{
    TRecord r;
    r.TakenAt = takenAt;
    r.HeightTenths = height * 10;
    r.WeightTenths = weight * 10;
    r.AgeYears = years;
    r.AgeMonths = months;
    r.Sex = sex;
    if (waist)
        r.WaistTenths = *waist * 10;
    return r;
}

// A result as it is kept, in tenths.
TRecord makeTenths(const String &takenAt, int heightTenths, int weightTenths, std::optional<int> years = {},
                   std::optional<int> months = {}, TSex sex = TSex::None, std::optional<int> waistTenths = {})
{
    TRecord r = makeRecord(takenAt, 0, 0, years, months, sex);
    r.HeightTenths = heightTenths;
    r.WeightTenths = weightTenths;
    r.WaistTenths = waistTenths;
    return r;
}

// An adult with nothing optional, a girl with age, months and sex, and a man
// with age, sex and waist kept at the same second as the girl.
const TRecord kAdult = makeRecord("2026-01-05 08:00:00", 170, 65);
const TRecord kGirl = makeRecord("2026-03-01 09:30:00", 128, 26, 7, 6, TSex::Female);
const TRecord kMan = makeRecord("2026-03-01 09:30:00", 180, 95, 45, std::nullopt, TSex::Male, 98);

// kAdult a number of minutes later: another result.
TRecord adultAt(int minutes)
{
    TRecord r = kAdult;
    char time[32];
    std::snprintf(time, sizeof time, "2026-01-05 %02d:%02d:00", 8 + minutes / 60 % 16, minutes % 60);
    r.TakenAt = time;
    r.WeightTenths += minutes / (16 * 60);
    return r;
}

// Every field of a result on one line, so that a difference shows which.
String describe(const TRecord &r)
{
    auto optional = [](const std::optional<int> &v) { return v ? std::to_string(*v) : String("-"); };
    const char *sex = r.Sex == TSex::Male ? "M" : r.Sex == TSex::Female ? "F" : "-";
    return r.TakenAt + " | " + std::to_string(r.HeightTenths) + " | " + std::to_string(r.WeightTenths) + " | " +
           optional(r.AgeYears) + " | " + optional(r.AgeMonths) + " | " + sex + " | " + optional(r.WaistTenths);
}

String fileBytes(const String &path)
{
    std::ifstream in(path, std::ios::binary);
    return String(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const String &path, const String &bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Statements on a database as another program would run them.
void rawExecute(const String &path, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The first column of the first row that sql gives, as text, read as
// another program would; "no row" when there is none or sql fails.
String rawText(const String &path, const char *sql)
{
    sqlite3 *db = nullptr;
    String value = "no row";
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char *text = sqlite3_column_text(statement, 0);
        value = text ? reinterpret_cast<const char *>(text) : "";
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

long long rawNumber(const String &path, const char *sql)
{
    const String text = rawText(path, sql);
    return text == "no row" ? -1 : std::atoll(text.c_str());
}

std::set<String> namesIn(const String &folder)
{
    std::set<String> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

int modeOf(const String &path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// The message of the ERecordError that action raises, or "no error".
String errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const ERecordError &e) {
        return e.Message;
    }
    return "no error";
}

// What action returns, run in a child process that has become the nobody
// user: root may write and change modes anywhere, so a test running as root
// sees another user's rights only so. Empty, with a failure added, when the
// child could not become nobody or did not end well.
String asNobody(const std::function<String()> &action)
{
    int channel[2];
    if (pipe(channel) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const String said = setgid(65534) == 0 && setuid(65534) == 0 ? action() : "could not become nobody";
        const bool whole = write(channel[1], said.data(), said.size()) == ssize_t(said.size());
        _exit(whole ? 0 : 1);
    }
    close(channel[1]);
    String outcome;
    char buffer[4096];
    for (ssize_t n; child > 0 && (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        outcome.append(buffer, std::size_t(n));
    close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the child as nobody failed: " << outcome;
        return {};
    }
    return outcome;
}

// Results of one name, count of them in one keep: 2,000 fill a few dozen
// pages, so that damage in the middle of the file hits them.
void fillWithResults(const String &path, const String &name, int count)
{
    std::vector<TRecord> results;
    for (int i = 0; i < count; ++i)
        results.push_back(adultAt(i));
    TByName(path).KeepMany(name, results);
}

// The folder for the tests' temporary folders: the system's, unless others
// cannot pass through it (a /tmp made private to root), since the tests that
// act as another user must reach their folder; then the first shared one.
fs::path sharedTemporaryFolder()
{
    for (const fs::path &candidate : {fs::temp_directory_path(), fs::path("/var/tmp"), fs::path("/dev/shm")}) {
        struct stat status;
        if (stat(candidate.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && (status.st_mode & S_IXOTH))
            return candidate;
    }
    return fs::temp_directory_path();
}

// Each test has a temporary folder of its own, which is also the data home,
// so that nothing touches the user's real records.
class RecordsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String pattern = (sharedTemporaryFolder() / "bmi-records-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        path = folder + "/records/records.sqlite3";
        const char *old = std::getenv("XDG_DATA_HOME");
        oldDataHome = old ? std::optional<String>(old) : std::nullopt;
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    void TearDown() override
    {
        if (oldDataHome)
            setenv("XDG_DATA_HOME", oldDataHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::error_code ignored;
        for (const auto &entry : fs::recursive_directory_iterator(folder, ignored))
            if (entry.is_directory(ignored))
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder, ignored);
    }

    String folder;
    String path;
    std::optional<String> oldDataHome;
};
using Records = RecordsFixture;

TEST_F(Records, KeepsEveryFieldAndReadsBackNewestFirst)
{
    TByName store(path);
    TRecord adult = kAdult, girl = kGirl, man = kMan, other = kAdult;
    // Tenths are kept as they are.
    girl.WeightTenths = 265;
    man.WaistTenths = 654;
    EXPECT_TRUE(store.Keep(kChen, adult));
    store.Keep(kChen, girl);
    store.Keep("林小美", other);
    store.Keep(kChen, man);
    EXPECT_GT(adult.Id, 0);
    EXPECT_EQ(std::set<long long>({adult.Id, girl.Id, man.Id, other.Id}).size(), 4u);

    // Another store on the file reads what the first one kept; the man and
    // the girl share a second, and the later keep comes first.
    TByName reader(path);
    const std::vector<TRecord> read = reader.Read(kChen);
    ASSERT_EQ(read.size(), 3u);
    const TRecord *expected[] = {&man, &girl, &adult};
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].Id, expected[i]->Id) << i;
        EXPECT_EQ(describe(read[i]), describe(*expected[i])) << i;
    }
    EXPECT_EQ(reader.Read("林小美").size(), 1u);
    EXPECT_TRUE(reader.Read("陳大").empty());
}

TEST_F(Records, DeletesOneResultOrAllOfOneNameOnly)
{
    TByName store(path);
    TRecord a1 = kAdult, a2 = kGirl, a3 = kMan, b1 = kAdult, b2 = kMan;
    for (TRecord *r : {&a1, &a2, &a3})
        store.Keep(kChen, *r);
    for (TRecord *r : {&b1, &b2})
        store.Keep("林小美", *r);

    EXPECT_EQ(store.Delete(kChen, a2.Id), 1);
    EXPECT_EQ(store.Delete(kChen, a2.Id), 0) << "a result deleted already is no second deletion";
    std::vector<TRecord> left = store.Read(kChen);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].Id, a3.Id);
    EXPECT_EQ(left[1].Id, a1.Id);

    // Another name's id deletes nothing of this name.
    store.Delete("林小美", a1.Id);
    EXPECT_EQ(store.Read(kChen).size(), 2u);

    // Deleting all up to the newest seen leaves what was kept after it.
    TRecord later = adultAt(1);
    store.Keep(kChen, later);
    EXPECT_EQ(store.DeleteAll(kChen, a3.Id), 2);
    ASSERT_EQ(store.Read(kChen).size(), 1u);
    EXPECT_EQ(store.Read(kChen)[0].Id, later.Id);

    store.DeleteAll(kChen);
    EXPECT_TRUE(store.Read(kChen).empty());
    EXPECT_EQ(store.Read("林小美").size(), 2u);

    // An id once deleted is not given again.
    TRecord again = kAdult;
    store.Keep(kChen, again);
    EXPECT_GT(again.Id, later.Id);
}

TEST_F(Records, PagesReadOneAfterAnotherMakeTheWholeRecord)
{
    // Results at times that repeat, kept out of their order of time, so that
    // a page boundary falls between results of one second.
    TByName store(path);
    const char *times[] = {"2026-03-01 09:30:00", "2026-01-05 08:00:00", "2026-03-01 09:30:00",
                           "2026-02-01 10:00:00", "2026-03-01 09:30:00", "2025-12-31 23:59:59",
                           "2026-02-01 10:00:00"};
    int weight = 600;
    for (const char *time : times) {
        TRecord r = kAdult;
        r.TakenAt = time;
        r.WeightTenths = ++weight;
        store.Keep(kChen, r);
    }
    TRecord other = kMan;
    store.Keep("林小美", other);
    const std::vector<TRecord> whole = store.Read(kChen);
    ASSERT_EQ(whole.size(), std::size(times));

    for (std::size_t limit : {1u, 2u, 3u, 7u, 10u}) {
        std::vector<long long> paged;
        std::vector<TRecord> page = store.Read(kChen, limit);
        while (!page.empty()) {
            EXPECT_LE(page.size(), limit);
            for (const TRecord &r : page)
                paged.push_back(r.Id);
            page = store.Read(kChen, limit, &page.back());
        }
        std::vector<long long> expected;
        for (const TRecord &r : whole)
            expected.push_back(r.Id);
        EXPECT_EQ(paged, expected) << "pages of " << limit;
    }

    // Counting up to an id, and the last id given, which no later keep undercuts.
    EXPECT_EQ(store.Count(kChen), 7);
    EXPECT_EQ(store.Count(kChen, whole.back().Id), 6) << "the oldest in time was the sixth kept";
    EXPECT_EQ(store.LastId(), other.Id);
    store.Delete("林小美", other.Id);
    TRecord later = adultAt(1);
    store.Keep(kChen, later);
    EXPECT_GT(later.Id, other.Id);
    EXPECT_EQ(store.LastId(), later.Id);
    EXPECT_EQ(TByName(folder + "/none/records.sqlite3").LastId(), 0);
    EXPECT_EQ(TByName(folder + "/none/records.sqlite3").Count(kChen), 0);
}

// Every method that takes a name finds the person by its key: blanks of any
// kind around it and the two ways of typing an accent make no other
// person, while a blank inside it, or an invisible character that is no
// blank, does.
TEST_F(Records, EveryMethodFindsThePersonWhateverTheBlanksAroundTheName)
{
    const struct
    {
        const char *what;
        std::vector<String> samePerson; // the first typed is the one shown
        std::vector<String> others;
    } cases[] = {
        {"blanks around", {"林大華", "林大華 ", "林大華\u3000", "\u00A0林大華", "\t林大華\u202F\n"},
         {"林 大華", "林大華\u200B"}},
        {"accents", {"Rene\u0301", "Ren\u00E9", " Ren\u00E9"}, {"Rene", "Ren\u00C9"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folderOf(path));
        TByName store(path);
        std::vector<long long> ids;
        for (const String &name : c.samePerson) {
            TRecord r = adultAt(int(ids.size()));
            store.Keep(name, r);
            ids.push_back(r.Id);
        }
        for (const String &name : c.others) {
            TRecord r = kMan;
            store.Keep(name, r);
        }
        for (const String &name : c.samePerson) {
            SCOPED_TRACE(name);
            EXPECT_EQ(store.Read(name).size(), c.samePerson.size());
            EXPECT_EQ(store.Read(name, 1).size(), 1u);
            EXPECT_EQ(store.Count(name), int(c.samePerson.size()));
            ASSERT_TRUE(store.Person(name));
            EXPECT_EQ(store.Person(name)->Name, c.samePerson.front());
        }
        EXPECT_EQ(store.People().size(), 1 + c.others.size());
        EXPECT_EQ(store.Delete(c.samePerson.back(), ids.front()), 1);
        EXPECT_EQ(store.DeleteAll(c.samePerson.front(), ids[1]), 1);
        EXPECT_EQ(store.DeleteAll(c.samePerson[1]), int(c.samePerson.size()) - 2);
        EXPECT_EQ(store.Count(c.samePerson.front()), 0);
        for (const String &name : c.others)
            EXPECT_EQ(store.Read(name).size(), 1u) << name;
    }
}

// People are everyone the record holds, results or not, in the order of
// their names, each shown by the name as typed without the white space
// around it; the facts are set, changed and cleared as given, and the
// results counted.
TEST_F(Records, PeopleAreEveryoneTheRecordHolds)
{
    TRecordStore store(path);
    EXPECT_TRUE(store.People().empty());
    EXPECT_TRUE(store.PeopleNamed(kChen).empty());
    EXPECT_FALSE(store.Person(1));
    EXPECT_FALSE(fs::exists(folderOf(path))) << "asking makes no file";

    const TDate birth{2016, 9, 1};
    const long long mei = store.AddPerson("\u3000林小美 ");
    EXPECT_EQ(modeOf(path), 0600) << "the first person makes the file as a keep does";
    EXPECT_EQ(store.SetFacts(mei, {TSex::Female, birth}), TFactsOutcome::Done);
    const long long chen = store.AddPerson(kChen);
    TRecord a = kAdult, b = kMan;
    store.Keep(chen, a);
    store.Keep(chen, b);
    EXPECT_EQ(store.SetFacts(chen, {TSex::Male, std::nullopt}), TFactsOutcome::Done);
    const long long empty = store.AddPerson("王小明");
    EXPECT_LT(mei, chen);
    EXPECT_LT(chen, empty);

    auto said = [](const TPersonEntry &p) {
        const char *sex = p.Facts.Sex == TSex::Male ? "M" : p.Facts.Sex == TSex::Female ? "F" : "-";
        return std::to_string(p.Id) + "|" + p.Name + "|" + sex + "|" +
               (p.Facts.BirthDate ? DateText(*p.Facts.BirthDate) : "-") + "|" + std::to_string(p.Results);
    };
    std::vector<String> people;
    for (const TPersonEntry &p : store.People())
        people.push_back(said(p));
    // In the order of the names' bytes: 林 is U+6797, 王 U+738B, 陳 U+9673.
    const String m = std::to_string(mei), c = std::to_string(chen), e = std::to_string(empty);
    EXPECT_EQ(people, (std::vector<String>{m + "|林小美|F|2016-09-01|0", e + "|王小明|-|-|0", c + "|陳大文|M|-|2"}));
    ASSERT_TRUE(store.Person(mei));
    EXPECT_EQ(said(*store.Person(mei)), m + "|林小美|F|2016-09-01|0");

    // Facts are replaced whole; a person with neither results nor facts is
    // still one, until deleted.
    store.SetFacts(mei, {});
    store.SetFacts(chen, {TSex::None, TDate{1980, 2, 29}});
    EXPECT_EQ(said(*store.Person(mei)), m + "|林小美|-|-|0");
    EXPECT_EQ(said(*store.Person(chen)), c + "|陳大文|-|1980-02-29|2");
    // Read without their counts, as the record window lists them, each is
    // as before, with none.
    std::vector<String> uncounted;
    for (const TPersonEntry &p : store.People(TResultCount::Skipped))
        uncounted.push_back(said(p));
    EXPECT_EQ(uncounted, (std::vector<String>{m + "|林小美|-|-|0", e + "|王小明|-|-|0", c + "|陳大文|-|1980-02-29|0"}));
    EXPECT_EQ(said(*store.Person(chen, TResultCount::Skipped)), c + "|陳大文|-|1980-02-29|0");
    ASSERT_EQ(store.PeopleNamed(kChen, TResultCount::Skipped).size(), 1u);
    EXPECT_EQ(said(store.PeopleNamed(kChen, TResultCount::Skipped).front()), c + "|陳大文|-|1980-02-29|0");
    store.DeleteAll(chen);
    EXPECT_EQ(store.People().size(), 3u);
}

// Two people may share a name: each has their own id, results and facts,
// and PeopleNamed gives both, the first made first, whatever the blanks
// around the name asked for.
TEST_F(Records, TwoPeopleMayShareAName)
{
    TRecordStore store(path);
    const long long first = store.AddPerson(kChen), second = store.AddPerson(kChen + "\u3000");
    EXPECT_NE(first, second);
    TRecord mine = kAdult, theirs = kAdult;
    EXPECT_TRUE(store.Keep(first, mine));
    EXPECT_TRUE(store.Keep(second, theirs)) << "the same result of another person is theirs";
    store.SetFacts(second, {TSex::Female, std::nullopt});
    std::vector<long long> named;
    for (const TPersonEntry &p : store.PeopleNamed(" " + kChen)) {
        EXPECT_EQ(p.Name, kChen);
        named.push_back(p.Id);
    }
    EXPECT_EQ(named, (std::vector<long long>{first, second}));
    EXPECT_EQ(store.Person(first)->Facts.Sex, TSex::None);
    EXPECT_EQ(store.Delete(first, theirs.Id), 0) << "another person's result is not this one's to delete";
    EXPECT_EQ(store.Read(second).size(), 1u);
    EXPECT_TRUE(store.PeopleNamed("陳大").empty());
}

// A result identical to one the person has (the same moment, height and
// weight) is not kept again, and Keep says so; any other figure, another
// moment or another person makes another result.
TEST_F(Records, KeepSaysWhenThePersonHasTheSameResult)
{
    TRecordStore store(path);
    const long long chen = store.AddPerson(kChen);
    TRecord first = kAdult;
    ASSERT_TRUE(store.Keep(chen, first));
    TRecord same = kAdult;
    same.AgeYears = 40;
    same.WaistTenths = 800;
    EXPECT_FALSE(store.Keep(chen, same)) << "an age or waist given does not make it another measurement";
    EXPECT_EQ(same.Id, 0);
    TRecord heavier = kAdult, taller = kAdult, later = kAdult;
    heavier.WeightTenths += 1;
    taller.HeightTenths += 1;
    later.TakenAt = "2026-01-05 08:00:01";
    for (TRecord *r : {&heavier, &taller, &later})
        EXPECT_TRUE(store.Keep(chen, *r)) << r->TakenAt;
    EXPECT_EQ(store.Count(chen), 4);
}

// A person is renamed, trimmed as they were named; deleted with every
// result of theirs in one transaction; and a person no longer there is
// said so, by what a method returns or by an error that names the file.
TEST_F(Records, APersonIsRenamedAndDeletedWithTheirResults)
{
    TRecordStore store(path);
    EXPECT_FALSE(store.Rename(1, "誰"));
    EXPECT_FALSE(store.DeletePerson(1));
    EXPECT_FALSE(fs::exists(path)) << "no file is made to change nothing in";
    const long long chen = store.AddPerson(kChen), mei = store.AddPerson("林小美");
    TRecord a = kAdult, b = kMan, other = kGirl;
    store.Keep(chen, a);
    store.Keep(chen, b);
    store.Keep(mei, other);
    EXPECT_TRUE(store.Rename(chen, " 陳小文\u00A0"));
    EXPECT_EQ(store.Person(chen)->Name, "陳小文");
    EXPECT_TRUE(store.PeopleNamed(kChen).empty());
    EXPECT_EQ(store.PeopleNamed("陳小文").size(), 1u);

    EXPECT_TRUE(store.DeletePerson(chen));
    EXPECT_FALSE(store.Person(chen));
    EXPECT_EQ(rawNumber(path, "SELECT count(*) FROM results"), 1) << "their results went with them";
    EXPECT_FALSE(store.DeletePerson(chen));
    EXPECT_FALSE(store.Rename(chen, "誰"));
    EXPECT_TRUE(store.Read(chen).empty());
    EXPECT_FALSE(store.Update(chen, a));
    for (const auto &change : std::vector<std::function<void()>>{
             [&] { TRecord r = kAdult; store.Keep(chen, r); },
             [&] { std::vector<TRecord> many = {kAdult}; store.KeepMany(chen, many); },
             [&] { store.Restore(chen, a); }, [&] { store.SetFacts(chen, {}); }}) {
        const String message = errorOf(change);
        EXPECT_NE(message.find(path), String::npos) << message;
        EXPECT_NE(message.find("已不在"), String::npos) << message;
    }
    EXPECT_EQ(store.People().size(), 1u);
    const long long again = store.AddPerson(kChen);
    EXPECT_GT(again, mei) << "a person's id is not given again";
}

// A birth date is refused, and nothing changed, when it is after today or
// after the day of the person's earliest result; on that day or before, it
// is set.
TEST_F(Records, ABirthDateAfterTheEarliestResultOrTodayIsRefused)
{
    TRecordStore store(path);
    const long long chen = store.AddPerson(kChen);
    TRecord earliest = makeRecord("2015-06-10 08:00:00", 120, 25), later = makeRecord("2020-01-01 00:00:00", 150, 40);
    store.Keep(chen, later);
    store.Keep(chen, earliest);
    const TDate today = Today();
    const struct
    {
        TDate birth;
        TFactsOutcome outcome;
    } cases[] = {
        {TDate{today.Year + 1, 1, 1}, TFactsOutcome::BirthAfterToday},
        {TDate{2015, 6, 11}, TFactsOutcome::BirthAfterEarliestResult},
        {TDate{2018, 1, 1}, TFactsOutcome::BirthAfterEarliestResult},
        {TDate{2015, 6, 10}, TFactsOutcome::Done},
        {TDate{2009, 3, 2}, TFactsOutcome::Done},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(DateText(c.birth));
        const std::optional<TDate> before = store.Person(chen)->Facts.BirthDate;
        EXPECT_EQ(store.SetFacts(chen, {TSex::Female, c.birth}), c.outcome);
        const TPersonFacts now = store.Person(chen)->Facts;
        EXPECT_EQ(now.BirthDate, c.outcome == TFactsOutcome::Done ? std::optional<TDate>(c.birth) : before);
    }
    // A person without results may be born on any day up to today.
    const long long mei = store.AddPerson("林小美");
    EXPECT_EQ(store.SetFacts(mei, {TSex::None, today}), TFactsOutcome::Done);
    EXPECT_EQ(store.SetFacts(mei, {TSex::None, TDate{today.Year + 1, 1, 1}}), TFactsOutcome::BirthAfterToday);
}

// One person's results move to another in one transaction and the first
// is removed: results identical to one the other has are dropped and
// counted, ids stay, and the other's facts stay, a missing one taken from
// the first where it agrees with the results. A result dated before the
// other's birth date refuses the whole merge, changing nothing.
TEST_F(Records, MergeMovesEveryResultIntoTheOtherPerson)
{
    TRecordStore store(path);
    const long long from = store.AddPerson("陳小美"), into = store.AddPerson("陳 小美");
    TRecord a = makeRecord("2018-03-01 08:00:00", 120, 22), b = makeRecord("2019-03-01 08:00:00", 125, 24),
            c = makeRecord("2020-03-01 08:00:00", 130, 27);
    TRecord same = b;
    for (TRecord *r : {&a, &b})
        store.Keep(from, *r);
    for (TRecord *r : {&same, &c})
        store.Keep(into, *r);
    store.SetFacts(from, {TSex::Female, TDate{2012, 6, 10}});
    store.SetFacts(into, {TSex::None, TDate{2018, 6, 1}});

    const String before = fileBytes(path);
    const TMergeOutcome refused = store.Merge(from, into);
    EXPECT_EQ(refused.Status, TMergeStatus::ResultBeforeBirthDate) << "2018-03-01 is before the birth date 2018-06-01";
    EXPECT_TRUE(fileBytes(path) == before) << "the file's bytes changed";

    store.SetFacts(into, {});
    const TMergeOutcome merged = store.Merge(from, into);
    EXPECT_EQ(merged.Status, TMergeStatus::Done);
    EXPECT_EQ(merged.Moved, 1);
    EXPECT_EQ(merged.Dropped, 1);
    EXPECT_FALSE(store.Person(from));
    std::vector<long long> ids;
    for (const TRecord &r : store.Read(into))
        ids.push_back(r.Id);
    EXPECT_EQ(ids, (std::vector<long long>{c.Id, same.Id, a.Id}));
    const TPersonFacts facts = store.Person(into)->Facts;
    EXPECT_EQ(facts.Sex, TSex::Female);
    EXPECT_EQ(facts.BirthDate, (TDate{2012, 6, 10})) << "taken, as it agrees with every result";

    // A birth date that would disagree with the other's results is not taken.
    const long long late = store.AddPerson("林小美");
    TRecord d = makeRecord("2021-01-01 00:00:00", 140, 30);
    store.Keep(late, d);
    store.SetFacts(late, {TSex::None, TDate{2020, 12, 1}});
    const long long adult = store.AddPerson("林大華");
    TRecord old = makeRecord("2001-01-01 00:00:00", 170, 60);
    store.Keep(adult, old);
    EXPECT_EQ(store.Merge(late, adult).Status, TMergeStatus::Done);
    EXPECT_EQ(store.Person(adult)->Facts.BirthDate, std::nullopt);
    EXPECT_EQ(store.Person(adult)->Results, 2);
    EXPECT_EQ(errorOf([&] { store.Merge(late, adult); }).find(path) != String::npos, true);
}

// A goal is kept with the person's facts, with or without its date, and
// taken away again; it goes when the person goes. A merge leaves the goal
// of the person merged into as theirs, and gives them the other's only
// where they had none.
TEST_F(Records, AGoalIsKeptWithThePersonAndMovedSensiblyByMerge)
{
    TRecordStore store(path);
    const long long chen = store.AddPerson(kChen);
    EXPECT_EQ(store.Person(chen)->Goal, std::nullopt);
    const std::optional<TGoal> goals[] = {TGoal{725, TDate{2027, 6, 30}}, TGoal{680, std::nullopt}, std::nullopt};
    for (const std::optional<TGoal> &goal : goals) {
        store.SetGoal(chen, goal);
        EXPECT_EQ(store.Person(chen)->Goal, goal);
        EXPECT_EQ(store.People().front().Goal, goal);
    }
    EXPECT_EQ(rawText(path, "SELECT quote(goal_weight_tenths) || quote(goal_date) FROM people"), "NULLNULL");

    const long long mei = store.AddPerson("林小美"), wen = store.AddPerson("陳小文");
    store.SetGoal(chen, TGoal{725, TDate{2027, 6, 30}});
    store.SetGoal(mei, TGoal{560, std::nullopt});
    store.SetGoal(wen, TGoal{800, TDate{2028, 1, 1}});
    EXPECT_EQ(store.Merge(chen, mei).Status, TMergeStatus::Done);
    EXPECT_EQ(store.Person(mei)->Goal, (TGoal{560, std::nullopt})) << "the person merged into keeps their own goal";
    store.SetGoal(mei, std::nullopt);
    EXPECT_EQ(store.Merge(wen, mei).Status, TMergeStatus::Done);
    EXPECT_EQ(store.Person(mei)->Goal, (TGoal{800, TDate{2028, 1, 1}})) << "without one, they take the other's";

    EXPECT_TRUE(store.DeletePerson(mei));
    EXPECT_EQ(rawNumber(path, "SELECT count(*) FROM people WHERE goal_weight_tenths IS NOT NULL"), 0);
    const String message = errorOf([&] { store.SetGoal(mei, TGoal{600, std::nullopt}); });
    EXPECT_NE(message.find("已不在"), String::npos) << message;
}

// The mapping of a file header is remembered as given, replaced by a later
// one, and told apart from every other header to the byte; asking makes no
// file.
TEST_F(Records, TheMappingOfAHeaderIsRememberedAsGiven)
{
    TRecordStore store(path);
    EXPECT_EQ(store.RememberedMapping("日期,身高,體重"), std::nullopt);
    EXPECT_FALSE(fs::exists(path));
    store.RememberMapping("日期,身高,體重", "date=0;height=1;weight=2");
    store.RememberMapping("日期,身高,體重 ", "date=0");
    EXPECT_EQ(store.RememberedMapping("日期,身高,體重"), "date=0;height=1;weight=2");
    store.RememberMapping("日期,身高,體重", "date=0;weight=1;height=2");
    EXPECT_EQ(store.RememberedMapping("日期,身高,體重"), "date=0;weight=1;height=2");
    EXPECT_EQ(store.RememberedMapping("日期,身高,體重 "), "date=0");
    EXPECT_EQ(store.RememberedMapping("日期,身高"), std::nullopt);
    EXPECT_EQ(rawNumber(path, "SELECT count(*) FROM import_headers"), 2);
}

// A result changed in place keeps its id and takes every other field; one
// that is gone, or another person's, is not changed, and says so.
TEST_F(Records, UpdateChangesEveryFieldButTheIdOfTheResultStillThere)
{
    TByName store(path);
    EXPECT_FALSE(store.Update(kChen, kGirl));
    EXPECT_FALSE(fs::exists(path)) << "no file is made to change nothing in";
    TRecord mine = kAdult, other = kAdult;
    store.Keep(kChen, mine);
    store.Keep("林小美", other);

    TRecord changed = kGirl;
    changed.Id = mine.Id;
    changed.WaistTenths = 615;
    EXPECT_TRUE(store.Update(kChen + "\u3000", changed));
    ASSERT_EQ(store.Read(kChen).size(), 1u);
    EXPECT_EQ(store.Read(kChen)[0].Id, mine.Id);
    EXPECT_EQ(describe(store.Read(kChen)[0]), describe(changed));
    // Back to no age, sex or waist: the optional fields are cleared too.
    TRecord plain = kMan;
    plain.Id = mine.Id;
    plain.AgeYears.reset();
    plain.Sex = TSex::None;
    plain.WaistTenths.reset();
    EXPECT_TRUE(store.Update(kChen, plain));
    EXPECT_EQ(describe(store.Read(kChen)[0]), describe(plain));

    TRecord notMine = kMan;
    notMine.Id = other.Id;
    EXPECT_FALSE(store.Update(kChen, notMine));
    EXPECT_EQ(describe(store.Read("林小美")[0]), describe(kAdult));
    store.Delete(kChen, mine.Id);
    EXPECT_FALSE(store.Update(kChen, plain));
    EXPECT_TRUE(store.Read(kChen).empty());
}

// A deleted result put back is the same result: its id, every field, its
// place in the order; the id counter is not moved back, and a result that
// is there already is not put back twice.
TEST_F(Records, RestorePutsADeletedResultBackAsItWas)
{
    TByName store(path);
    TRecord first = kAdult, middle = kGirl, last = kMan;
    for (TRecord *r : {&first, &middle, &last})
        store.Keep(kChen, *r);
    const std::vector<TRecord> before = store.Read(kChen);

    for (const TRecord *gone : {&middle, &last}) {
        SCOPED_TRACE(gone->Id);
        store.Delete(kChen, gone->Id);
        store.Restore(kChen + " ", *gone);
        const std::vector<TRecord> after = store.Read(kChen);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].Id, before[i].Id) << i;
            EXPECT_EQ(describe(after[i]), describe(before[i])) << i;
        }
    }
    const String bytes = fileBytes(path);
    const String message = errorOf([&] { store.Restore(kChen, middle); });
    EXPECT_NE(message.find("「" + path + "」"), String::npos) << message;
    EXPECT_NE(message.find(middle.TakenAt.substr(0, 16)), String::npos) << message;
    EXPECT_TRUE(fileBytes(path) == bytes) << "the file's bytes changed";

    // After the whole record went, a result comes back; and no new result
    // takes an id that was given before.
    store.DeleteAll(kChen);
    store.Restore(kChen, first);
    ASSERT_EQ(store.Read(kChen).size(), 1u);
    EXPECT_EQ(describe(store.Read(kChen)[0]), describe(first));
    TRecord next = adultAt(1);
    store.Keep(kChen, next);
    EXPECT_GT(next.Id, last.Id);
}

// Many results kept at once, as an import keeps them: a result at the same
// moment with the same height and weight as one the person has, or as one
// before it in the batch, is skipped, whatever else it gives; a changed
// figure is another result.
TEST_F(Records, KeepManySkipsWhatThePersonHasAlready)
{
    TByName store(path);
    std::vector<TRecord> none;
    EXPECT_EQ(store.Store.KeepMany(1, none), 0);
    EXPECT_FALSE(fs::exists(path));

    TRecord kept = kAdult;
    store.Keep(kChen, kept);
    TRecord heavier = kAdult, otherDay = kAdult, sameButAge = kAdult;
    heavier.WeightTenths += 1;
    otherDay.TakenAt = "2026-01-06 08:00:00";
    sameButAge.AgeYears = 40;
    std::vector<TRecord> batch = {kAdult, kGirl, heavier, kGirl, otherDay, sameButAge, kMan};
    EXPECT_EQ(store.KeepMany(kChen + "\u3000", batch), 4);
    const std::vector<bool> keptOnes = {false, true, true, false, true, false, true};
    std::set<long long> ids;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        EXPECT_EQ(batch[i].Id > kept.Id, keptOnes[i]) << i;
        EXPECT_EQ(batch[i].Id == 0, !keptOnes[i]) << i;
        if (batch[i].Id)
            ids.insert(batch[i].Id);
    }
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(store.Count(kChen), 5);
    // Another person's results are no duplicates of this one's.
    std::vector<TRecord> again = {kAdult, kGirl};
    EXPECT_EQ(store.KeepMany("林小美", again), 2);
    EXPECT_EQ(store.KeepMany(kChen, again), 0);
    EXPECT_EQ(store.Count(kChen), 5);
}

// A long import in order of time, as the window hands it over: every field
// of each result kept goes into the row of its own id, ids follow the
// order given, and a result repeating one before it at the same moment is
// skipped, even with another in between. Kept into a person who has none,
// after ids deleted (the counter then runs ahead of the largest id), beside
// results outside the batch's span, and beside one inside it, which the
// batch repeats.
TEST_F(Records, KeepManyInOrderKeepsEachResultInItsOwnRow)
{
    // Three a moment, the third repeating the first: 150 results, 100 new.
    std::vector<TRecord> batch;
    for (int i = 0; i < 150; ++i) {
        TRecord r = makeRecord("", 150 + i / 3 % 40, 50 + i % 3 % 2, std::nullopt, std::nullopt,
                               i % 5 == 0 ? TSex::None : i % 2 ? TSex::Male : TSex::Female);
        char time[32];
        std::snprintf(time, sizeof time, "2025-%02d-%02d %02d:00:00", 1 + i / 3 / 28 % 12, 1 + i / 3 % 28, i / 3 % 24);
        r.TakenAt = time;
        if (i % 3 != 2) {
            r.AgeYears = i % 7 ? std::optional<int>(20 + i % 50) : std::nullopt;
            r.AgeMonths = i % 4 ? std::optional<int>(i % 12) : std::nullopt;
            r.WaistTenths = i % 6 ? std::optional<int>(700 + i) : std::nullopt;
        }
        batch.push_back(r);
    }
    TRecord before = kAdult, inside = batch[3];
    before.TakenAt = "2024-12-31 23:00:00";
    const struct
    {
        const char *what;
        std::vector<TRecord> earlier; // kept first
        int deleted;                  // of those, the newest deleted again
        int kept;
    } cases[] = {
        {"a person with none", {}, 0, 100},
        {"after the newest ids were deleted", {before, adultAt(1), adultAt(2)}, 2, 100},
        {"beside results before the span", {before}, 0, 100},
        {"beside one inside the span, repeated", {before, inside}, 0, 99},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(path);
        TByName store(path);
        for (TRecord r : c.earlier)
            store.Keep(kChen, r);
        for (int i = 0; i < c.deleted; ++i)
            store.Delete(kChen, store.LastId());
        const long long lastBefore =
            c.earlier.empty() ? 0 : rawNumber(path, "SELECT seq FROM sqlite_sequence WHERE name = 'results'");
        std::vector<TRecord> kept = batch;
        EXPECT_EQ(store.KeepMany(kChen, kept), c.kept);
        std::map<long long, TRecord> rows;
        for (const TRecord &r : store.Read(kChen))
            rows[r.Id] = r;
        long long previous = lastBefore;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            SCOPED_TRACE(i);
            const bool repeat = i % 3 == 2 || (c.kept == 99 && describe(kept[i]) == describe(inside));
            ASSERT_EQ(kept[i].Id == 0, repeat);
            if (repeat)
                continue;
            EXPECT_GT(kept[i].Id, previous) << "ids follow the order given, past every id given before";
            previous = kept[i].Id;
            ASSERT_EQ(rows.count(kept[i].Id), 1u);
            EXPECT_EQ(describe(rows[kept[i].Id]), describe(kept[i]));
        }
        EXPECT_EQ(store.Count(kChen), int(c.earlier.size()) - c.deleted + c.kept);
    }

    // Results of dates without times are all of one moment: each repeated
    // anywhere in the run is skipped once, however long the run.
    fs::remove(path);
    std::vector<TRecord> day;
    for (int i = 0; i < 4000; ++i)
        day.push_back(makeRecord("2025-06-01 00:00:00", 150 + i % 2000 / 40, 40 + i % 40));
    TByName store(path);
    EXPECT_EQ(store.KeepMany(kChen, day), 2000);
    for (std::size_t i = 0; i < day.size(); ++i)
        ASSERT_EQ(day[i].Id == 0, i >= 2000) << i;
}

// The order in which an import is kept: oldest first, results of the same
// moment in the order the file gave them, turned round where the file was
// newest first throughout, as the export writes it.
TEST(RecordsOrder, OldestFirstKeepingTheOrderOfEachMoment)
{
    // Each result is its time and a letter, kept in its height.
    auto results = [](const String &listed) {
        std::vector<TRecord> list;
        for (std::size_t i = 0; i + 1 < listed.size(); i += 3)
            list.push_back(makeRecord("2025-01-0" + listed.substr(i, 1), listed[i + 1], 60));
        return list;
    };
    auto said = [](const std::vector<TRecord> &list) {
        String text;
        for (const TRecord &r : list)
            text += r.TakenAt.substr(9, 1) + char(r.HeightTenths / 10) + " ";
        return text;
    };
    const struct
    {
        const char *given, *kept;
    } cases[] = {
        {"", ""},
        {"1a ", "1a "},
        {"1a 2b 2c 3d ", "1a 2b 2c 3d "},
        {"3d 2c 2b 1a ", "1a 2b 2c 3d "},
        {"2b 1a 2c 3d 1e 2f ", "1a 1e 2b 2c 2f 3d "},
        {"3a 1b 3c 2d 3e 1f 3g 2h ", "1b 1f 2d 2h 3a 3c 3e 3g "},
    };
    for (const auto &c : cases) {
        std::vector<TRecord> list = results(c.given);
        OrderForKeeping(list);
        EXPECT_EQ(said(list), c.kept) << c.given;
    }
}

// A result of a day alone (kept at 00:00:00) and one of the same day with
// its time, the same height and weight, are one result, whichever came
// first: a spreadsheet drops the time of a cell that shows a date. Two
// times of one day are two results, and so is a day alone on another day.
TEST_F(Records, KeepManyTakesADayAloneForTheSameResultThatDay)
{
    const struct
    {
        const char *kept, *imported;
        bool same;
    } cases[] = {
        {"2026-01-05 08:00:00", "2026-01-05 00:00:00", true},
        {"2026-01-05 00:00:00", "2026-01-05 23:59:59", true},
        {"2026-01-05 00:00:00", "2026-01-05 00:00:00", true},
        {"2026-01-05 08:00:00", "2026-01-05 08:00:00", true},
        {"2026-01-05 08:00:00", "2026-01-05 09:00:00", false},
        {"2026-01-05 08:00:00", "2026-01-06 00:00:00", false},
        {"2026-01-05 00:00:00", "2026-01-04 23:59:59", false},
    };
    TByName store(path);
    for (const auto &c : cases) {
        SCOPED_TRACE(String(c.kept) + " / " + c.imported);
        // Each case a person of its own, whose results no other case touches.
        const String name = String("受測") + c.kept + c.imported;
        std::vector<TRecord> first = {makeRecord(c.kept, 170, 65)};
        store.KeepMany(name, first);
        std::vector<TRecord> batch = {makeRecord(c.imported, 170, 65), makeRecord(c.imported, 170, 66)};
        EXPECT_EQ(store.KeepMany(name, batch), c.same ? 1 : 2) << "a changed weight is another result";
    }
}

// A batch that fails part of the way keeps none of it and gives out no
// ids: one of a moment, one out of order, and one in order long enough to
// be inserted many rows at once, failing in its second statement. The
// failure is a trigger of another program's that refuses one result.
TEST_F(Records, AKeepManyThatFailsKeepsNothing)
{
    TRecord kept = kAdult;
    TByName(path).Keep(kChen, kept);
    rawExecute(path, "CREATE TRIGGER refuse BEFORE INSERT ON results WHEN NEW.height_tenths = 9990 "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    TRecord refused = kMan;
    refused.HeightTenths = 9990;
    std::vector<TRecord> long_;
    for (int i = 0; i < 130; ++i)
        long_.push_back(adultAt(i));
    long_[100].HeightTenths = 9990;
    const std::vector<std::vector<TRecord>> batches = {
        {kGirl, kMan, refused, kGirl}, {kGirl, adultAt(5), refused}, long_};
    for (const std::vector<TRecord> &given : batches)
        for (const String &name : {kChen, String("林小美")}) {
            SCOPED_TRACE(name + " " + std::to_string(given.size()));
            std::vector<TRecord> batch = given;
            TByName store(path);
            const String message = errorOf([&] { store.KeepMany(name, batch); });
            EXPECT_NE(message.find("「" + path + "」"), String::npos) << message;
            for (const TRecord &r : batch)
                EXPECT_EQ(r.Id, 0);
            EXPECT_EQ(store.LastId(), kept.Id);
            EXPECT_EQ(store.Count(name), name == kChen ? 1 : 0);
        }
}

TEST_F(Records, NothingIsMadeBeforeTheFirstKeepThenFolderAndFileAreTheUsersAlone)
{
    const String home = folder + "/data";
    const String nested = home + "/tw.bmicalculator.BMI/records.sqlite3";
    TByName store(nested);
    EXPECT_TRUE(store.Read(kChen).empty());
    store.Delete(kChen, 1);
    store.DeleteAll(kChen);
    EXPECT_FALSE(fs::exists(home));

    // With no mask at all the modes come from the store, not from the mask.
    const mode_t oldMask = umask(0);
    TRecord r = kAdult;
    store.Keep(kChen, r);
    EXPECT_EQ(modeOf(home), 0700);
    EXPECT_EQ(modeOf(folderOf(nested)), 0700);
    EXPECT_EQ(modeOf(nested), 0600);

    // A folder of ours that exists with wider rights is narrowed.
    mkdir(folderOf(path).c_str(), 0755);
    TByName second(path);
    second.Keep(kChen, r);
    umask(oldMask);
    EXPECT_EQ(modeOf(folderOf(path)), 0700);
    EXPECT_EQ(modeOf(path), 0600);
    // The rollback journal lives only while a transaction does; beside the
    // file stays only the stamp of its last change, the user's alone too.
    EXPECT_EQ(namesIn(folderOf(path)), (std::set<String>{"records.sqlite3", "records.sqlite3-checked"}));
    EXPECT_EQ(modeOf(path + "-checked"), 0600);
}

// Whatever modes a restore, a copy or an old mask left, the next keep or
// delete makes the folder 0700 and the file and a journal left beside it
// 0600; a record reached through a link, of the file or of its folder, is
// followed and the file it names made private, while the folder the user
// chose for it keeps its mode but for others' writing, either way alike.
TEST_F(Records, EveryChangeMakesTheRecordTheUsersAloneAgain)
{
    const String elsewhere = folder + "/synced";
    enum TLink { None, File, Folder };
    const auto keep = [](TByName &store) { TRecord r = adultAt(1); store.Keep(kChen, r); };
    const struct
    {
        const char *what;
        TLink link;
        std::function<void(TByName &)> change;
    } cases[] = {
        {"a keep", None, keep},
        {"a delete", None, [](TByName &store) { store.DeleteAll(kChen); }},
        {"a keep through a linked file", File, keep},
        {"a keep through a linked folder", Folder, keep},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folderOf(path));
        fs::remove_all(elsewhere);
        fs::create_directories(elsewhere);
        const String file = c.link == File ? elsewhere + "/mine.sqlite3"
                            : c.link == Folder ? elsewhere + "/records.sqlite3"
                                               : path;
        fillWithResults(file, kChen, 1);
        if (c.link == File) {
            fs::create_directories(folderOf(path));
            fs::create_symlink(file, path);
        } else if (c.link == Folder) {
            fs::create_directory_symlink(elsewhere, folderOf(path));
        }
        if (c.link != Folder) {
            ASSERT_EQ(chmod(folderOf(path).c_str(), 0755), 0);
        }
        ASSERT_EQ(chmod(elsewhere.c_str(), c.link == None ? 0755 : 0777), 0);
        ASSERT_EQ(chmod(file.c_str(), 0644), 0);
        // A journal that a kill left behind: SQLite rolls it back, and a
        // copy of the record's pages must not be readable meanwhile.
        writeBytes(file + "-journal", "");
        ASSERT_EQ(chmod((file + "-journal").c_str(), 0644), 0);

        TByName store(path);
        c.change(store);
        if (c.link != Folder) {
            EXPECT_EQ(modeOf(folderOf(path)), 0700);
        }
        EXPECT_EQ(modeOf(file), 0600);
        EXPECT_TRUE(!fs::exists(file + "-journal") || modeOf(file + "-journal") == 0600);
        EXPECT_EQ(store.TakeNotice(), "");
        if (c.link != None) {
            EXPECT_TRUE(fs::is_symlink(c.link == File ? path : folderOf(path))) << "the link is the user's choice";
            EXPECT_EQ(modeOf(elsewhere), 0755) << "the folder the user chose is theirs, closed to others' writing";
            EXPECT_EQ(store.Read(kChen).size(), 2u);
        }
    }
}

// A record in a folder of another user's that everyone may write, opened
// by the nobody user: refused before a byte is read, naming the folder and
// its owner, however the record was reached.
TEST_F(Records, ARecordInAnotherUsersSharedFolderIsRefusedByName)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give the record to another user";
    fillWithResults(path, kChen, 1);
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(chmod(folderOf(path).c_str(), 0777), 0);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    const String before = fileBytes(path);
    const String outcome = asNobody([&] {
        TByName store(path);
        TRecord r = adultAt(1);
        return errorOf([&] { store.Read(kChen); }) + "\n" + errorOf([&] { store.Keep(kChen, r); });
    });
    for (const String &said : {outcome.substr(0, outcome.find('\n')), outcome.substr(outcome.find('\n') + 1)}) {
        EXPECT_NE(said.find("「" + folderOf(path) + "」"), String::npos) << said;
        EXPECT_NE(said.find("使用者「root」"), String::npos) << said;
        EXPECT_NE(said.find("其他使用者也能寫入"), String::npos) << said;
    }
    EXPECT_TRUE(fileBytes(path) == before);
    EXPECT_EQ(modeOf(folderOf(path)), 0777) << "another user's folder is not the user's to change";
}

// A hot journal that would turn the record into another's: a copy of the
// record given forty results of 甲, in the middle of a transaction that a
// kill left, so that rolling it back writes those pages. Returns the
// journal's path.
String plantableJournal(const String &record, const String &elsewhere)
{
    fs::create_directories(elsewhere);
    const String copy = elsewhere + "/records.sqlite3";
    fs::copy_file(record, copy);
    std::vector<TRecord> forty;
    for (int i = 0; i < 40; ++i)
        forty.push_back(adultAt(100 + i));
    TByName(copy).KeepMany("甲", forty);
    const pid_t child = fork();
    if (child == 0) {
        sqlite3 *db = nullptr;
        sqlite3_open(copy.c_str(), &db);
        // A cache of one page spills every change to the file, journal
        // first, before any commit.
        sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN; DELETE FROM results; DELETE FROM people;", nullptr, nullptr,
                     nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return copy + "-journal";
}

// Another user plants a journal, or a write-ahead log, in the shared folder
// where the user keeps the record (the nobody user, through setpriv, as
// another person at the same computer would): the record is refused, each
// planted file named with its owner and left unread, and the record is
// byte for byte as it was. Opened without the check, the same journal
// turns the record into forty results of 甲.
TEST_F(Records, AJournalOrLogPlantedByAnotherUserIsRefusedByName)
{
    if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "needs root and setpriv to act as another user";
    TRecord r = adultAt(1), again = adultAt(2);
    TByName(path).Keep("本人", r);
    TByName(path).Keep("本人", again);
    const String journal = plantableJournal(path, folder + "/evil");
    ASSERT_TRUE(fs::exists(journal));
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(chmod((folder + "/evil").c_str(), 0755), 0);
    ASSERT_EQ(chmod(journal.c_str(), 0644), 0);
    const String before = fileBytes(path);
    for (const char *end : {"-journal", "-wal", "-shm"}) {
        SCOPED_TRACE(end);
        const String planted = path + end;
        ASSERT_EQ(chmod(folderOf(path).c_str(), 0777), 0);
        const String command = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups cp '" + journal + "' '" +
                               planted + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        TByName store(path);
        TRecord more = adultAt(3);
        for (const String &said : {errorOf([&] { store.Read("本人"); }), errorOf([&] { store.Keep("本人", more); })}) {
            EXPECT_NE(said.find("「" + planted + "」"), String::npos) << said;
            EXPECT_NE(said.find("使用者「nobody」"), String::npos) << said;
        }
        EXPECT_TRUE(fileBytes(path) == before) << "the record changed";
        EXPECT_TRUE(fs::exists(planted)) << "left as it was";
        EXPECT_EQ(modeOf(folderOf(path)), 0700) << "the user's own folder is made private at once";
        fs::remove(planted);
    }
    // The fixture is a real threat: SQLite alone rolls it back into a copy.
    const String victim = folder + "/victim.sqlite3";
    fs::copy_file(path, victim);
    fs::copy_file(journal, victim + "-journal");
    sqlite3 *db = nullptr;
    sqlite3_stmt *count = nullptr;
    ASSERT_EQ(sqlite3_open(victim.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM results", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 42) << "two results of 本人 and forty of 甲";
    sqlite3_finalize(count);
    sqlite3_close(db);
}

// A write-ahead log or its shared memory of the user's own beside the
// record, which keeps a rollback journal, is named and not applied; a
// second name of the record file is said once, in one sentence.
TEST_F(Records, ALogOfTheUsersOwnIsRefusedAndASecondNameIsSaidOnce)
{
    fillWithResults(path, kChen, 1);
    const String before = fileBytes(path);
    for (const char *end : {"-wal", "-shm"}) {
        writeBytes(path + end, "not ours");
        TByName store(path);
        const String said = errorOf([&] { store.Read(kChen); });
        EXPECT_NE(said.find("「" + path + end + "」"), String::npos) << said;
        EXPECT_NE(said.find("預寫式日誌"), String::npos) << said;
        EXPECT_EQ(said.find("屬於使用者"), String::npos) << "the user's own: " << said;
        EXPECT_EQ(fileBytes(path + end), "not ours");
        fs::remove(path + end);
    }
    EXPECT_TRUE(fileBytes(path) == before);

    const String second = folder + "/另一個名稱.sqlite3";
    ASSERT_EQ(link(path.c_str(), second.c_str()), 0);
    TByName store(path);
    EXPECT_EQ(store.Read(kChen).size(), 1u);
    const String once = store.TakeNotice();
    EXPECT_NE(once.find(path), String::npos) << once;
    EXPECT_NE(once.find("硬連結"), String::npos) << once;
    EXPECT_EQ(once.find("。"), once.size() - std::strlen("。")) << "one sentence: " << once;
    TRecord r = adultAt(5);
    store.Keep(kChen, r);
    EXPECT_EQ(store.TakeNotice(), "") << "said once a run";
}

TEST_F(Records, AFileRemovedWhileRunningIsStartedAfresh)
{
    TByName store(path);
    TRecord r = kAdult;
    store.Keep(kChen, r);
    ASSERT_EQ(unlink(path.c_str()), 0);
    EXPECT_TRUE(store.Read(kChen).empty());
    EXPECT_FALSE(fs::exists(path));
    store.Keep(kChen, r);
    EXPECT_EQ(store.Read(kChen).size(), 1u);
    EXPECT_EQ(modeOf(path), 0600);
}

TEST_F(Records, SchemaVersionIsWrittenAndANewerOneIsRefusedUntouched)
{
    TByName store(path);
    TRecord r = kAdult;
    store.Keep(kChen, r);
    EXPECT_EQ(rawNumber(path, "PRAGMA user_version"), 4);

    rawExecute(path, "PRAGMA user_version = 5");
    const String before = fileBytes(path);
    TByName newer(path);
    for (const auto &action : std::vector<std::function<void()>>{
             [&] { newer.Keep(kChen, r); }, [&] { newer.Read(kChen); }, [&] { newer.DeleteAll(kChen); }}) {
        const String message = errorOf(action);
        EXPECT_NE(message.find(path), String::npos) << message;
        EXPECT_NE(message.find("較新版本"), String::npos) << message;
    }
    EXPECT_TRUE(fileBytes(path) == before) << "the file's bytes changed";
}

// The file of schema version 1 in tests/src/record, as the store of that
// version wrote it: fourteen results kept, then ids 6 and 14 deleted.
const char *const kVersion1File = BMI_RECORD_V1_FIXTURE;

// What the version-1 file holds, each result with its id and its name as it
// was typed: 林大華 also with a trailing space and a trailing full-width
// space, René typed first as e and a combining accent and then as é.
struct TKeptResult
{
    long long id;
    String name;
    TRecord record;
};
const std::vector<TKeptResult> kVersion1Results = {
    {1, "林大華", makeRecord("2024-03-01 09:00:00", 172, 70, 40, {}, TSex::Male, 88)},
    {2, "陳小美", makeRecord("2023-09-01 08:30:00", 128, 26, 7, 6, TSex::Female)},
    {3, "林大華 ", makeRecord("2024-06-15 18:20:00", 172, 75, 40, {}, TSex::Male, 92)},
    {4, "王美玲", makeRecord("2024-01-10 10:00:00", 160, 52)},
    {5, "陳小美", makeRecord("2024-03-01 08:30:00", 130, 27, 8, 0, TSex::Female)},
    {7, "Rene\u0301", makeRecord("2024-02-02 07:15:00", 181, 90, 52, {}, TSex::Male, 101)},
    {8, "Ren\u00E9", makeRecord("2024-05-05 07:15:00", 181, 88, {}, {}, TSex::Male)},
    {9, "林大華\u3000", makeRecord("2024-09-01 12:00:00", 172, 68, 41, {}, TSex::Male)},
    {10, "陳小美", makeRecord("2024-09-01 08:30:00", 133, 29, 8, 6, TSex::Female, 58)},
    {11, "王美玲", makeRecord("2024-07-01 19:45:00", 160, 55, 35, {}, TSex::Female, 78)},
    {12, "王小明", makeRecord("2024-08-08 08:08:08", 165, 80, {}, {}, TSex::None, 95)},
    {13, "陳小美", makeRecord("2024-09-01 08:30:00", 133, 30, 8, 6, TSex::Female)},
};

// The schema of a file, every table and index in its words.
const char *const kSchemaOf = "SELECT group_concat(type || ' ' || name || ' ' || coalesce(sql, ''), char(10)) FROM "
                              "(SELECT * FROM sqlite_schema ORDER BY name)";

// Adds a failure unless read holds the result with the id, every field as
// record has it.
void expectAmong(const std::vector<TRecord> &read, long long id, const TRecord &record)
{
    SCOPED_TRACE(id);
    const auto found = std::find_if(read.begin(), read.end(), [&](const TRecord &r) { return r.Id == id; });
    ASSERT_NE(found, read.end());
    EXPECT_EQ(describe(*found), describe(record));
}

// Each person as one line: name, sex, birth date and number of results.
std::vector<String> peopleIn(TRecordStore &store)
{
    std::vector<String> people;
    for (const TPersonEntry &p : store.People()) {
        const char *sex = p.Facts.Sex == TSex::Male ? "M" : p.Facts.Sex == TSex::Female ? "F" : "-";
        people.push_back(std::to_string(p.Id) + "|" + p.Name + "|" + sex + "|" +
                         (p.Facts.BirthDate ? DateText(*p.Facts.BirthDate) : "-") + "|" + std::to_string(p.Results));
    }
    return people;
}

// Places the fixture of an earlier version where the store looks.
void placeFixture(const String &path, const char *fixture, int version)
{
    fs::create_directories(folderOf(path));
    fs::copy_file(fixture, path);
    ASSERT_EQ(rawNumber(path, "PRAGMA user_version"), version);
}

// Adds a failure unless the file at path is of this version, whole, with
// the schema to the letter that a new file in folder gets.
void expectUpgraded(const String &path, const String &folder)
{
    EXPECT_EQ(rawNumber(path, "PRAGMA user_version"), 4);
    EXPECT_EQ(rawNumber(path, "SELECT integrity_check = 'ok' FROM pragma_integrity_check"), 1);
    const String fresh = folder + "/fresh.sqlite3";
    TRecordStore(fresh).AddPerson(kChen);
    EXPECT_EQ(rawText(path, kSchemaOf), rawText(fresh, kSchemaOf));
}

// A result of a person, with its id.
struct TPersonResult
{
    long long person;
    long long id;
    TRecord record;
};

// Adds a failure unless the store holds these results and no other.
void expectResults(TRecordStore &store, const String &path, const std::vector<TPersonResult> &results)
{
    EXPECT_EQ(rawNumber(path, "SELECT count(*) FROM results"), long(results.size()));
    for (const TPersonResult &kept : results)
        expectAmong(store.Read(kept.person), kept.id, kept.record);
}

// The version-1 file is upgraded by its first use, a read, straight to
// this version in one transaction: every result is there with its id and
// its figures, the names of one key are one person shown by the name kept
// first without the white space around it, each person whose results agree
// on a sex has it, the schema is the one a new file gets, and the id
// counter still stands above the last id deleted.
TEST_F(Records, AFileOfVersion1IsUpgradedLosingNothing)
{
    placeFixture(path, kVersion1File, 1);
    TByName store(path);
    EXPECT_EQ(peopleIn(store.Store), (std::vector<String>{"4|Rene\u0301|M|-|2", "1|林大華|M|-|3", "5|王小明|-|-|1",
                                                          "3|王美玲|F|-|2", "2|陳小美|F|-|4"}));
    expectUpgraded(path, folder);

    for (const TKeptResult &kept : kVersion1Results)
        expectAmong(store.Read(kept.name), kept.id, kept.record);
    // Newest first, and of one second the later kept first.
    std::vector<long long> order;
    for (const TRecord &r : store.Read("陳小美"))
        order.push_back(r.Id);
    EXPECT_EQ(order, (std::vector<long long>{13, 10, 5, 2}));
    EXPECT_EQ(store.LastId(), 13);
    TRecord next = kAdult;
    store.Keep("林大華\u3000", next);
    EXPECT_EQ(next.Id, 15) << "id 14 was deleted before the upgrade and is not given again";
}

// The file of schema version 2 in tests/src/record, as the store of that
// version wrote it (its people and results are listed below).
const char *const kVersion2File = BMI_RECORD_V2_FIXTURE;

// The version-2 file is upgraded by its first use in one transaction,
// losing nothing: every person keeps their id, facts (a birth date after
// their earliest result too, which that version took) and name, shown
// without the blanks around it; every result its id, person and figures, in
// tenths; a person who held nothing is left out; the counters stay. A
// daughter whose results were kept with 女 while she has no sex is given
// it, so that every result of hers is judged by the girls' table again.
TEST_F(Records, AFileOfVersion2IsUpgradedLosingNothing)
{
    placeFixture(path, kVersion2File, 2);
    TRecordStore store(path);
    EXPECT_EQ(peopleIn(store), (std::vector<String>{"8|Rene\u0301|M|-|2", "4|周知|M|-|0", "7|李四|-|2021-01-01|1",
                                                    "1|林大華|M|1984-05-01|3", "5|王小明|-|-|3",
                                                    "3|王美玲|F|1990-01-02|1", "2|陳小美|F|-|4"}));
    expectUpgraded(path, folder);
    expectResults(store, path, {
        {1, 1, makeRecord("2024-03-01 09:00:00", 172, 70, 40, {}, TSex::Male, 88)},
        {1, 2, makeRecord("2024-06-15 18:20:00", 172, 75, 40, {}, TSex::Male, 92)},
        {1, 3, makeRecord("2024-09-01 12:00:00", 172, 68, 41)},
        {2, 4, makeRecord("2021-06-10 08:30:00", 131, 27, 9, 0, TSex::Female)},
        {2, 5, makeRecord("2023-06-10 08:30:00", 145, 38, 11, 0, TSex::Female, 60)},
        {2, 6, makeRecord("2025-12-10 08:30:00", 158, 58, 13, 6, TSex::Female)},
        {2, 7, makeRecord("2026-06-10 08:30:00", 160, 60, 14, 0, TSex::Female, 70)},
        {5, 8, makeRecord("2024-08-08 08:08:08", 165, 80, {}, {}, TSex::Male, 95)},
        {5, 9, makeRecord("2024-09-09 09:09:09", 165, 79, {}, {}, TSex::Female)},
        {5, 10, makeRecord("2024-10-10 10:10:10", 165, 78)},
        {7, 12, makeRecord("2020-01-01 00:00:00", 120, 25, 6)},
        {8, 13, makeRecord("2024-02-02 07:15:00", 181, 90, 52, {}, TSex::Male, 101)},
        {8, 14, makeRecord("2024-05-05 07:15:00", 181, 88, {}, {}, TSex::Male)},
        {3, 17, makeRecord("2026-02-02 10:00:00", 160, 52, 36, {}, TSex::Female, 78)},
    });

    // The daughter's results at 9, 11, 13.5 and 14, by the girls' table.
    const TPersonFacts daughter = store.Person(2)->Facts;
    std::vector<TCategory> categories;
    for (const TRecord &r : store.Read(2)) {
        const TVerdict verdict = JudgeKept(daughter, {r.TakenAt, r.HeightTenths, r.WeightTenths, r.AgeYears,
                                                      r.AgeMonths, r.Sex, r.WaistTenths});
        ASSERT_TRUE(verdict.Assessment.Standard) << r.TakenAt;
        EXPECT_EQ(verdict.Assessment.Standard->Sex, TSex::Female);
        categories.push_back(verdict.Assessment.Standard->Categories[std::size_t(verdict.Assessment.Category)]);
    }
    EXPECT_EQ(categories, (std::vector<TCategory>{TCategory::Overweight, TCategory::Overweight, TCategory::Healthy,
                                                  TCategory::Healthy}));

    TRecord next = kAdult;
    store.Keep(1, next);
    EXPECT_EQ(next.Id, 19) << "ids up to 18 were given before the upgrade";
    EXPECT_EQ(store.AddPerson("張空"), 9) << "the person who held nothing had id 6, and 8 was the last";
}

// The file of schema version 3 in tests/src/record, as the store of that
// version wrote it: five people made (two of one name, one without results,
// the fifth deleted), seven results kept, the seventh deleted and the sixth
// gone with its person.
const char *const kVersion3File = BMI_RECORD_V3_FIXTURE;

// The version-3 file is upgraded by its first use in one transaction,
// losing nothing: every person with their id, name and facts (a sex left
// unset stays unset, whatever their results say), every result with its id,
// person and tenths, the counters where they stood; nobody has a goal, and
// the schema is the one a new file gets.
TEST_F(Records, AFileOfVersion3IsUpgradedLosingNothing)
{
    placeFixture(path, kVersion3File, 3);
    TRecordStore store(path);
    EXPECT_EQ(peopleIn(store), (std::vector<String>{"4|周知|M|-|0", "1|林大華|M|1984-05-01|2", "3|林大華|-|-|1",
                                                    "2|陳小美|F|2014-02-01|2"}));
    expectUpgraded(path, folder);
    for (const TPersonEntry &person : store.People())
        EXPECT_EQ(person.Goal, std::nullopt) << person.Name;
    expectResults(store, path, {
        {1, 1, makeTenths("2024-03-01 09:00:00", 1720, 705, 39, {}, TSex::Male, 885)},
        {1, 2, makeTenths("2024-06-15 18:20:00", 1723, 698)},
        {2, 3, makeTenths("2023-09-01 08:30:00", 1285, 262, 9, 7, TSex::Female)},
        {2, 4, makeTenths("2024-09-01 08:30:00", 1331, 298, 10, 7, TSex::Female, 584)},
        {3, 5, makeTenths("2025-01-05 07:00:00", 1800, 955)},
    });

    TRecord next = kAdult;
    store.Keep(3, next);
    EXPECT_EQ(next.Id, 8) << "ids up to 7 were given before the upgrade";
    EXPECT_EQ(store.AddPerson("張空"), 6) << "the person deleted before the upgrade had id 5";
}

// Each kind of file that the store cannot read: it says so, naming the file,
// at every use, and leaves every byte and no journal behind.
TEST_F(Records, UnreadableFilesAreReportedAndLeftAsTheyWere)
{
    const struct
    {
        const char *what;
        std::function<void(const String &)> make;
    } cases[] = {
        {"not a database",
         [](const String &path) {
             fs::create_directories(folderOf(path));
             String text;
             for (int i = 0; i < 500; ++i)
                 text += "姓名,身高,體重\r\n";
             writeBytes(path, text);
         }},
        {"garbage over the middle pages",
         [](const String &path) {
             fillWithResults(path, kChen, 2000);
             String bytes = fileBytes(path);
             const std::size_t page = 4096, pages = bytes.size() / page;
             ASSERT_GE(pages, 6u);
             for (std::size_t i = pages / 3 * page; i < 2 * pages / 3 * page; ++i)
                 bytes[i] = char(0x5A ^ (i * 7));
             writeBytes(path, bytes);
         }},
        {"cut short",
         [](const String &path) {
             fillWithResults(path, kChen, 2000);
             fs::resize_file(path, fs::file_size(path) / 2);
         }},
        {"a file of version 1 with garbage over its results",
         [](const String &path) {
             fs::create_directories(folderOf(path));
             String bytes = fileBytes(kVersion1File);
             const std::size_t page = 4096;
             ASSERT_EQ(bytes.size(), 4 * page);
             for (std::size_t i = page; i < 2 * page; ++i)
                 bytes[i] = char(0x5A ^ (i * 7));
             writeBytes(path, bytes);
         }},
        {"another program's database",
         [](const String &path) {
             fs::create_directories(folderOf(path));
             rawExecute(path, "CREATE TABLE notes (text TEXT)");
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folderOf(path));
        c.make(path);
        const String before = fileBytes(path);
        TByName store(path);
        TRecord r = kAdult;
        for (const auto &action : std::vector<std::function<void()>>{
                 [&] { store.Keep(kChen, r); }, [&] { store.Read(kChen); }, [&] { store.DeleteAll(kChen); },
                 [&] { store.Keep(kChen, r); }}) {
            const String message = errorOf(action);
            EXPECT_NE(message.find("「" + path + "」"), String::npos) << message;
            EXPECT_NE(message.find("移到別處或刪除"), String::npos) << message;
        }
        EXPECT_TRUE(fileBytes(path) == before) << "the file's bytes changed";
        EXPECT_EQ(namesIn(folderOf(path)).count("records.sqlite3-journal"), 0u);
    }
}

// The journal's name taken by something that is not a file (a stray link,
// a folder): the message names it and what it is, not the permissions.
TEST_F(Records, AJournalThatIsNotAFileIsNamedAsSuch)
{
    const String journal = path + "-journal";
    const struct
    {
        const char *what;
        std::function<void()> make;
        const char *said;
    } cases[] = {
        {"a link to nowhere", [&] { fs::create_symlink(folder + "/nowhere", journal); }, "符號連結"},
        {"a link to a file", [&] { writeBytes(folder + "/x", "x"); fs::create_symlink(folder + "/x", journal); },
         "符號連結"},
        {"a folder", [&] { fs::create_directories(journal); }, "資料夾"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folderOf(path));
        fillWithResults(path, kChen, 1);
        c.make();
        const String before = fileBytes(path);
        TRecord r = kAdult;
        TByName store(path);
        const String message = errorOf([&] { store.Keep(kChen, r); });
        EXPECT_NE(message.find("「" + journal + "」"), String::npos) << message;
        EXPECT_NE(message.find("不是一般的檔案"), String::npos) << message;
        EXPECT_NE(message.find(c.said), String::npos) << message;
        EXPECT_EQ(message.find("權限"), String::npos) << message;
        EXPECT_TRUE(fileBytes(path) == before);
    }
}

// A FIFO hangs nothing: in place of the checked note the keep goes on (the
// file is then read whole, as without a note), and in place of the record
// it is refused at once, named for what it is.
TEST_F(Records, AFifoBesideOrInPlaceOfTheRecordHangsNothing)
{
    fillWithResults(path, kChen, 1);
    ASSERT_EQ(unlink((path + "-checked").c_str()), 0);
    ASSERT_EQ(mkfifo((path + "-checked").c_str(), 0600), 0);
    TRecord r = adultAt(1);
    EXPECT_EQ(errorOf([&] { TByName(path).Keep(kChen, r); }), "no error");
    EXPECT_EQ(TByName(path).Read(kChen).size(), 2u);

    const String fifo = folder + "/fifo.sqlite3";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const String said = errorOf([&] { TByName(fifo).Read(kChen); });
    EXPECT_NE(said.find("「" + fifo + "」是一個具名管道（FIFO）"), String::npos) << said;
}

TEST_F(Records, PathsThatCannotHoldARecordAreReported)
{
    // A folder where the file should be, and a file where its folder should be.
    const String aFolder = folder + "/records.sqlite3";
    fs::create_directories(aFolder);
    const String plainFile = folder + "/plain";
    writeBytes(plainFile, "not a folder");
    for (const String &p : {aFolder, plainFile + "/records.sqlite3"}) {
        TByName store(p);
        TRecord r = kAdult;
        EXPECT_NE(errorOf([&] { store.Keep(kChen, r); }).find(p), String::npos) << p;
        EXPECT_NE(errorOf([&] { store.Read(kChen); }).find(p), String::npos) << p;
    }
    EXPECT_TRUE(fs::is_empty(aFolder));
    EXPECT_EQ(fileBytes(plainFile), "not a folder");
}

// A folder the user may read but not write: a kept file can still be read,
// nothing can be kept, and no file appears. Root writes anywhere, so as root
// the attempts run in a child process that has become the nobody user.
TEST_F(Records, AFolderThatCannotBeWrittenKeepsNothingAndLosesNothing)
{
    TRecord r = kAdult;
    TByName(path).Keep(kChen, r);
    const String lockedFolder = folderOf(path);
    const String missing = lockedFolder + "/new/records.sqlite3";
    const bool root = geteuid() == 0;
    const uid_t nobody = 65534;
    if (root) {
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
        ASSERT_EQ(chown(lockedFolder.c_str(), nobody, nobody), 0);
        ASSERT_EQ(chown(path.c_str(), nobody, nobody), 0);
    }
    ASSERT_EQ(chmod(lockedFolder.c_str(), 0500), 0);
    const String before = fileBytes(path);

    auto attempts = [&] {
        TRecord again = adultAt(1);
        TByName store(path);
        const String kept = errorOf([&] { store.Keep(kChen, again); });
        const String read = std::to_string(store.Read(kChen).size());
        const String made = errorOf([&] { TByName(missing).Keep(kChen, again); });
        return kept + "\n" + read + "\n" + made;
    };
    const String outcome = root ? asNobody(attempts) : attempts();
    const std::size_t first = outcome.find('\n'), second = outcome.find('\n', first + 1);
    ASSERT_NE(second, String::npos) << outcome;
    const String kept = outcome.substr(0, first);
    EXPECT_NE(kept.find(path), String::npos) << kept;
    EXPECT_NE(kept.find("權限"), String::npos) << kept;
    EXPECT_EQ(outcome.substr(first + 1, second - first - 1), "1");
    const String made = outcome.substr(second + 1);
    EXPECT_NE(made.find(missing), String::npos) << made;
    EXPECT_TRUE(fileBytes(path) == before) << "the file's bytes changed";
    EXPECT_FALSE(fs::exists(folderOf(missing)));
}

TEST_F(Records, TwoStoresOnOneFileSeeEachOthersChanges)
{
    TByName first(path), second(path);
    std::set<long long> ids;
    for (int i = 0; i < 20; ++i) {
        TRecord r = adultAt(i);
        (i % 2 ? first : second).Keep(kChen, r);
        ids.insert(r.Id);
    }
    EXPECT_EQ(ids.size(), 20u);
    EXPECT_EQ(first.Read(kChen).size(), 20u);
    second.DeleteAll(kChen);
    EXPECT_TRUE(first.Read(kChen).empty());
}

// Two processes keep results at the same moment, from a first keep that
// both make: each waits for the other's transaction and none is lost. A
// keep that still finds the record busy after its wait says so, and a person
// would press 「儲存紀錄」 again; each writer does that, so that a machine too
// loaded to let one writer in within the wait loses nothing either. What
// the test holds of the wait is that a keep never gives up before it has
// waited its two seconds: without the wait, a writer would give up at once,
// time after time.
TEST_F(Records, TwoProcessesKeepingAtOnceLoseNothing)
{
    constexpr int kEach = 100;
    constexpr int kMaxAgain = 50;
    // The person is made first, as the main window makes one: both keep
    // for them.
    TByName(path).Make(kChen);
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    pid_t children[2];
    for (int writer = 0; writer < 2; ++writer) {
        children[writer] = fork();
        ASSERT_GE(children[writer], 0);
        if (children[writer] == 0) {
            close(gate[1]);
            char go;
            if (read(gate[0], &go, 1) != 0)
                _exit(2);
            TByName store(path);
            int again = 0;
            for (int i = 0; i < kEach; ++i) {
                TRecord r = kGirl;
                r.WeightTenths = 10000 * (writer + 1) + i;
                for (;;) {
                    const auto start = std::chrono::steady_clock::now();
                    try {
                        store.Keep(kChen, r);
                        break;
                    } catch (const ERecordError &e) {
                        const auto waited = std::chrono::steady_clock::now() - start;
                        const bool busy = std::strstr(e.what(), "正由另一個程式使用中") != nullptr;
                        if (!busy || waited < std::chrono::milliseconds(1900) || ++again > kMaxAgain) {
                            std::fprintf(stderr, "writer %d after %lld ms: %s\n", writer,
                                static_cast<long long>(
                                    std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()),
                                e.what());
                            _exit(1);
                        }
                    }
                }
            }
            if (again > 0)
                std::fprintf(stderr, "writer %d kept %d results again after a wait ran out\n", writer, again);
            _exit(0);
        }
    }
    close(gate[0]);
    close(gate[1]); // both start now
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    std::set<int> kept;
    for (const TRecord &r : TByName(path).Read(kChen))
        kept.insert(r.WeightTenths);
    EXPECT_EQ(kept.size(), 2u * kEach);
    EXPECT_TRUE(kept.count(10000) && kept.count(20099));
}

// Names are kept and shown as typed, without the white space around them,
// and each goes into the CSV file as one field: quoted when it holds a
// comma, a quote or a line break, and with an apostrophe first when a
// spreadsheet would take it for a formula. 「\t王」 and 「\r王」 are one
// person, 王, so each case's results are deleted after it.
TEST_F(Records, NamesAreKeptAsTypedAndWrittenAsOneCsvField)
{
    const struct
    {
        const char *name;
        const char *field;
    } cases[] = {
        {"陳大文", "陳大文"},
        {"Chen, Da-wen", "\"Chen, Da-wen\""},
        {"小明 \"阿明\"", "\"小明 \"\"阿明\"\"\""},
        {"第一行\n第二行", "\"第一行\n第二行\""},
        {"甲\r\n乙", "\"甲\r\n乙\""},
        {"𠮷田 𡘙", "𠮷田 𡘙"}, // CJK Extension B, four bytes each in UTF-8
        {"=HYPERLINK(\"http://example.com\")", "\"'=HYPERLINK(\"\"http://example.com\"\")\""},
        {"+886", "'+886"},
        {"-1+1", "'-1+1"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\t王", "\"'\t王\""},
        {"王;=1+1", "\"王;=1+1\""},
        {"王\t小明", "\"王\t小明\""},
        {"\r王", "\"'\r王\""},
        {"a=b-c", "a=b-c"},
    };
    TByName store(path);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TRecord r = kAdult;
        store.Keep(c.name, r);
        const std::vector<TRecord> read = store.Read(c.name);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].Id, r.Id);
        const String csv = RecordsCsv(c.name, read, {{"22.49", "正常範圍", "依成人標準"}});
        const String line = String(c.field) + ",2026-01-05 08:00:00,170,65,22.49,正常範圍,依成人標準,,,,\r\n";
        EXPECT_EQ(csv.substr(csv.find("\r\n") + 2), line);
        ASSERT_TRUE(store.Person(c.name));
        const String name = c.name;
        EXPECT_EQ(store.Person(c.name)->Name, name[0] == '\t' || name[0] == '\r' ? name.substr(1) : name);
        EXPECT_EQ(store.DeleteAll(c.name), 1);
    }
}

// A CSV reader as RFC 4180 reads, with the separator a spreadsheet is told
// to use: a quoted field runs to its closing quote, doubled quotes in it
// are one, and rows end at CR LF outside quotes.
std::vector<std::vector<String>> readCsv(const String &text, char separator)
{
    std::vector<std::vector<String>> rows(1);
    String field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            rows.back().push_back(std::exchange(field, String()));
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.back().push_back(std::exchange(field, String()));
            rows.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    if (rows.back().empty() && field.empty())
        rows.pop_back();
    return rows;
}

// Read back as written, with the comma, every row has its eleven fields and
// the name comes back whole, a formula only as text. Read with the
// separator of another common locale (the semicolon where the comma is the
// decimal mark, the tab), which a spreadsheet may be told to use, no field
// is split by a separator inside it: each line stays one field, so that
// `王;=1+1` can never become a cell of its own that runs as a formula.
TEST(RecordsCsv, EveryFieldStaysWholeWhicheverSeparatorIsChosen)
{
    const struct
    {
        const char *name;
        const char *read; // what the name field reads back as
    } cases[] = {
        {"陳大文", "陳大文"},
        {"Chen, Da-wen", "Chen, Da-wen"},
        {"王;=1+1", "王;=1+1"},
        {"王\t小明", "王\t小明"},
        {"小明 \"阿明\"", "小明 \"阿明\""},
        {"第一行\r\n第二行", "第一行\r\n第二行"},
        {"=1+1", "'=1+1"},
        {"@SUM(A1);x", "'@SUM(A1);x"},
        {"\t=1", "'\t=1"},
    };
    const TJudgedWords words = {"16.05", "正常範圍", "依成人標準; 備註,\t含分隔符號"};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const String csv = RecordsCsv(c.name, {kGirl, kAdult}, {words, {"=1", "@2", "-3"}}).substr(3);
        const std::vector<std::vector<String>> rows = readCsv(csv, ',');
        ASSERT_EQ(rows.size(), 3u);
        for (const auto &row : rows)
            EXPECT_EQ(row.size(), 11u);
        EXPECT_EQ(rows[1][0], c.read);
        EXPECT_EQ(rows[2][0], c.read);
        EXPECT_EQ(rows[1][1], kGirl.TakenAt);
        EXPECT_EQ(rows[1][6], words.Standard);
        EXPECT_EQ(rows[2][4], "'=1") << "the caller's words are data too";
        for (const char separator : {';', '\t'}) {
            SCOPED_TRACE(separator == '\t' ? "tab" : "semicolon");
            const std::vector<std::vector<String>> other = readCsv(csv, separator);
            ASSERT_EQ(other.size(), 3u);
            for (std::size_t i = 1; i < other.size(); ++i) {
                ASSERT_EQ(other[i].size(), 1u) << "a separator outside quotes";
                EXPECT_EQ(String("=+-@").find(other[i][0][0]), String::npos) << other[i][0];
            }
        }
    }
}

// Each way an export fails says its own cause, and claims a file kept as
// it was only where there was one.
TEST_F(Records, AFailedExportSaysItsCause)
{
    const String taken = folder + "/taken.csv";
    fs::create_directories(taken);
    const struct
    {
        String path;
        std::vector<const char *> said;
        std::vector<const char *> unsaid;
    } cases[] = {
        {folder + "/missing/out.csv", {"資料夾「", "/missing」不存在"}, {"保持原樣", "空間"}},
        {taken, {"這是一個資料夾"}, {"保持原樣"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const String message = errorOf([&] { ExportCsv(c.path, kChen, {kAdult}, {{}}); });
        EXPECT_NE(message.find("「" + c.path + "」"), String::npos) << message;
        for (const char *text : c.said)
            EXPECT_NE(message.find(text), String::npos) << message;
        for (const char *text : c.unsaid)
            EXPECT_EQ(message.find(text), String::npos) << message;
        EXPECT_EQ(message.find("。."), String::npos) << message;
        EXPECT_EQ(message.rfind("。"), message.size() - std::strlen("。")) << message;
    }
}

TEST_F(Records, CsvFileIsExactAndReplacesTheChosenFileWhole)
{
    const String expected = "\xEF\xBB\xBF"
                            "姓名,日期時間,身高(公分),體重(公斤),BMI,分類,標準,年齡(歲),月數,性別,腰圍(公分)\r\n"
                            "\"陳, 大文\",2026-03-01 09:30:00,180,95.5,29.47,輕度肥胖,依成人標準,45,,男,98.4\r\n"
                            "\"陳, 大文\",2026-03-01 09:30:00,128,26,16.05,正常範圍,"
                            "依兒童及青少年標準（女生 7.5 歲）,7,6,女,\r\n"
                            "\"陳, 大文\",2026-01-05 08:00:00,170,65,22.49,正常範圍,依成人標準,,,,\r\n";
    TRecord man = kMan;
    man.WeightTenths = 955;
    man.WaistTenths = 984;
    const std::vector<TRecord> records = {man, kGirl, kAdult};
    const std::vector<TJudgedWords> words = {{"29.47", "輕度肥胖", "依成人標準"},
                                             {"16.05", "正常範圍", "依兒童及青少年標準（女生 7.5 歲）"},
                                             {"22.49", "正常範圍", "依成人標準"}};
    EXPECT_EQ(RecordsCsv("陳, 大文", records, words), expected);
    EXPECT_EQ(RecordsCsv("陳, 大文", {}, {}), expected.substr(0, expected.find("\r\n") + 2));

    const String chosen = folder + "/陳大文.csv";
    writeBytes(chosen, String(100000, 'x'));
    ExportCsv(chosen, "陳, 大文", records, words);
    EXPECT_EQ(fileBytes(chosen), expected);
    EXPECT_EQ(modeOf(chosen), 0600) << "an export is personal data too";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);

    // A folder that does not exist, and a folder in place of the file: the
    // message names the file, and nothing is left behind.
    const String inFolder = folder + "/taken.csv";
    fs::create_directories(inFolder);
    for (const String &p : {folder + "/missing/out.csv", inFolder}) {
        EXPECT_NE(errorOf([&] { ExportCsv(p, kChen, records, words); }).find("「" + p + "」"), String::npos) << p;
    }
    EXPECT_TRUE(fs::is_empty(inFolder));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2);
}

TEST(RecordStore, DefaultPathFollowsTheXdgDataHome)
{
    const char *oldHome = std::getenv("HOME");
    const char *oldData = std::getenv("XDG_DATA_HOME");
    const std::optional<String> savedHome = oldHome ? std::optional<String>(oldHome) : std::nullopt;
    const std::optional<String> savedData = oldData ? std::optional<String>(oldData) : std::nullopt;
    setenv("HOME", "/home/chen", 1);
    const String fallback = "/home/chen/.local/share/tw.bmicalculator.BMI/records.sqlite3";
    const struct
    {
        const char *dataHome; // nullptr: unset
        String expected;
    } cases[] = {
        {"/srv/data", "/srv/data/tw.bmicalculator.BMI/records.sqlite3"},
        {"/srv/data/", "/srv/data/tw.bmicalculator.BMI/records.sqlite3"},
        {"", fallback},
        {"relative/data", fallback},
        {nullptr, fallback},
    };
    for (const auto &c : cases) {
        if (c.dataHome)
            setenv("XDG_DATA_HOME", c.dataHome, 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(TRecordStore::DefaultPath(), c.expected) << (c.dataHome ? c.dataHome : "unset");
    }
    savedHome ? setenv("HOME", savedHome->c_str(), 1) : unsetenv("HOME");
    savedData ? setenv("XDG_DATA_HOME", savedData->c_str(), 1) : unsetenv("XDG_DATA_HOME");
}

TEST(RecordStore, LocalTimeNowIsDateAndTimeToTheSecond)
{
    EXPECT_TRUE(std::regex_match(LocalTimeNow(), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")))
        << LocalTimeNow();
}

} // namespace
