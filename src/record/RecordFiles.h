// The record's place on disk: its folder and file, made readable by the user
// alone. For the record's own sources.
#pragma once

#include "SysUtils.h"

// The folder of a new database, and the folders above it that are missing,
// each 0700; the store's own folder is made so even when it exists.
void MakeFolder(const String &path);

// The database file, made empty (0600) when it does not exist yet.
void MakeRecordFile(const String &path);

// What the check before the first read found that the user should hear
// of, though it does not stop the record: the file's other names.
struct TRecordFilesCheck
{
    // How many names the record file has, more than one where a hard link
    // elsewhere reaches it too; 0 when there is no file yet.
    unsigned long Names = 0;
};

// Checks the record's folder, its file and any -journal, -wal or -shm
// beside it before SQLite reads a byte of them, and makes what is the
// user's own private there and then: the store's folder 0700, a folder the
// user chose by linking the file or the folder elsewhere kept as they set
// it but closed to others' writing, the file and its journal 0600. Raises
// ERecordError, naming it and its owner, for what another user owns or may
// write and the user cannot change (a journal planted in a shared folder
// would otherwise be rolled back into the record), for a -wal or -shm
// (the record keeps a rollback journal, so one of those is never its own),
// and for a journal that is not a regular file.
TRecordFilesCheck CheckRecordFiles(const String &path);
