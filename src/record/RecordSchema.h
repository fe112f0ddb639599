// What a record file holds: the results table and its index, at a version
// of its own, and the checks that a file is one the store may write into.
// For the record's own sources.
#pragma once

#include "SysUtils.h"

#include <SQLiteCpp/Database.h>

// The statements that make an empty database a record.
extern const char *const kSchema;

// The schema version of the file: 0 for an empty database, which the first
// keep fills, or the version this program writes. Raises ERecordError,
// without a byte written, for another program's database or one of a newer
// version of this program.
int CheckSchema(SQLite::Database &db, const String &path);

// Raises ERecordError unless every page of the file reads back whole.
void CheckWholeFile(SQLite::Database &db, const String &path);

// Whether the file at path is as this program left it after its last check
// or change: the same file, length and times as the stamp beside it says.
bool StampMatches(const String &path);
// Writes the stamp of the file as it is now, after a check or a change.
void Stamp(const String &path);
