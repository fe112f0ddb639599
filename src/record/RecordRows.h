// How a result and a person go into the record's rows and come out of them:
// the bindings that every statement of the store shares, and the check
// that a person is still there. For the record's own sources.
#pragma once

#include "Records.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <memory>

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

// Keeps results of one person that are not there yet, in one write
// transaction, as an import keeps thousands: its statements are prepared
// once, since compiling them again for each result would cost several
// times what the keeping itself does.
class TNewResults
{
public:
    TNewResults(SQLite::Database &db, long long personId);
    // Whether the person has a result taken from first to last, both
    // included: where not, none of a list of results in that span can be
    // there already.
    bool AnyBetween(const String &first, const String &last);
    // Inserts record unless the person has a result identical to it (the
    // same TakenAt, height and weight, or the same day, height and weight
    // where either has no time of day, 00:00:00), one inserted earlier
    // through this object too; returns the new id, or 0 when it was there.
    long long Keep(const TRecord &record);
    // Inserts, without asking whether they are there, the results whose
    // ids are not 0, in their order, and gives each its id. Many rows go
    // into one statement: the statement's own cost, met once a row, is
    // most of an insert's.
    void InsertMarked(const std::vector<TRecord> &records, std::vector<long long> &ids);

private:
    // Inserts the rows of records at places, as many as one statement of
    // rows prepared holds, and gives out their ids.
    void InsertRows(SQLite::Statement &insert, const std::vector<TRecord> &records, const std::size_t *places,
                    std::size_t count, std::vector<long long> &ids);

    SQLite::Database &db_;
    long long personId_;
    SQLite::Statement same_;
    SQLite::Statement between_;
    SQLite::Statement one_;
    std::unique_ptr<SQLite::Statement> many_;
};

// Inserts the person's result with the id given, or a new one when it is
// 0; returns the id.
long long InsertResult(SQLite::Database &db, long long personId, const TRecord &record, long long id = 0);
