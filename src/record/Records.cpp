#include "Records.h"

#include "RecordErrors.h"
#include "RecordFiles.h"
#include "RecordRows.h"
#include "RecordSchema.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <cerrno>
#include <memory>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

// The store speaks SQLite through SQLiteCpp rather than Qt SQL: the record
// needs no part of Qt's, and the library still leaves every choice that
// matters in the store's hands: how a file is opened, so that one it cannot
// read is never written, the busy timeout, and each transaction, taken with
// BEGIN IMMEDIATE and rolled back by its guard on any failure. It keeps SQLite's default
// rollback journal rather than WAL: a write-ahead log needs shared memory
// beside the database, which fails on the network home folders of school
// computers and makes even reading need a writable folder, while the one
// writer at a time of a rollback journal is all that a button press needs.
// Either journal leaves a transaction whole or absent when the process is
// killed; the journal gets the database file's own mode from SQLite.

namespace {

// Long enough for another copy of the program to finish its keep or delete,
// short enough that a button press never seems to hang.
constexpr int kBusyMilliseconds = 2000;

// The columns of a select of kColumns. A column reads the row its statement
// stands on whenever it is asked, so one set serves every row: taking the
// columns afresh for each row cost a read of 10,000 results a sixth more
// time than SQLite's C interface did.
struct TResultColumns
{
    explicit TResultColumns(SQLite::Statement &row)
        : Id(row.getColumn(0)), TakenAt(row.getColumn(1)), Height(row.getColumn(2)), Weight(row.getColumn(3)),
          AgeYears(row.getColumn(4)), AgeMonths(row.getColumn(5)), Sex(row.getColumn(6)), Waist(row.getColumn(7))
    {
    }

    // The result in the row the statement stands on.
    TRecord Record() const
    {
        TRecord record;
        record.Id = Id.getInt64();
        record.TakenAt = TakenAt.getString();
        record.HeightTenths = Height.getInt();
        record.WeightTenths = Weight.getInt();
        record.AgeYears = OptionalInt(AgeYears);
        record.AgeMonths = OptionalInt(AgeMonths);
        record.Sex = SexOf(Sex);
        record.WaistTenths = OptionalInt(Waist);
        return record;
    }

    SQLite::Column Id, TakenAt, Height, Weight, AgeYears, AgeMonths, Sex, Waist;
};

const String kColumns = "SELECT id, taken_at, height_tenths, weight_tenths, age_years, age_months, sex, waist_tenths "
                        "FROM results ";

} // namespace

struct TRecordStore::TConnection
{
    // An existing file is opened without SQLite's create flag, so that
    // SQLite never makes or replaces one; it is read before it is written.
    TConnection(const String &path, const struct stat &status)
        : Db(path, SQLite::OPEN_READWRITE, kBusyMilliseconds), Device(status.st_dev), Inode(status.st_ino)
    {
    }

    SQLite::Database Db;
    // Which file the connection has open: a file removed or replaced while
    // the program runs is opened afresh rather than written in its absence.
    dev_t Device;
    ino_t Inode;
    bool WholeFileChecked = false;
};

TRecordStore::TRecordStore(String path) : path_(std::move(path)) {}

TRecordStore::~TRecordStore() = default;

void TRecordStore::Guarded(const std::function<void()> &action)
{
    // Whatever fails, the next use opens and checks the file afresh.
    try {
        action();
    } catch (const SQLite::Exception &e) {
        const ERecordError error = RecordErrorOf(e, connection_ ? connection_->Db.getHandle() : nullptr, path_);
        connection_.reset();
        throw error;
    } catch (const ERecordError &) {
        connection_.reset();
        throw;
    }
}

bool TRecordStore::Connect(bool create)
{
    struct stat status;
    if (stat(path_.c_str(), &status) != 0) {
        const int error = errno;
        connection_.reset();
        if (error != ENOENT)
            throw ERecordError("無法開啟紀錄檔「" + path_ + "」：" + ReasonOf(error) + "。請確認這個位置的資料夾與權限。" +
                               kGoesOn);
        if (!create)
            return false;
        // A folder that others may write is refused before a file is made
        // in it.
        CheckFiles();
        MakeRecordFile(path_);
        if (stat(path_.c_str(), &status) != 0)
            throw ERecordError("無法開啟紀錄檔「" + path_ + "」：" + ReasonOf(errno) + "。" + kGoesOn);
    }
    if (!S_ISREG(status.st_mode))
        throw ERecordError("「" + path_ + "」是" + FileKindOf(status.st_mode) +
                           "，不是紀錄檔，所以無法讀取或保存紀錄。請把它移到別處。" + kGoesOn);
    if (connection_ && connection_->Device == status.st_dev && connection_->Inode == status.st_ino)
        return true;
    connection_.reset();
    // Before SQLite's first read, which would roll back a journal it finds
    // and apply a write-ahead log: whose they are is checked first.
    CheckFiles();
    auto connection = std::make_unique<TConnection>(path_, status);
    const int version = CheckSchema(connection->Db, path_);
    connection_ = std::move(connection);
    // A file of an earlier version is upgraded at its first use, a read
    // too, since this program reads only its own version; it is checked
    // first as for any change, and upgraded in one transaction.
    if (version != 0 && version < kSchemaVersion)
        Write(false, [](SQLite::Database &) {});
    return true;
}

