#include "RecordRows.h"

#include "RecordSchema.h"

#include <cstdint>

const char *const kPersonOfKey = "(SELECT id FROM people WHERE name_key = ?1)";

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
    statement.bind(first + 1, record.HeightCm);
    statement.bind(first + 2, record.WeightKg);
    BindInteger(statement, first + 3, record.Hundredths);
    statement.bind(first + 4, record.Category);
    statement.bind(first + 5, record.Standard);
    BindOptional(statement, first + 6, record.AgeYears);
    BindOptional(statement, first + 7, record.AgeMonths);
    BindSex(statement, first + 8, record.Sex);
    BindOptional(statement, first + 9, record.WaistCm);
}

long long PersonFor(SQLite::Database &db, const String &name)
{
    const String key = NameKey(name);
    SQLite::Statement find(db, "SELECT id, sex IS NULL AND birth_date IS NULL AND NOT EXISTS "
                               "(SELECT 1 FROM results WHERE person_id = people.id) FROM people WHERE name_key = ?1");
    find.bind(1, key);
    if (find.executeStep()) {
        const long long id = find.getColumn(0).getInt64();
        if (find.getColumn(1).getInt() != 0) {
            SQLite::Statement rename(db, "UPDATE people SET name = ?2 WHERE id = ?1");
            BindInteger(rename, 1, id);
            rename.bind(2, name);
            rename.exec();
        }
        return id;
    }
    SQLite::Statement add(db, "INSERT INTO people (name_key, name) VALUES (?1, ?2)");
    add.bind(1, key);
    add.bind(2, name);
    add.exec();
    return db.getLastInsertRowid();
}

long long InsertResult(SQLite::Database &db, long long personId, const String &name, const TRecord &record,
                       long long id)
{
    SQLite::Statement insert(db, "INSERT INTO results (taken_at, height_cm, weight_kg, hundredths, category, "
                                 "standard, age_years, age_months, sex, waist_cm, person_id, name, id) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    BindResult(insert, 1, record);
    BindInteger(insert, kResultFields + 1, personId);
    insert.bind(kResultFields + 2, name);
    // A NULL id is given the next one after the counter.
    if (id == 0)
        insert.bind(kResultFields + 3);
    else
        BindInteger(insert, kResultFields + 3, id);
    insert.exec();
    return db.getLastInsertRowid();
}
