#include "Records.h"

#include "Assessment.h"
#include "RecordErrors.h"
#include "RecordFiles.h"
#include "RecordStatement.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

// The store speaks SQLite's own C interface rather than Qt SQL: the program's
// code stays free of Qt, and the C interface gives direct control of each
// transaction, of the busy timeout and of how a file is opened, so that a
// file the store cannot read is never written. It keeps SQLite's default
// rollback journal rather than WAL: a write-ahead log needs shared memory
// beside the database, which fails on the network home folders of school
// computers and makes even reading need a writable folder, while the one
// writer at a time of a rollback journal is all that a button press needs.
// Either journal leaves a transaction whole or absent when the process is
// killed; the journal gets the database file's own mode from SQLite.

namespace {

constexpr int kSchemaVersion = 1;
// Long enough for another copy of the program to finish its keep or delete,
// short enough that a button press never seems to hang.
constexpr int kBusyMilliseconds = 2000;

// The results table. Ids are AUTOINCREMENT so that an id, once deleted, is
// never given to another result: a window still showing the deleted one
// cannot then delete a newer result by mistake.
constexpr const char *kSchema = R"(
CREATE TABLE results (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    taken_at TEXT NOT NULL,
    height_cm INTEGER NOT NULL,
    weight_kg INTEGER NOT NULL,
    hundredths INTEGER NOT NULL,
    category TEXT NOT NULL,
    standard TEXT NOT NULL,
    age_years INTEGER,
    age_months INTEGER,
    sex TEXT CHECK (sex IN ('M', 'F')),
    waist_cm INTEGER
);
CREATE INDEX results_by_name ON results (name, taken_at);
PRAGMA user_version = 1;
)";

// The cheap read that comes before anything else: the schema version, and
// whether an unversioned file is empty. Returns 0 for an empty database,
// which the first keep fills, and kSchemaVersion for ours; anything else,
// another program's database or one of a newer version of this program, is
// refused without a byte of it written.
int checkSchema(sqlite3 *db, const String &path)
{
    TStatement version(db, path, "PRAGMA user_version");
    version.Step();
    const long long found = version.Int(0);
    if (found > kSchemaVersion)
        throw ERecordError("紀錄檔「" + path + "」由較新版本的本程式建立（格式第 " + std::to_string(found) +
                           " 版），這個版本無法讀取。檔案保持原樣，沒有被更動；請改用較新版本的程式，" +
                           "或把檔案移到別處以重新開始紀錄。" + kGoesOn);
    TStatement tables(db, path,
                      "SELECT count(*), count(CASE WHEN type = 'table' AND name = 'results' THEN 1 END) "
                      "FROM sqlite_schema");
    tables.Step();
    const bool empty = tables.Int(0) == 0;
    const bool hasResults = tables.Int(1) == 1;
    if (found == 0 ? !empty : !hasResults)
        throw ERecordError(UnreadableMessage(path));
    return static_cast<int>(found);
}

// Every page read once before the first write of a connection, so that a
// file damaged in the middle is refused whole rather than written into
// where its damage happens not to lie. It costs one pass over the file, once
// a run of the program, and only when the user changes the record.
void checkWholeFile(sqlite3 *db, const String &path)
{
    TStatement check(db, path, "PRAGMA quick_check(1)");
    if (!check.Step() || check.Text(0) != "ok")
        throw ERecordError(UnreadableMessage(path));
}

TSex sexOf(const String &code)
{
    return code == "M" ? TSex::Male : code == "F" ? TSex::Female : TSex::None;
}

} // namespace

struct TRecordStore::TConnection
{
    sqlite3 *Db = nullptr;
    // Which file the connection has open: a file removed or replaced while
    // the program runs is opened afresh rather than written in its absence.
    dev_t Device = 0;
    ino_t Inode = 0;
    bool WholeFileChecked = false;

    ~TConnection() { sqlite3_close_v2(Db); }
};

TRecordStore::TRecordStore(String path) : path_(std::move(path)) {}

TRecordStore::~TRecordStore()
{
    Disconnect();
}

void TRecordStore::Disconnect()
{
    delete connection_;
    connection_ = nullptr;
}

