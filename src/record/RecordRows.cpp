#include "RecordRows.h"

#include "RecordErrors.h"

#include <cstdint>

void BindInteger(SQLite::Statement &statement, int index, long long value)
{
    statement.bind(index, static_cast<std::int64_t>(value));
}

void BindOptional(SQLite::Statement &statement, int index, const std::optional<int> &value)
{
    if (value)
        statement.bind(index, *value);
    else
        statement.bind(index);
}

std::optional<int> OptionalInt(const SQLite::Column &column)
{
    return column.isNull() ? std::nullopt : std::optional<int>(column.getInt());
}

void BindSex(SQLite::Statement &statement, int index, TSex sex)
{
    if (sex == TSex::None)
        statement.bind(index);
    else
        statement.bind(index, sex == TSex::Male ? "M" : "F");
}

TSex SexOf(const SQLite::Column &column)
{
    const String code = column.getString();
    return code == "M" ? TSex::Male : code == "F" ? TSex::Female : TSex::None;
}

void BindResult(SQLite::Statement &statement, int first, const TRecord &record)
{
    // Text is bound with its length, so that it is kept byte for byte, and
    // without a copy: every statement runs while the record it was given
    // is there, and every parameter is bound afresh before it runs again.
    statement.bindNoCopy(first, record.TakenAt);
    statement.bind(first + 1, record.HeightTenths);
    statement.bind(first + 2, record.WeightTenths);
    BindOptional(statement, first + 3, record.AgeYears);
    BindOptional(statement, first + 4, record.AgeMonths);
    BindSex(statement, first + 5, record.Sex);
    BindOptional(statement, first + 6, record.WaistTenths);
}

void RequirePerson(SQLite::Database &db, long long personId, const String &path)
{
    SQLite::Statement find(db, "SELECT 1 FROM people WHERE id = ?1");
    BindInteger(find, 1, personId);
    if (!find.executeStep())
        throw ERecordError("這個人已不在紀錄檔「" + path + "」裡，可能已在另一個程式視窗中刪除或合併。請重新選擇對象。");
}

namespace {

const char *const kInsert = "INSERT INTO results (taken_at, height_tenths, weight_tenths, age_years, age_months, "
                            "sex, waist_tenths, person_id, id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";

// The rows of one insert of many: enough that the statement's own cost is
// shared out to almost nothing, few enough that its parameters stay well
// within SQLite's limit.
constexpr std::size_t kRowsAtOnce = 64;
// A row's parameters: the result's fields and the person.
constexpr int kRowParameters = kResultFields + 1;

// An insert of rows results of one person, each given the next id.
String insertOfRows(std::size_t rows)
{
    String sql = "INSERT INTO results (taken_at, height_tenths, weight_tenths, age_years, age_months, sex, "
                 "waist_tenths, person_id) VALUES ";
    for (std::size_t row = 0; row < rows; ++row) {
        sql += row ? ", (" : "(";
        for (int p = 1; p <= kRowParameters; ++p)
            sql += "?" + std::to_string(int(row) * kRowParameters + p) + (p < kRowParameters ? ", " : ")");
    }
    return sql;
}

// Binds the result, the person and the id (NULL for the next after the
// counter) to an insert of kInsert, runs it and resets it, so that no
// statement stays open beside the next one; the id it was given.
long long insertBound(SQLite::Database &db, SQLite::Statement &insert, long long personId, const TRecord &record,
                      long long id)
{
    BindResult(insert, 1, record);
    BindInteger(insert, kResultFields + 1, personId);
    if (id == 0)
        insert.bind(kResultFields + 2);
    else
        BindInteger(insert, kResultFields + 2, id);
    insert.exec();
    insert.reset();
    return db.getLastInsertRowid();
}

} // namespace

// The index on (person_id, taken_at) finds the results of the same day;
// those kept earlier in the same transaction are found too. A result of a
// day alone is kept at 00:00:00, so a time of 00:00:00 on either side is
// one not known: a spreadsheet that dropped the time has the same result.
TNewResults::TNewResults(SQLite::Database &db, long long personId)
    : db_(db), personId_(personId),
      same_(db, "SELECT 1 FROM results WHERE person_id = ?1 AND taken_at >= substr(?2, 1, 10) "
                "AND taken_at < substr(?2, 1, 10) || '~' AND height_tenths = ?3 AND weight_tenths = ?4 "
                "AND (taken_at = ?2 OR substr(taken_at, 12) = '00:00:00' OR substr(?2, 12) = '00:00:00') LIMIT 1"),
      between_(db, "SELECT 1 FROM results WHERE person_id = ?1 AND taken_at BETWEEN ?2 AND ?3 LIMIT 1"),
      one_(db, kInsert)
{
    BindInteger(same_, 1, personId_);
    BindInteger(between_, 1, personId_);
}

bool TNewResults::AnyBetween(const String &first, const String &last)
{
    between_.bind(2, first);
    between_.bind(3, last);
    const bool any = between_.executeStep();
    between_.reset();
    return any;
}

long long TNewResults::Keep(const TRecord &record)
{
    // Bindings stay through a reset, so the person bound once serves every result.
    same_.bind(2, record.TakenAt);
    same_.bind(3, record.HeightTenths);
    same_.bind(4, record.WeightTenths);
    const bool found = same_.executeStep();
    same_.reset();
    return found ? 0 : insertBound(db_, one_, personId_, record, 0);
}

void TNewResults::InsertMarked(const std::vector<TRecord> &records, std::vector<long long> &ids)
{
    std::size_t places[kRowsAtOnce];
    std::size_t count = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (ids[i] == 0)
            continue;
        places[count++] = i;
        if (count == kRowsAtOnce) {
            if (!many_)
                many_ = std::make_unique<SQLite::Statement>(db_, insertOfRows(kRowsAtOnce));
            InsertRows(*many_, records, places, count, ids);
            count = 0;
        }
    }
    for (std::size_t i = 0; i < count; ++i)
        InsertRows(one_, records, places + i, 1, ids);
}

void TNewResults::InsertRows(SQLite::Statement &insert, const std::vector<TRecord> &records, const std::size_t *places,
                             std::size_t count, std::vector<long long> &ids)
{
    for (std::size_t row = 0; row < count; ++row) {
        const int first = int(row) * kRowParameters + 1;
        BindResult(insert, first, records[places[row]]);
        BindInteger(insert, first + kResultFields, personId_);
    }
    // The one row of kInsert takes the next id from a NULL; bound again
    // each time, as a single row may follow Keep's use of the statement.
    if (count == 1)
        insert.bind(kResultFields + 2);
    Verify(insert.exec() == int(count), "TNewResults: an insert of many rows kept each of them");
    insert.reset();
    // The rows of one statement take the ids after the largest ever
    // given, one after another, in the order of the rows.
    const long long last = db_.getLastInsertRowid();
    for (std::size_t row = 0; row < count; ++row)
        ids[places[row]] = last - static_cast<long long>(count - 1 - row);
}
long long InsertResult(SQLite::Database &db, long long personId, const TRecord &record, long long id)
{
    SQLite::Statement insert(db, kInsert);
    return insertBound(db, insert, personId, record, id);
}
