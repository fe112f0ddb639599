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
    // Text is bound with its length, so that it is kept byte for byte.
    statement.bind(first, record.TakenAt);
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

// The index on (person_id, taken_at) finds the results of the same day;
// those kept earlier in the same transaction are found too. A result of a
// day alone is kept at 00:00:00, so a time of 00:00:00 on either side is
// one not known: a spreadsheet that dropped the time has the same result.
TSameResult::TSameResult(SQLite::Database &db)
    : same_(db, "SELECT 1 FROM results WHERE person_id = ?1 AND taken_at >= substr(?2, 1, 10) "
                "AND taken_at < substr(?2, 1, 10) || '~' AND height_tenths = ?3 AND weight_tenths = ?4 "
                "AND (taken_at = ?2 OR substr(taken_at, 12) = '00:00:00' OR substr(?2, 12) = '00:00:00') LIMIT 1")
{
}

bool TSameResult::Found(long long personId, const TRecord &record)
{
    BindInteger(same_, 1, personId);
    same_.bind(2, record.TakenAt);
    same_.bind(3, record.HeightTenths);
    same_.bind(4, record.WeightTenths);
    const bool found = same_.executeStep();
    // Reset at once, so that no read stays open beside the inserts.
    same_.reset();
    return found;
}

long long InsertResult(SQLite::Database &db, long long personId, const TRecord &record, long long id)
{
    SQLite::Statement insert(db, "INSERT INTO results (taken_at, height_tenths, weight_tenths, age_years, age_months, "
                                 "sex, waist_tenths, person_id, id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    BindResult(insert, 1, record);
    BindInteger(insert, kResultFields + 1, personId);
    // A NULL id is given the next one after the counter.
    if (id == 0)
        insert.bind(kResultFields + 2);
    else
        BindInteger(insert, kResultFields + 2, id);
    insert.exec();
    return db.getLastInsertRowid();
}
