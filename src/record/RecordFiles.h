// The record's place on disk: its folder and file, made readable by the user
// alone. For the record's own sources.
#pragma once

#include "SysUtils.h"

// The folder of a new database, and the folders above it that are missing,
// each 0700; the store's own folder is made so even when it exists.
void MakeFolder(const String &path);

// The database file, made empty (0600) when it does not exist yet.
void MakeRecordFile(const String &path);
