/*
 * Turns failures of the record into Chinese sentences for the user. RecordErrorOf sorts an SQLite
 * exception by its code, has one of the message builders word it, and returns the ERecordError
 * without raising it, so the caller has to throw. The builders keep no state between calls, but
 * OwnerName asks the system's user database and FailedWriteMessage looks at the disk at the moment
 * they run.
 */
#include "RecordErrors.h"

#include <sqlite3.h>

#include <cerrno>

#include <pwd.h>
#include <sys/stat.h>

const char *const kGoesOn = "計算機仍可照常使用，只是不能讀取或保存紀錄。";

String UnreadableMessage(const String &path)
{
    return "紀錄檔「" + path + "」已損壞，或不是本程式的紀錄檔，無法讀取。檔案保持原樣，沒有被更動；" +
           "若要重新開始紀錄，請把它移到別處或刪除。" + kGoesOn;
}

String DiskFullMessage(const String &path)
{
    return "紀錄檔「" + path + "」無法寫入：磁碟空間已滿。這次的變更沒有寫入，紀錄檔保持原樣；" +
           "請清出磁碟空間後再試。" + kGoesOn;
}

String NotWritableMessage(const String &path)
{
    return "無法開啟或寫入紀錄檔「" + path + "」：檔案或所在的資料夾「" + FolderOf(path) +
           "」沒有讀寫權限，或在唯讀的磁碟上。請確認權限後再試，或把檔案移到別處以重新開始紀錄。" + kGoesOn;
}

String OwnerName(unsigned uid)
{
    const passwd *entry = getpwuid(uid);
    // getpwuid gives null for an unknown uid, and a name may be empty; either way the number
    // stands in, so uid 1000 without an entry reads 編號 1000.
    return entry && entry->pw_name && *entry->pw_name ? String(entry->pw_name) : "編號 " + std::to_string(uid);
}

String NotOwnMessage(const String &path, const String &owner, const String &what, bool othersMayWrite)
{
    return what + "「" + path + "」屬於使用者「" + owner + "」，不是您的" +
           (othersMayWrite ? "，而且其他使用者也能寫入" : "") +
           "；它可能被別人改動過，所以紀錄沒有被讀取，檔案都保持原樣。請確認後把它移到別處，或把紀錄放在只有您能寫入的資料夾再試。" +
           kGoesOn;
}

String ForeignLogMessage(const String &path, const String &owner)
{
    // An empty owner drops the whole clause about whose file it is.
    return "紀錄檔旁有預寫式日誌（WAL）的檔案「" + path + "」" + (owner.empty() ? "" : "，屬於使用者「" + owner + "」") +
           "；本程式的紀錄只用回復日誌，不會留下這種檔案，它可能是別的程式或別人放的，所以紀錄沒有被讀取，檔案都保持原樣。" +
           "請確認後把它移到別處再試。" + kGoesOn;
}

String SecondNameNotice(const String &path, unsigned long names)
{
    // The count includes path itself, so names of 2 tells of 1 other. kGoesOn is left off, as this
    // is a notice and not a failure.
    return "紀錄檔「" + path + "」另有 " + std::to_string(names - 1) +
           " 個名稱（硬連結），從別的位置也能找到它，請刪除您不需要的名稱。";
}

String FailedWriteMessage(const String &path, const String &why)
{
    // A journal that cannot be read fails as a disk does: it is named too.
    struct stat status;
    const String journal = path + "-journal";
    // lstat does not follow links, so a journal that is a dangling link is still named.
    const String which = lstat(journal.c_str(), &status) == 0 ? "紀錄檔「" + path + "」或它的日誌「" + journal + "」"
                                                               : "紀錄檔「" + path + "」";
    return "讀寫" + which + "時發生錯誤：" + why + "。沒有完成的變更不會留在紀錄裡；請確認磁碟正常後再試。" + kGoesOn;
}

ERecordError RecordErrorOf(const SQLite::Exception &error, sqlite3 *db, const String &path)
{
    // The low byte of an extended code is its primary code: 778 (SQLITE_IOERR_WRITE) & 0xff is 10,
    // SQLITE_IOERR.
    switch (error.getErrorCode() & 0xff) {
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
        // SQLite keeps the errno of the moment it reports the failure, which
        // later calls may have changed: a full disk or a failing one is
        // named where it is known, and both are said possible where not.
        if (db && (sqlite3_system_errno(db) == ENOSPC || sqlite3_system_errno(db) == EDQUOT))
            return ERecordError(DiskFullMessage(path));
        // A null db skips the errno lookup and gets the general wording.
        return ERecordError(FailedWriteMessage(path, db && sqlite3_system_errno(db) == EIO
                                                         ? ReasonOf(EIO)
                                                         : "磁碟讀寫失敗（可能是空間已滿，或磁碟、隨身碟、網路磁碟機有問題）"));
    default:
        break;
    }
    // The cause in the user's words, never SQLite's English.
    return ERecordError(FailedWriteMessage(path, "SQLite 回報錯誤（代碼 " + std::to_string(error.getExtendedErrorCode()) + "）"));
}
