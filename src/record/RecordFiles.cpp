// Where the record lives, and how its folder and file are made: readable by
// the user alone before SQLite ever opens them.
#include "RecordErrors.h"
#include "RecordFiles.h"

#include "Files.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <initializer_list>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The folder of a new database, and the folders above it that are missing,
// made readable by the user alone as the XDG Base Directory rules ask;
// the store's own folder is made so even when it exists, as it holds
// personal data.
void MakeFolder(const String &path)
{
    const String folder = FolderOf(path);
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const String part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            throw ERecordError("無法建立紀錄檔「" + path + "」的資料夾「" + part + "」：" + ReasonOf(errno) +
                               "。請確認這個位置可以寫入。" + kGoesOn);
        if (slash == String::npos)
            break;
    }
    struct stat status;
    if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        throw ERecordError("無法建立紀錄檔「" + path + "」：「" + folder + "」不是資料夾。" + kGoesOn);
    // The mask of the process can take bits from mkdir's mode, so the mode
    // is set whole. A folder reached through a link is the user's choice,
    // and CheckRecordFiles closes it to others as it does a linked file's.
    struct stat named;
    const bool linked = lstat(folder.c_str(), &named) == 0 && S_ISLNK(named.st_mode);
    if (!linked && (status.st_mode & 07777) != 0700 && status.st_uid == geteuid() && chmod(folder.c_str(), 0700) != 0)
        throw ERecordError("無法設定紀錄檔「" + path + "」所在資料夾的權限：" + ReasonOf(errno) + "。" + kGoesOn);
}

// The database file, made empty and readable by the user alone before
// SQLite opens it, so that SQLite, which gives its journal the mode of the
// database, never makes a file that others can read. A file that another
// copy of the program made first is taken as it is.
void MakeRecordFile(const String &path)
{
    MakeFolder(path);
    const TFileDescriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!file.IsOpen()) {
        const int error = errno;
        if (error == EEXIST)
            return;
        throw ERecordError("無法建立紀錄檔「" + path + "」：" + ReasonOf(error) + "。請確認資料夾「" +
                           FolderOf(path) + "」可以寫入。" + kGoesOn);
    }
    if (fchmod(file.Get(), 0600) != 0)
        throw ERecordError("無法設定紀錄檔「" + path + "」的權限：" + ReasonOf(errno) + "。" + kGoesOn);
}

namespace {

// The file itself, through any link: realpath names the file SQLite opens,
// and SQLite keeps the journal beside that file, not beside the link. A file
// not made yet is named through its folder's real path.
String resolvedFile(const String &path)
{
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved))
        return resolved;
    const std::size_t slash = path.rfind('/');
    if (realpath(FolderOf(path).c_str(), resolved))
        return String(resolved) + "/" + (slash == String::npos ? path : path.substr(slash + 1));
    return path;
}

bool isLink(const String &path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// Takes the rights in mask from others where the user owns what is at
// path; status is what lstat saw there. Raises ERecordError, naming it and
// its owner, where another user owns it and others may write it, or, with
// strict, where another user owns it at all.
void makeOwn(const String &path, const struct stat &status, mode_t mask, bool strict, const char *what)
{
    const bool others = (status.st_mode & 022) != 0;
    if (status.st_uid != geteuid()) {
        // The system's own folders (root's, closed to others' writing) are
        // as safe as the user's.
        if (strict || others || status.st_uid != 0)
            throw ERecordError(NotOwnMessage(path, OwnerName(status.st_uid), what, others));
        return;
    }
    if ((status.st_mode & mask) != 0 && chmod(path.c_str(), status.st_mode & 07777 & ~mask) != 0)
        throw ERecordError("無法設定「" + path + "」的權限：" + ReasonOf(errno) + "。" + kGoesOn);
}

} // namespace

TRecordFilesCheck CheckRecordFiles(const String &path)
{
    const String file = resolvedFile(path);
    const String folder = FolderOf(file);
    struct stat status;
    // The folder first, so that once it is closed to others nothing can be
    // planted in it between these checks and SQLite's first read. The
    // store's own folder is made 0700; a folder reached through a link, of
    // the file or of the folder itself, is the user's choice, and only
    // others' writing is taken from it.
    const bool linked = isLink(path) || isLink(FolderOf(path));
    if (lstat(folder.c_str(), &status) != 0)
        return {};
    makeOwn(folder, status, linked ? 022 : 077, false, "紀錄檔所在的資料夾");
    if (isLink(path) && lstat(FolderOf(path).c_str(), &status) == 0)
        makeOwn(FolderOf(path), status, 077, false, "紀錄檔的連結所在的資料夾");

    TRecordFilesCheck found;
    if (lstat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        makeOwn(file, status, 077, true, "紀錄檔");
        found.Names = status.st_nlink;
    }
    const String journal = file + "-journal";
    if (lstat(journal.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode))
            throw ERecordError("紀錄檔的日誌「" + journal + "」不是一般的檔案（是" + FileKindOf(status.st_mode) +
                               "），所以無法讀寫紀錄。請把它移到別處或刪除後再試。" + kGoesOn);
        makeOwn(journal, status, 077, true, "紀錄檔的日誌");
    }
    // SQLite applies a write-ahead log wherever it finds one, though this
    // record never writes one: what is there was put there by something
    // else, and is not read.
    for (const char *end : {"-wal", "-shm"}) {
        const String log = file + end;
        if (lstat(log.c_str(), &status) == 0)
            throw ERecordError(ForeignLogMessage(log, status.st_uid == geteuid() ? "" : OwnerName(status.st_uid)));
    }
    return found;
}

String TRecordStore::DefaultPath()
{
    const std::optional<String> folder = UserDataFolder();
    if (!folder)
        throw ERecordError(String("找不到使用者的家目錄（HOME 沒有設定），無法決定紀錄檔的位置。") + kGoesOn);
    return *folder + "/" BMI_APP_ID "/records.sqlite3";
}

String LocalTimeNow()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}
