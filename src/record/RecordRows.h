// How a result and a person go into the record's rows and come out of them:
// the bindings that every statement of the store shares, and the person a
// name is found as. For the record's own sources.
#pragma once

#include "Records.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

// The id of the person whose key is bound as ?1, for a statement's text:
// the key has the table's unique index, so the person is found at once,
// and SQLite works the subquery out once, before the results' index is read.
extern const char *const kPersonOfKey;

// SQLiteCpp binds 64-bit integers as int64_t, which long long is not.
void BindInteger(SQLite::Statement &statement, int index, long long value);
void BindOptional(SQLite::Statement &statement, int index, const std::optional<int> &value);
std::optional<int> OptionalInt(const SQLite::Column &column);

// A sex is "M" or "F" in the tables, and NULL where none is known.
void BindSex(SQLite::Statement &statement, int index, TSex sex);
TSex SexOf(const SQLite::Column &column);

// The fields of a result but its id, taken_at to waist_cm in the tables'
// order, bound as ?first to ?first + 9.
constexpr int kResultFields = 10;
void BindResult(SQLite::Statement &statement, int first, const TRecord &record);

// The id of the person the name is found as, made (shown by this name) when
// there is none, or when the one there is holds nothing: no result, sex or
// birth date, so that a person whose record was emptied is shown by the
// name typed when it starts again. For a change's transaction.
long long PersonFor(SQLite::Database &db, const String &name);

// Inserts the result for the person under the name as typed, with the id
// given, or a new one when it is 0; returns the id.
long long InsertResult(SQLite::Database &db, long long personId, const String &name, const TRecord &record,
                       long long id = 0);
