// A seam under every write and sync of the process: linked into a test
// program ahead of the C library, it stands in for the system's calls that
// write, sync, rename and link, counts them once counting is started, and
// makes the one chosen fail with the errno chosen, as a full or failing disk
// would. SQLite reaches the same calls through the same names, so a keep,
// an export and a PDF are failed alike.
#include "FaultShim.h"

#include <cerrno>

#include <dlfcn.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

bool counting = false;
long calls = 0;
long failAt = 0;
int failWith = 0;

// Counts one call, and says whether it is the one to fail.
bool failsNow()
{
    if (!counting)
        return false;
    ++calls;
    if (calls != failAt)
        return false;
    errno = failWith;
    return true;
}

template <typename T> T real(const char *name)
{
    return reinterpret_cast<T>(dlsym(RTLD_NEXT, name));
}

} // namespace

void FaultStart(long at, int error)
{
    calls = 0;
    failAt = at;
    failWith = error;
    counting = true;
}

long FaultStop()
{
    counting = false;
    return calls;
}

extern "C" {

ssize_t write(int fd, const void *bytes, size_t size)
{
    static const auto next = real<ssize_t (*)(int, const void *, size_t)>("write");
    return failsNow() ? -1 : next(fd, bytes, size);
}

ssize_t pwrite(int fd, const void *bytes, size_t size, off_t at)
{
    static const auto next = real<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite");
    return failsNow() ? -1 : next(fd, bytes, size, at);
}

ssize_t pwrite64(int fd, const void *bytes, size_t size, off64_t at)
{
    static const auto next = real<ssize_t (*)(int, const void *, size_t, off64_t)>("pwrite64");
    return failsNow() ? -1 : next(fd, bytes, size, at);
}

ssize_t writev(int fd, const iovec *parts, int count)
{
    static const auto next = real<ssize_t (*)(int, const iovec *, int)>("writev");
    return failsNow() ? -1 : next(fd, parts, count);
}

int fsync(int fd)
{
    static const auto next = real<int (*)(int)>("fsync");
    return failsNow() ? -1 : next(fd);
}

int fdatasync(int fd)
{
    static const auto next = real<int (*)(int)>("fdatasync");
    return failsNow() ? -1 : next(fd);
}

int rename(const char *from, const char *to)
{
    static const auto next = real<int (*)(const char *, const char *)>("rename");
    return failsNow() ? -1 : next(from, to);
}

int renameat(int fromFolder, const char *from, int toFolder, const char *to)
{
    static const auto next = real<int (*)(int, const char *, int, const char *)>("renameat");
    return failsNow() ? -1 : next(fromFolder, from, toFolder, to);
}

int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags)
{
    static const auto next = real<int (*)(int, const char *, int, const char *, int)>("linkat");
    return failsNow() ? -1 : next(fromFolder, from, toFolder, to, flags);
}

} // extern "C"
