#include "Files.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Qt's home folder is $HOME, and the root folder without it; a user's data
// does not belong there, so the password database is asked instead, as the
// shell asks it for ~.
std::optional<QString> homeFolder()
{
    const char *home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd *entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    if (!home || !*home)
        return std::nullopt;
    return QString::fromLocal8Bit(home);
}

} // namespace

std::optional<String> UserDataFolder()
{
    // The rules say to ignore a relative XDG_DATA_HOME, which Qt 6.4 takes
    // as it is; and without a home folder Qt would answer one under the root.
    const char *dataHome = std::getenv("XDG_DATA_HOME");
    QString folder;
    if (dataHome && dataHome[0] == '/')
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    else if (const std::optional<QString> home = homeFolder())
        folder = *home + QStringLiteral("/.local/share");
    else
        return std::nullopt;
    return QDir::cleanPath(folder).toStdString();
}

std::optional<String> UserDocumentsFolder()
{
    const std::optional<QString> home = homeFolder();
    if (!home)
        return std::nullopt;
    // Qt resolves the documents folder under $HOME alone, and under the root
    // folder without it; its answer counts only where HOME names the home.
    const char *homeVariable = std::getenv("HOME");
    if (homeVariable && *homeVariable) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!documents.isEmpty() && QFileInfo(documents).isDir())
            return QDir::cleanPath(documents).toStdString();
    }
    return QDir::cleanPath(*home).toStdString();
}

namespace {

// A temporary file of SaveFileWhole is named ".<name>.XXXXXX.saving" while
// it is linked in for its rename; only a kill in that moment, or a folder
// that cannot hold a file with no name, leaves one behind.
constexpr char kTemporaryEnd[] = ".saving";
constexpr std::size_t kRandomLength = 6;

String randomPart()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[kRandomLength];
    if (getrandom(random, sizeof random, 0) != ssize_t(sizeof random))
        for (unsigned char &byte : random)
            byte = static_cast<unsigned char>(std::rand());
    String part;
    for (const unsigned char byte : random)
        part += letters[byte % (sizeof letters - 1)];
    return part;
}

bool isTemporaryName(const String &name)
{
    const std::size_t end = sizeof kTemporaryEnd - 1;
    if (name.size() < 2 + 1 + kRandomLength + end || name[0] != '.' ||
        name.compare(name.size() - end, end, kTemporaryEnd) != 0 || name[name.size() - end - kRandomLength - 1] != '.')
        return false;
    for (std::size_t i = name.size() - end - kRandomLength; i < name.size() - end; ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// Removes the temporary files that a save killed midway left in the folder.
// A save in progress holds a lock on its file from before the file has a
// name until it is renamed, so only a file whose saver has gone is taken,
// and only the user's own.
void removeStaleTemporaries(int folder)
{
    const int listing = dup(folder);
    DIR *entries = listing >= 0 ? fdopendir(listing) : nullptr;
    if (!entries) {
        if (listing >= 0)
            close(listing);
        return;
    }
    while (const dirent *entry = readdir(entries)) {
        const String name = entry->d_name;
        if (!isTemporaryName(name))
            continue;
        const int fd = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat opened, named;
        if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == geteuid() &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 && fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            unlinkat(folder, name.c_str(), 0);
        close(fd);
    }
    closedir(entries);
}

[[noreturn]] void fail(int error, const String &what, const String &path)
{
    throw EFileError(what + " " + path + ": " + std::strerror(error), error);
}

// Writes the whole of bytes and syncs them to the disk; false with errno set
// where a call failed.
bool writeWhole(int fd, const String &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += std::size_t(n);
    }
    return fsync(fd) == 0;
}

} // namespace

void SaveFileWhole(const String &path, const String &bytes)
{
    // The file is written with no name at all (O_TMPFILE), so that a kill
    // while it is written leaves nothing of it; once it is whole it is given
    // a hidden name beside the target and renamed over it in the same
    // folder, so that the target is replaced whole or not at all. Qt's
    // save-file did the same, but a save of it killed midway left its
    // hidden temporary beside the target now and then (3 kills in 110), and
    // nothing removed it; here the next save removes what a kill left.
    const std::size_t slash = path.rfind('/');
    const String folderPath = slash == String::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const String name = slash == String::npos ? path : path.substr(slash + 1);
    // The temporary's name holds the target's, cut so that it fits a name's
    // 255 bytes.
    const String stem = name.substr(0, 200);
    const int folder = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        fail(errno, "Cannot open the folder", folderPath);
    struct stat target;
    if (name.empty() || (fstatat(folder, name.c_str(), &target, 0) == 0 && S_ISDIR(target.st_mode))) {
        close(folder);
        fail(EISDIR, "Cannot save over a folder", path);
    }
    removeStaleTemporaries(folder);

    String temporary;
    int fd = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    const bool unnamed = fd >= 0;
    if (!unnamed && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system that has no files without names: the temporary is
        // named from the start, and the next save removes it if a kill
        // leaves it.
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temporary = "." + stem + "." + randomPart() + kTemporaryEnd;
            fd = openat(folder, temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
            if (fd < 0 && errno != EEXIST)
                break;
        }
    }
    if (fd < 0) {
        const int error = errno;
        close(folder);
        fail(error, "Cannot create a file in", folderPath);
    }
    auto failed = [&](const char *what) {
        const int error = errno;
        if (!temporary.empty())
            unlinkat(folder, temporary.c_str(), 0);
        close(fd);
        close(folder);
        fail(error, what, path);
    };
    // The lock says to the next save's clean-up that this file is not
    // stale; the mode is set whole, as the mask could narrow it to unusable.
    if (flock(fd, LOCK_EX) != 0 || fchmod(fd, 0600) != 0)
        failed("Cannot prepare the file for");
    if (!writeWhole(fd, bytes))
        failed("Cannot write");
    if (unnamed) {
        const String self = "/proc/self/fd/" + std::to_string(fd);
        int linked = -1;
        for (int attempt = 0; attempt < 100 && linked != 0; ++attempt) {
            temporary = "." + stem + "." + randomPart() + kTemporaryEnd;
            linked = linkat(AT_FDCWD, self.c_str(), folder, temporary.c_str(), AT_SYMLINK_FOLLOW);
            if (linked != 0 && errno != EEXIST) {
                temporary.clear();
                failed("Cannot name the file for");
            }
        }
        if (linked != 0) {
            temporary.clear();
            failed("Cannot name the file for");
        }
    }
    if (renameat(folder, temporary.c_str(), folder, name.c_str()) != 0)
        failed("Cannot replace");
    // The rename itself is made lasting with the folder's sync.
    fsync(folder);
    close(fd);
    close(folder);
}

String ReadFileWhole(const String &path, std::size_t limit)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EFileError(std::strerror(errno), errno);
    String bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || bytes.size() + std::size_t(got) > limit) {
            const int error = got < 0 ? errno : EFBIG;
            close(fd);
            throw EFileError(std::strerror(error), error);
        }
        if (got == 0)
            break;
        bytes.append(buffer, std::size_t(got));
    }
    close(fd);
    return bytes;
}
