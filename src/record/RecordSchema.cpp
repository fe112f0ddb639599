#include "RecordSchema.h"

#include "RecordErrors.h"

#include "Files.h"
#include "Texts.h"

#include <SQLiteCpp/Statement.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The people and their results: what was measured and what is known of the
// person, an adult's goal among it, and no verdict, which is judged afresh
// whenever it is shown. A
// person is an id of their own, found by the key of a name (the index, not
// a unique one, as two people may share a name) and shown by the name as
// typed. Heights, weights and waists are whole tenths, so that 87.5 kg is
// kept exactly. Ids are AUTOINCREMENT so that an id, once deleted, is never
// given to another result or person: a window still showing the deleted
// one cannot then change a newer one by mistake. The results' index ends,
// as every index does, in the id, so that a person's results are read in
// the order of time and id from it alone, without a sort. Beside them, how
// the columns of each file header imported before were read, so that the
// same header is read the same way again without asking.
const char *const kSchema = R"(
CREATE TABLE people (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name_key TEXT NOT NULL,
    name TEXT NOT NULL,
    sex TEXT CHECK (sex IN ('M', 'F')),
    birth_date TEXT,
    goal_weight_tenths INTEGER CHECK (goal_weight_tenths > 0),
    goal_date TEXT CHECK (goal_date IS NULL OR goal_weight_tenths IS NOT NULL)
);
CREATE INDEX people_by_name ON people (name_key);
CREATE TABLE results (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    person_id INTEGER NOT NULL REFERENCES people (id),
    taken_at TEXT NOT NULL,
    height_tenths INTEGER NOT NULL,
    weight_tenths INTEGER NOT NULL,
    age_years INTEGER,
    age_months INTEGER,
    sex TEXT CHECK (sex IN ('M', 'F')),
    waist_tenths INTEGER
);
CREATE INDEX results_by_person ON results (person_id, taken_at);
CREATE TABLE import_headers (
    header TEXT PRIMARY KEY,
    mapping TEXT NOT NULL
);
PRAGMA user_version = 4;
)";

String NameKey(const String &name)
{
    return Composed(Trimmed(name));
}

// The cheap read that comes before anything else: the schema version, and
// whether an unversioned file is empty. Returns 0 for an empty database,
// which the first keep fills, 1 to 3 for an earlier version, and
// kSchemaVersion for ours; anything else, another program's database or
// one of a newer version of this program, is refused without a byte of it
// written.
int CheckSchema(SQLite::Database &db, const String &path)
{
    SQLite::Statement version(db, "PRAGMA user_version");
    version.executeStep();
    const long long found = version.getColumn(0).getInt64();
    if (found > kSchemaVersion)
        throw ERecordError("紀錄檔「" + path + "」由較新版本的本程式建立（格式第 " + std::to_string(found) +
                           " 版），這個版本無法讀取。檔案保持原樣，沒有被更動；請改用較新版本的程式，" +
                           "或把檔案移到別處以重新開始紀錄。" + kGoesOn);
    SQLite::Statement tables(db, "SELECT count(*), count(CASE WHEN type = 'table' AND name = 'results' THEN 1 END), "
                                 "count(CASE WHEN type = 'table' AND name = 'people' THEN 1 END) FROM sqlite_schema");
    tables.executeStep();
    const bool empty = tables.getColumn(0).getInt64() == 0;
    const bool hasResults = tables.getColumn(1).getInt64() == 1;
    const bool hasPeople = tables.getColumn(2).getInt64() == 1;
    if (found == 0 ? !empty : !hasResults || (found >= 2 && !hasPeople))
        throw ERecordError(UnreadableMessage(path));
    return static_cast<int>(found);
}

// Every page read once before the first write of a connection to a file
// that something other than this program has changed, so that a file
// damaged in the middle is refused whole rather than written into where its
// damage happens not to lie. It costs one pass over the file, 1.6 s at a
// million results, so a file this program left as it is, which the stamp
// tells, is not read again.
void CheckWholeFile(SQLite::Database &db, const String &path)
{
    SQLite::Statement check(db, "PRAGMA quick_check(1)");
    if (!check.executeStep() || check.getColumn(0).getString() != "ok")
        throw ERecordError(UnreadableMessage(path));
}

// The stamp is a line beside the file, "records.sqlite3-checked": the
// file's device, inode, length, and times of change to the nanosecond, as
// they were when this program last checked or changed it. A copy, a restore
// or bytes written by anything else change the times (the inode change time
// cannot be set back by anyone), so the file is then read whole again. A
// stamp lost or cut short by a kill only costs that one whole read.
namespace {

String stampPath(const String &path)
{
    return path + "-checked";
}

String stampOf(const String &path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return {};
    return std::to_string(status.st_dev) + " " + std::to_string(status.st_ino) + " " + std::to_string(status.st_size) +
           " " + std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec) + " " +
           std::to_string(status.st_ctim.tv_sec) + "." + std::to_string(status.st_ctim.tv_nsec) + "\n";
}

} // namespace

bool StampMatches(const String &path)
{
    const String now = stampOf(path);
    // Without blocking, and only a regular file: a FIFO in its place must
    // not hang the keep.
    const TFileDescriptor stamp(open(stampPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat status;
    if (!stamp.IsOpen() || fstat(stamp.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    char kept[256];
    const ssize_t length = read(stamp.Get(), kept, sizeof kept);
    return !now.empty() && length > 0 && String(kept, std::size_t(length)) == now;
}

void Stamp(const String &path)
{
    // Written in place: a stamp cut short matches no file, and a stamp that
    // cannot be written at all only means a whole read next time.
    const String now = stampOf(path);
    const TFileDescriptor stamp(
        open(stampPath(path).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
    struct stat status;
    if (!stamp.IsOpen() || fstat(stamp.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        ftruncate(stamp.Get(), 0) != 0)
        return;
    if (now.empty() || write(stamp.Get(), now.data(), now.size()) != ssize_t(now.size()))
        unlink(stampPath(path).c_str());
}
