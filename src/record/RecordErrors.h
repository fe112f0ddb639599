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
// A read or write of the record that failed for why, which the rollback
// left as it was.
String FailedWriteMessage(const String &path, const String &why);

// The user's name of uid, or its number where the system knows no name.
String OwnerName(unsigned uid);
// Something beside the record, what (「紀錄檔的日誌」), at path, that owner
// owns and the user does not, and that others may write where
// othersMayWrite: not read.
String NotOwnMessage(const String &path, const String &owner, const String &what, bool othersMayWrite);
// A write-ahead log or its shared memory at path beside a record that keeps
// a rollback journal; owner is empty where it is the user's own.
String ForeignLogMessage(const String &path, const String &owner);
// The sentence, once a run, about a record file with more than one name.
String SecondNameNotice(const String &path, unsigned long names);

// What the user is told when SQLite fails on the database at path; db is
// the connection it failed on, while it is still open, for the system's
// reason behind an I/O error.
ERecordError RecordErrorOf(const SQLite::Exception &error, sqlite3 *db, const String &path);
