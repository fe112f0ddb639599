// What the record tells the user when it cannot do what was asked: each
// message names the file, says what happened in the user's words and what to
// do, and that the calculator goes on without records. For the record's own
// sources, which find the folder of a path and a system call's reason in
// the layer's files (Files.h) through it.
#pragma once

#include "Files.h"
#include "Records.h"

#include <SQLiteCpp/Exception.h>

struct sqlite3;

// The sentence that ends every message: the calculator still works.
extern const char *const kGoesOn;

// A file that is damaged, not a database, or not this program's.
String UnreadableMessage(const String &path);
String DiskFullMessage(const String &path);
String NotWritableMessage(const String &path);

// What the user is told when SQLite fails on the database at path; db is
// the connection it failed on, while it is still open, for the system's
// reason behind an I/O error.
ERecordError RecordErrorOf(const SQLite::Exception &error, sqlite3 *db, const String &path);