bool TRecordStore::Connect(bool create)
{
    struct stat status;
    if (stat(path_.c_str(), &status) != 0) {
        const int error = errno;
        Disconnect();
        if (error != ENOENT)
            throw ERecordError("無法開啟紀錄檔「" + path_ + "」：" + ReasonOf(error) + "。請確認這個位置的資料夾與權限。" +
                               kGoesOn);
        if (!create)
            return false;
        MakeRecordFile(path_);
        if (stat(path_.c_str(), &status) != 0)
            throw ERecordError("無法開啟紀錄檔「" + path_ + "」：" + ReasonOf(errno) + "。" + kGoesOn);
    }
    if (S_ISDIR(status.st_mode))
        throw ERecordError("「" + path_ + "」是一個資料夾，不是紀錄檔，所以無法讀取或保存紀錄。請把這個資料夾移到別處。" +
                           kGoesOn);
    if (!S_ISREG(status.st_mode))
        throw ERecordError(UnreadableMessage(path_));
    if (connection_ && connection_->Device == status.st_dev && connection_->Inode == status.st_ino)
        return true;
    Disconnect();

    // An existing file is opened without SQLITE_OPEN_CREATE, so that SQLite
    // never makes or replaces one; it is read before it is written.
    auto connection = std::make_unique<TConnection>();
    connection->Device = status.st_dev;
    connection->Inode = status.st_ino;
    const int result = sqlite3_open_v2(path_.c_str(), &connection->Db, SQLITE_OPEN_READWRITE, nullptr);
    if (result != SQLITE_OK)
        throw SqliteError(connection->Db, result, path_);
    sqlite3_extended_result_codes(connection->Db, 1);
    sqlite3_busy_timeout(connection->Db, kBusyMilliseconds);
    checkSchema(connection->Db, path_);
    connection_ = connection.release();
    return true;
}

