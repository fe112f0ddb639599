#include "RecordSchema.h"

#include "RecordErrors.h"

#include <SQLiteCpp/Statement.h>

namespace {

constexpr int kSchemaVersion = 1;

} // namespace

// The results table. Ids are AUTOINCREMENT so that an id, once deleted, is
// never given to another result: a window still showing the deleted one
// cannot then delete a newer result by mistake.
const char *const kSchema = R"(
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
int CheckSchema(SQLite::Database &db, const String &path)
{
    SQLite::Statement version(db, "PRAGMA user_version");
    version.executeStep();
    const long long found = version.getColumn(0).getInt64();
    if (found > kSchemaVersion)
        throw ERecordError("紀錄檔「" + path + "」由較新版本的本程式建立（格式第 " + std::to_string(found) +
                           " 版），這個版本無法讀取。檔案保持原樣，沒有被更動；請改用較新版本的程式，" +
                           "或把檔案移到別處以重新開始紀錄。" + kGoesOn);
    SQLite::Statement tables(db, "SELECT count(*), count(CASE WHEN type = 'table' AND name = 'results' THEN 1 END) "
                                 "FROM sqlite_schema");
    tables.executeStep();
    const bool empty = tables.getColumn(0).getInt64() == 0;
    const bool hasResults = tables.getColumn(1).getInt64() == 1;
    if (found == 0 ? !empty : !hasResults)
        throw ERecordError(UnreadableMessage(path));
    return static_cast<int>(found);
}

// Every page read once before the first write of a connection, so that a
// file damaged in the middle is refused whole rather than written into
// where its damage happens not to lie. It costs one pass over the file, once
// a run of the program, and only when the user changes the record.
void CheckWholeFile(SQLite::Database &db, const String &path)
{
    SQLite::Statement check(db, "PRAGMA quick_check(1)");
    if (!check.executeStep() || check.getColumn(0).getString() != "ok")
        throw ERecordError(UnreadableMessage(path));
}
