// A file the user chose, read whole: opened without blocking and checked to
// be a regular file before a byte is read, so that a FIFO or a device can
// neither hang the program nor pour into it, and read only when it holds
// still.
#include "Files.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

[[noreturn]] void refuse(const String &reason)
{
    throw EFileError(reason, 0);
}

[[noreturn]] void failed(int error)
{
    throw EFileError(std::strerror(error), error);
}

// Whether two looks at one file saw it the same: the same length and the
// same times of change, to the nanosecond.
bool sameState(const struct stat &a, const struct stat &b)
{
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

} // namespace

String ReadFileWhole(const String &path, std::size_t limit)
{
    // Non-blocking, so that opening a FIFO with no writer returns at once
    // rather than waiting for one; O_NOCTTY, so that a terminal never
    // becomes the program's.
    const TFileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.IsOpen())
        failed(errno);
    struct stat before;
    if (fstat(file.Get(), &before) != 0)
        failed(errno);
    if (!S_ISREG(before.st_mode))
        refuse("這不是一般的檔案，而是" + FileKindOf(before.st_mode));
    // The system's own files tell their length as 0 and are made as they
    // are read (/proc/self/mem fails midway): not a table of results.
    struct statfs where;
    if (fstatfs(file.Get(), &where) == 0 && (where.f_type == PROC_SUPER_MAGIC || where.f_type == SYSFS_MAGIC))
        refuse("這是系統的虛擬檔案，不是一般的檔案");
    if (before.st_size < 0 || std::size_t(before.st_size) > limit)
        failed(EFBIG);
    String bytes;
    bytes.reserve(std::size_t(before.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(file.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failed(errno);
        if (got == 0)
            break;
        if (bytes.size() + std::size_t(got) > limit)
            failed(EFBIG);
        bytes.append(buffer, std::size_t(got));
    }
    // A file being written while it was read has a new length or time by
    // now, or a length other than what was read; the bytes could end in the
    // middle of a line or a number, so none of them is taken.
    struct stat after;
    if (fstat(file.Get(), &after) != 0)
        failed(errno);
    if (!sameState(before, after) || bytes.size() != std::size_t(after.st_size))
        refuse("檔案在讀取時被改變了（可能仍在寫入中），請等它寫完後再試");
    return bytes;
}