void TRecordStore::Change(bool create, const std::function<void()> &action)
{
    try {
        if (!Connect(create))
            return;
        sqlite3 *db = connection_->Db;
        // IMMEDIATE takes the write lock at once, so that another copy of
        // the program writing now is waited for here, and the schema is
        // checked again with the lock held.
        Execute(db, path_, "BEGIN IMMEDIATE");
        try {
            if (!connection_->WholeFileChecked) {
                checkWholeFile(db, path_);
                connection_->WholeFileChecked = true;
            }
            // An empty file, just made or left by a keep that was killed
            // before its first commit, gets the schema with the first result.
            const bool empty = checkSchema(db, path_) == 0;
            if (empty && create)
                Execute(db, path_, kSchema);
            if (!empty || create)
                action();
            Execute(db, path_, "COMMIT");
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (const ERecordError &) {
        // The next use opens and checks the file afresh.
        Disconnect();
        throw;
    }
}

void TRecordStore::Keep(const String &name, TRecord &record)
{
    long long id = 0;
    Change(true, [&] {
        sqlite3 *db = connection_->Db;
        TStatement insert(db, path_,
                          "INSERT INTO results (name, taken_at, height_cm, weight_kg, hundredths, category, standard, "
                          "age_years, age_months, sex, waist_cm) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
        insert.BindText(1, name);
        insert.BindText(2, record.TakenAt);
        insert.BindInt(3, record.HeightCm);
        insert.BindInt(4, record.WeightKg);
        insert.BindInt(5, record.Hundredths);
        insert.BindText(6, record.Category);
        insert.BindText(7, record.Standard);
        insert.BindOptional(8, record.AgeYears);
        insert.BindOptional(9, record.AgeMonths);
        if (record.Sex == TSex::None)
            insert.BindOptional(10, std::nullopt);
        else
            insert.BindText(10, record.Sex == TSex::Male ? "M" : "F");
        insert.BindOptional(11, record.WaistCm);
        insert.Step();
        id = sqlite3_last_insert_rowid(db);
    });
    record.Id = id;
}

std::vector<TRecord> TRecordStore::Read(const String &name)
{
    return Read(name, 0, nullptr);
}

std::vector<TRecord> TRecordStore::Read(const String &name, std::size_t limit, const TRecord *after)
{
    std::vector<TRecord> records;
    try {
        if (!Connect(false) || checkSchema(connection_->Db, path_) == 0)
            return records;
        sqlite3 *db = connection_->Db;
        if (limit == 0) {
            // Counting first, from the index alone, spares the copies of a
            // growing vector, which cost as much as reading a long record.
            TStatement count(db, path_, "SELECT count(*) FROM results WHERE name = ?1");
            count.BindText(1, name);
            count.Step();
            records.reserve(std::size_t(count.Int(0)));
        } else {
            records.reserve(limit);
        }
        // The index on (name, taken_at) ends in the id, so this order is the
        // index read backwards, with no sort, and a page after a given
        // result starts at that result's entry, without stepping over the
        // pages before it. A limit of -1 is none at all.
        const char *const columns = "SELECT id, taken_at, height_cm, weight_kg, hundredths, category, standard, "
                                    "age_years, age_months, sex, waist_cm FROM results ";
        const String sql = String(columns) + (after ? "WHERE name = ?1 AND (taken_at, id) < (?3, ?4) " : "WHERE name = ?1 ")
                           + "ORDER BY taken_at DESC, id DESC LIMIT ?2";
        TStatement select(db, path_, sql.c_str());
        select.BindText(1, name);
        select.BindInt(2, limit == 0 ? -1 : static_cast<long long>(limit));
        if (after) {
            select.BindText(3, after->TakenAt);
            select.BindInt(4, after->Id);
        }
        while (select.Step()) {
            TRecord record;
            record.Id = select.Int(0);
            record.TakenAt = select.Text(1);
            record.HeightCm = static_cast<int>(select.Int(2));
            record.WeightKg = static_cast<int>(select.Int(3));
            record.Hundredths = select.Int(4);
            record.Category = select.Text(5);
            record.Standard = select.Text(6);
            record.AgeYears = select.OptionalInt(7);
            record.AgeMonths = select.OptionalInt(8);
            record.Sex = sexOf(select.Text(9));
            record.WaistCm = select.OptionalInt(10);
            records.push_back(std::move(record));
        }
    } catch (const ERecordError &) {
        Disconnect();
        throw;
    }
    return records;
}

int TRecordStore::Count(const String &name, long long upToId)
{
    try {
        if (!Connect(false) || checkSchema(connection_->Db, path_) == 0)
            return 0;
        TStatement count(connection_->Db, path_, "SELECT count(*) FROM results WHERE name = ?1 AND id <= ?2");
        count.BindText(1, name);
        count.BindInt(2, upToId);
        count.Step();
        return static_cast<int>(count.Int(0));
    } catch (const ERecordError &) {
        Disconnect();
        throw;
    }
}

long long TRecordStore::LastId()
{
    try {
        if (!Connect(false) || checkSchema(connection_->Db, path_) == 0)
            return 0;
        // The id is the table's own key, so its largest is found at the
        // end of the table's tree, without reading the results; an empty
        // table gives NULL, which reads as 0.
        TStatement last(connection_->Db, path_, "SELECT max(id) FROM results");
        last.Step();
        return last.Int(0);
    } catch (const ERecordError &) {
        Disconnect();
        throw;
    }
}

int TRecordStore::Delete(const String &name, long long id)
{
    int deleted = 0;
    Change(false, [&] {
        // The name as well as the id, so that only this person's result goes.
        TStatement remove(connection_->Db, path_, "DELETE FROM results WHERE id = ?1 AND name = ?2");
        remove.BindInt(1, id);
        remove.BindText(2, name);
        remove.Step();
        deleted = sqlite3_changes(connection_->Db);
    });
    return deleted;
}

int TRecordStore::DeleteAll(const String &name, long long upToId)
{
    int deleted = 0;
    Change(false, [&] {
        TStatement remove(connection_->Db, path_, "DELETE FROM results WHERE name = ?1 AND id <= ?2");
        remove.BindText(1, name);
        remove.BindInt(2, upToId);
        remove.Step();
        deleted = sqlite3_changes(connection_->Db);
    });
    return deleted;
}
