// SQLite's C interface as the record store uses it: a prepared statement
// that finalizes itself and turns every failure into the ERecordError that
// the user is shown. For the record's own sources.
#pragma once

#include "Records.h"

#include <sqlite3.h>

#include <optional>

// What the user is told when SQLite reports result on the database at path.
ERecordError SqliteError(sqlite3 *db, int result, const String &path);

// Runs statements that return no rows.
void Execute(sqlite3 *db, const String &path, const char *sql);

// A prepared statement, finalized when it goes out of scope.
class TStatement
{
public:
    TStatement(sqlite3 *db, const String &path, const char *sql) : db_(db), path_(path)
    {
        const int result = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
        if (result != SQLITE_OK)
            throw SqliteError(db, result, path);
    }
    ~TStatement() { sqlite3_finalize(statement_); }
    TStatement(const TStatement &) = delete;
    TStatement &operator=(const TStatement &) = delete;

    // Text is bound with its length, so that it is kept byte for byte.
    void BindText(int index, const String &text)
    {
        Check(sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    }
    void BindInt(int index, long long value) { Check(sqlite3_bind_int64(statement_, index, value)); }
    void BindOptional(int index, const std::optional<int> &value)
    {
        Check(value ? sqlite3_bind_int64(statement_, index, *value) : sqlite3_bind_null(statement_, index));
    }

    // True while there is a row to read.
    bool Step()
    {
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW)
            return true;
        if (result == SQLITE_DONE)
            return false;
        throw SqliteError(db_, result, path_);
    }

    long long Int(int column) const { return sqlite3_column_int64(statement_, column); }
    std::optional<int> OptionalInt(int column) const
    {
        if (sqlite3_column_type(statement_, column) == SQLITE_NULL)
            return std::nullopt;
        return static_cast<int>(sqlite3_column_int64(statement_, column));
    }
    String Text(int column) const
    {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
        return text ? String(text, std::size_t(sqlite3_column_bytes(statement_, column))) : String();
    }

private:
    void Check(int result)
    {
        if (result != SQLITE_OK)
            throw SqliteError(db_, result, path_);
    }

    sqlite3 *db_;
    const String &path_;
    sqlite3_stmt *statement_ = nullptr;
};

