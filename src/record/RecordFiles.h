// The record's place on disk: its folder and file, made readable by the user
// alone. For the record's own sources.
#pragma once

#include "SysUtils.h"

// The folder of a new database, and the folders above it that are missing,
// each 0700; the store's own folder is made so even when it exists.
void MakeFolder(const String &path);

// The database file, made empty (0600) when it does not exist yet.
void MakeRecordFile(const String &path);

// Makes the record private before a change: every right of others to its
// folder, its file and any journal left beside it taken away, whatever a
// restore or a copy left (a 0755 folder becomes 0700, a 0644 file 0600).
// A record reached through a symbolic link is where the user chose to keep
// it; the link is followed and the file it names made private, with its
// journal. False when a mode could not be set because the user does not
// own the file or folder. Raises ERecordError as CheckJournal does.
bool MakeRecordPrivate(const String &path);

// Raises ERecordError, naming it, when the name of the record's journal is
// taken by something that is not a file (a stray link, a folder), which
// SQLite could neither read nor write through.
void CheckJournal(const String &path);
