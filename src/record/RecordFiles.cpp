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
    // is set whole.
    if ((status.st_mode & 07777) != 0700 && status.st_uid == geteuid() && chmod(folder.c_str(), 0700) != 0)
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

// Takes from others every right to the file or folder at path, leaving the
// owner's as they are: a folder or file the user made read-only stays so,
// and the keep says it cannot write rather than the program quietly
// undoing the user's choice. False only when the user is not the owner.
// Anything else that fails here fails again, and is told, when SQLite opens
// or writes the file.
bool takeFromOthers(const String &path)
{
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || (status.st_mode & 07077) == 0)
        return true;
    return chmod(path.c_str(), status.st_mode & 0700) == 0 || errno != EPERM;
}

} // namespace

namespace {

// The file itself, through any link: realpath names the file SQLite opens,
// and SQLite keeps the journal beside that file, not beside the link.
String resolvedFile(const String &path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? String(resolved) : path;
}

} // namespace

void CheckJournal(const String &path)
{
    const String journal = resolvedFile(path) + "-journal";
    struct stat status;
    if (lstat(journal.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        throw ERecordError("紀錄檔的日誌「" + journal + "」不是一般的檔案（" +
                           (S_ISLNK(status.st_mode)  ? "是一個符號連結"
                            : S_ISDIR(status.st_mode) ? "是一個資料夾"
                                                      : "是特殊檔案") +
                           "），所以無法讀寫紀錄。請把它移到別處或刪除後再試。" + kGoesOn);
}

bool MakeRecordPrivate(const String &path)
{
    CheckJournal(path);
    const String file = resolvedFile(path);
    const String journal = file + "-journal";
    // The folder made here is the store's own; a folder the user chose by
    // linking the file elsewhere is theirs, and its mode is left to them.
    bool all = takeFromOthers(FolderOf(path));
    all = takeFromOthers(file) && all;
    all = takeFromOthers(journal) && all;
    return all;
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
