/*
 * Turns a failed SQLite result code into the exception the user is shown, and runs plain SQL that
 * throws it on failure.
 */
#include "RecordStatement.h"

#include "RecordErrors.h"

#include <cerrno>

ERecordError SqliteError(sqlite3 *db, int result, const String &path)
{
    // An extended code keeps its primary code in the low byte: SQLITE_IOERR_WRITE, 778, gives 10,
    // SQLITE_IOERR.
    switch (result & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
        return ERecordError(UnreadableMessage(path));
    case SQLITE_FULL:
        return ERecordError(DiskFullMessage(path));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ERecordError("紀錄檔「" + path + "」正由另一個程式使用中，等候後仍無法讀寫。請稍後再試。" + kGoesOn);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
        return ERecordError(NotWritableMessage(path));
    case SQLITE_IOERR:
        // A full disk or quota can surface as an I/O error, told apart by the connection's errno;
        // without db the general message serves.
        if (db && (sqlite3_system_errno(db) == ENOSPC || sqlite3_system_errno(db) == EDQUOT))
            return ERecordError(DiskFullMessage(path));
        break;
    default:
        break;
    }
    const String detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(result);
    return ERecordError("讀寫紀錄檔「" + path + "」時發生錯誤（SQLite：" + detail + "）。請確認磁碟正常後再試。" +
                        kGoesOn);
}

void Execute(sqlite3 *db, const String &path, const char *sql)
{
    // Stops at the first statement that fails; earlier ones keep their effect unless a transaction
    // is rolled back.
    const int result = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (result != SQLITE_OK)
        throw SqliteError(db, result, path);
}