void TRecordStore::CheckFiles()
{
    const TRecordFilesCheck found = CheckRecordFiles(path_);
    if (found.Names > 1 && !toldSecondName_) {
        toldSecondName_ = true;
        notice_ = SecondNameNotice(path_, found.Names);
    }
}

void TRecordStore::Query(const TAction &action)
{
    Guarded([&] {
        if (Connect(false) && CheckSchema(connection_->Db, path_) != 0)
            action(connection_->Db);
    });
}

void TRecordStore::Change(bool create, const TAction &action)
{
    Guarded([&] {
        if (Connect(create))
            Write(create, action);
    });
}

void TRecordStore::Write(bool create, const TAction &action)
{
    // Whatever modes a restore or a copy left since it was opened, the
    // record is the user's alone again before anything is written into it.
    CheckFiles();
    SQLite::Database &db = connection_->Db;
    // IMMEDIATE takes the write lock at once, so that another copy of the
    // program writing now is waited for here, and the schema is checked
    // again with the lock held. Unless committed, the guard rolls the
    // transaction back as it goes.
    SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
    try {
        if (!connection_->WholeFileChecked) {
            // The file is read whole only when it is not as this program
            // last left it; otherwise SQLite's own checks of each page it
            // meets report damage, and a failed change is rolled back
            // unwritten.
            if (!StampMatches(path_))
                CheckWholeFile(db, path_);
            connection_->WholeFileChecked = true;
        }
        // An empty file, just made or left by a keep that was killed before
        // its first commit, gets the schema with the first change; a file
        // of an earlier version, checked now, is brought up to this one.
        const int version = CheckSchema(db, path_);
        if (version == 0 && create)
            db.exec(kSchema);
        else if (version != 0 && version < kSchemaVersion)
            UpgradeSchema(db, version);
        if (version != 0 || create)
            action(db);
        transaction.commit();
        Stamp(path_);
    } catch (const SQLite::Exception &e) {
        // Told before the rollback, which would take the system's reason of
        // a failed write with it.
        throw RecordErrorOf(e, db.getHandle(), path_);
    }
}

bool TRecordStore::Keep(long long personId, TRecord &record)
{
    std::vector<TRecord> one{record};
    const bool kept = KeepMany(personId, one) == 1;
    record.Id = one.front().Id;
    return kept;
}

std::vector<TRecord> TRecordStore::Read(long long personId)
{
    return Read(personId, 0, nullptr);
}

std::vector<TRecord> TRecordStore::Read(long long personId, std::size_t limit, const TRecord *after)
{
    std::vector<TRecord> records;
    Query([&](SQLite::Database &db) {
        if (limit == 0) {
            // Counting first, from the index alone, spares the copies of a
            // growing vector, which cost as much as reading a long record.
            SQLite::Statement count(db, "SELECT count(*) FROM results WHERE person_id = ?1");
            BindInteger(count, 1, personId);
            count.executeStep();
            records.reserve(std::size_t(count.getColumn(0).getInt64()));
        } else {
            records.reserve(limit);
        }
        // The index on (person_id, taken_at) ends in the id, so this order
        // is the index read backwards, with no sort, and a page after a
        // given result starts at that result's entry, without stepping over
        // the pages before it. A limit of -1 is none at all.
        const String sql = kColumns + "WHERE person_id = ?1" + (after ? " AND (taken_at, id) < (?3, ?4)" : "") +
                           " ORDER BY taken_at DESC, id DESC LIMIT ?2";
        SQLite::Statement select(db, sql);
        BindInteger(select, 1, personId);
        BindInteger(select, 2, limit == 0 ? -1 : static_cast<long long>(limit));
        if (after) {
            select.bind(3, after->TakenAt);
            BindInteger(select, 4, after->Id);
        }
        if (!select.executeStep())
            return;
        const TResultColumns columns(select);
        do
            records.push_back(columns.Record());
        while (select.executeStep());
    });
    return records;
}

int TRecordStore::Count(long long personId, long long upToId)
{
    int count = 0;
    Query([&](SQLite::Database &db) {
        SQLite::Statement select(db, "SELECT count(*) FROM results WHERE person_id = ?1 AND id <= ?2");
        BindInteger(select, 1, personId);
        BindInteger(select, 2, upToId);
        select.executeStep();
        count = select.getColumn(0).getInt();
    });
    return count;
}

long long TRecordStore::LastId()
{
    long long last = 0;
    Query([&](SQLite::Database &db) {
        // The id is the table's own key, so its largest is found at the
        // end of the table's tree, without reading the results; an empty
        // table gives NULL, which reads as 0.
        SQLite::Statement select(db, "SELECT max(id) FROM results");
        select.executeStep();
        last = select.getColumn(0).getInt64();
    });
    return last;
}

int TRecordStore::Delete(long long personId, long long id)
{
    // The person as well as the id, so that only this person's result goes.
    return Remove("DELETE FROM results WHERE person_id = ?1 AND id = ?2", personId, id);
}

int TRecordStore::DeleteAll(long long personId, long long upToId)
{
    return Remove("DELETE FROM results WHERE person_id = ?1 AND id <= ?2", personId, upToId);
}

int TRecordStore::Remove(const String &sql, long long personId, long long id)
{
    int removed = 0;
    Change(false, [&](SQLite::Database &db) {
        SQLite::Statement remove(db, sql);
        BindInteger(remove, 1, personId);
        BindInteger(remove, 2, id);
        removed = remove.exec();
    });
    return removed;
}

String TRecordStore::TakeNotice()
{
    return std::exchange(notice_, String());
}
