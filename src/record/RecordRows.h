// How a result and a person go into the record's rows and come out of them:
// the bindings that every statement of the store shares, and the check
// that a person is still there. For the record's own sources.
#pragma once

#include "Records.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

// SQLiteCpp binds 64-bit integers as int64_t, which long long is not.
void BindInteger(SQLite::Statement &statement, int index, long long value);
void BindOptional(SQLite::Statement &statement, int index, const std::optional<int> &value);
std::optional<int> OptionalInt(const SQLite::Column &column);

// A sex is "M" or "F" in the tables, and NULL where none is known.
void BindSex(SQLite::Statement &statement, int index, TSex sex);
TSex SexOf(const SQLite::Column &column);

// The fields of a result but its id, taken_at to waist_tenths in the
// tables' order, bound as ?first to ?first + 6.
constexpr int kResultFields = 7;
void BindResult(SQLite::Statement &statement, int first, const TRecord &record);

// Raises ERecordError, naming the file at path, unless the record holds the
// person: another copy of the program may have deleted them since they
// were shown. For a change's transaction.
void RequirePerson(SQLite::Database &db, long long personId, const String &path);

// Whether the person has a result identical to record: the same TakenAt,
// height and weight, or the same day, height and weight where either has
// no time of day (00:00:00). The statement is prepared once, so that an import
// asks it of every line without compiling it again.
class TSameResult
{
public:
    explicit TSameResult(SQLite::Database &db);
    bool Found(long long personId, const TRecord &record);

private:
    SQLite::Statement same_;
};

// Inserts the person's result with the id given, or a new one when it is
// 0; returns the id.
long long InsertResult(SQLite::Database &db, long long personId, const TRecord &record, long long id = 0);
