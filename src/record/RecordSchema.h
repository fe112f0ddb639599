// What a record file holds: the people, their results and the index that
// reads a person's results in order, at a version of its own; the key a
// person is found by; the checks that a file is one the store may write
// into, and the upgrade of a file of the previous version. For the record's
// own sources.
#pragma once

#include "Records.h"

#include <SQLiteCpp/Database.h>

// The version this program writes. Version 1 kept a name on each result
// and had no people; version 2 found a person by the key of a name alone,
// and kept whole numbers and each result's verdict; version 3 had no goal
// and did not remember the headers of imported files.
constexpr int kSchemaVersion = 4;

// The statements that make an empty database a record.
extern const char *const kSchema;

// The schema version of the file: 0 for an empty database, which the first
// keep fills, 1 to 3 for a file of an earlier version, which the store
// upgrades once the file has passed its checks, or kSchemaVersion. Raises
// ERecordError, without a byte written, for another program's database or
// one of a newer version of this program.
int CheckSchema(SQLite::Database &db, const String &path);

// Brings a file of an earlier version up to kSchemaVersion inside the
// caller's write transaction, losing nothing: every result keeps its id and
// every figure (whole numbers become tenths), every person their id and
// facts, and the names of version 1 that have one key become one person,
// shown by the name kept first. A name is shown without the white space
// around it. A person without a sex whose results that give one all give
// the same, as a daughter's kept with 女, is given that sex. A person of
// version 2 who held nothing (no result, sex or birth date) is left out;
// everyone of version 3 stays as they were. Nobody has a goal yet.
// The counters of ids stay where they were, so that an id deleted before
// the upgrade is not given again after it.
void UpgradeSchema(SQLite::Database &db, int version);

// Raises ERecordError unless every page of the file reads back whole.
void CheckWholeFile(SQLite::Database &db, const String &path);

// Whether the file at path is as this program left it after its last check
// or change: the same file, length and times as the stamp beside it says.
bool StampMatches(const String &path);
// Writes the stamp of the file as it is now, after a check or a change.
void Stamp(const String &path);
