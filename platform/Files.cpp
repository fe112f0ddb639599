#include "Files.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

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

TFileDescriptor::~TFileDescriptor()
{
    if (fd_ >= 0)
        close(fd_);
}

TFileDescriptor &TFileDescriptor::operator=(TFileDescriptor &&other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

String FolderOf(const String &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == String::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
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

struct TCloseFolder
{
    void operator()(DIR *entries) const { closedir(entries); }
};

// Removes the temporary files that a save killed midway left in the folder.
// A save in progress holds a lock on its file from before the file has a
// name until it is renamed, so only a file whose saver has gone is taken,
// and only the user's own.
void removeStaleTemporaries(const TFileDescriptor &folder)
{
    // The listing reads through a descriptor of its own, which closedir
    // closes once fdopendir has taken it.
    TFileDescriptor listing(dup(folder.Get()));
    DIR *opened = listing.IsOpen() ? fdopendir(listing.Get()) : nullptr;
    if (!opened)
        return;
    listing.Release();
    const std::unique_ptr<DIR, TCloseFolder> entries(opened);
    while (const dirent *entry = readdir(entries.get())) {
        const String name = entry->d_name;
        if (!isTemporaryName(name))
            continue;
        const TFileDescriptor fd(openat(folder.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        if (!fd.IsOpen())
            continue;
        struct stat opened, named;
        if (fstat(fd.Get(), &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == geteuid() &&
            flock(fd.Get(), LOCK_EX | LOCK_NB) == 0 &&
            fstatat(folder.Get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino)
            unlinkat(folder.Get(), name.c_str(), 0);
    }
}

// Raises the failure of a call that left error in errno. The words and the
// path are given as they are, so that nothing allocated before the call
// could have changed errno on the way.
[[noreturn]] void fail(int error, const char *what, const String &path, bool kept)
{
    throw EFileError(String(what) + " " + path + ": " + std::strerror(error), error, kept);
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

namespace {

// A file whose temporary, named from the start on a file system without
// O_TMPFILE, is still the one this save opened once it holds the lock: the
// clean-up of another save may have taken and removed it in the moment
// between its naming and its lock.
bool stillNamed(const TFileDescriptor &folder, const String &name, const TFileDescriptor &file)
{
    struct stat named, opened;
    return fstatat(folder.Get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(file.Get(), &opened) == 0 &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// A temporary named from the start, locked, and still named so.
TFileDescriptor namedTemporary(const TFileDescriptor &folder, const String &stem, String &temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = "." + stem + "." + randomPart() + kTemporaryEnd;
        TFileDescriptor file(openat(folder.Get(), temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600));
        if (!file.IsOpen() && errno != EEXIST)
            break;
        if (file.IsOpen() && flock(file.Get(), LOCK_EX) == 0 && stillNamed(folder, temporary, file))
            return file;
    }
    temporary.clear();
    return TFileDescriptor();
}

void saveWhole(const String &path, const String &bytes, bool throughLink)
{
    const String folderPath = FolderOf(path);
    const std::size_t slash = path.rfind('/');
    const String name = slash == String::npos ? path : path.substr(slash + 1);
    // The temporary's name holds the target's, cut so that it fits a name's
    // 255 bytes.
    const String stem = name.substr(0, 200);
    const TFileDescriptor folder(open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.IsOpen())
        fail(errno, "Cannot open the folder", folderPath, false);
    struct stat target;
    const bool existed = !name.empty() && fstatat(folder.Get(), name.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0;
    if (existed && S_ISLNK(target.st_mode)) {
        // The link is the user's way to the file: the file it names is
        // saved, once, and a link that names nothing is not made a file.
        char resolved[PATH_MAX];
        if (!throughLink || !realpath(path.c_str(), resolved))
            throw EFileError("這是一個符號連結，但它指向的檔案不存在", 0, true);
        return saveWhole(resolved, bytes, false);
    }
    if (name.empty() || (existed && S_ISDIR(target.st_mode)))
        fail(EISDIR, "Cannot save over a folder", path, existed);
    // A rename over a device, a FIFO or a socket would put a file in its
    // place (as root, /dev/full itself): it is refused and left as it is.
    if (existed && !S_ISREG(target.st_mode))
        throw EFileError("這不是一般的檔案，而是" + FileKindOf(target.st_mode) + "，不能存成檔案", 0, true);
    removeStaleTemporaries(folder);

    String temporary;
    TFileDescriptor file(openat(folder.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    const bool unnamed = file.IsOpen();
    // A file system that has no files without names: the temporary is
    // named from the start, and the next save removes it if a kill leaves
    // it.
    if (!unnamed && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
        file = namedTemporary(folder, stem, temporary);
    if (!file.IsOpen()) {
        const int error = errno;
        // The folder is there; what cannot hold a file is a folder of the
        // system's own, such as /proc.
        if (error == ENOENT || error == EOPNOTSUPP || error == EINVAL)
            throw EFileError("資料夾「" + folderPath + "」存在，但不能存放檔案", 0, existed);
        fail(error, "Cannot create a file in", folderPath, existed);
    }
    // A failure from here on takes the temporary away, if it has a name yet,
    // and leaves the target as it was.
    const auto failed = [&](const char *what) {
        const int error = errno;
        if (!temporary.empty())
            unlinkat(folder.Get(), temporary.c_str(), 0);
        fail(error, what, path, existed);
    };
    // The lock says to the next save's clean-up that this file is not
    // stale; the mode is set whole, as the mask could narrow it to unusable.
    if (flock(file.Get(), LOCK_EX) != 0 || fchmod(file.Get(), 0600) != 0)
        failed("Cannot prepare the file for");
    if (!writeWhole(file.Get(), bytes))
        failed("Cannot write");
    if (unnamed) {
        const String self = "/proc/self/fd/" + std::to_string(file.Get());
        int linked = -1;
        for (int attempt = 0; attempt < 100 && linked != 0; ++attempt) {
            temporary = "." + stem + "." + randomPart() + kTemporaryEnd;
            linked = linkat(AT_FDCWD, self.c_str(), folder.Get(), temporary.c_str(), AT_SYMLINK_FOLLOW);
            if (linked != 0 && errno != EEXIST)
                break;
        }
        if (linked != 0) {
            temporary.clear();
            failed("Cannot name the file for");
        }
    }
    if (renameat(folder.Get(), temporary.c_str(), folder.Get(), name.c_str()) != 0)
        failed("Cannot replace");
    // The rename itself is made lasting with the folder's sync. A file
    // system that cannot sync a folder says EINVAL, and has nothing to
    // make lasting that way.
    if (fsync(folder.Get()) != 0 && errno != EINVAL) {
        const int error = errno;
        throw EFileError(std::strerror(error), error, false, true);
    }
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
    saveWhole(path, bytes, true);
}
