// The user's files: the folder where a program keeps its data, the one
// where the user keeps documents, a file saved whole or not at all, and why
// a file could not be read or saved, in the user's words. Built on Qt Core
// alone and the system's own calls, in a library of its own, so that a part
// of a program that keeps files links no widgets.
#pragma once

#include "SysUtils.h"

#include <optional>
#include <utility>

// Raised when a file cannot be read or saved. Message is the system's own
// reason, and Error the errno that the failing call left, so that the
// caller can say the reason in the user's words (SaveFailureReason).
// FileKept is true where a file stood at the path and a failed save left
// it as it was.
class EFileError : public Exception
{
public:
    EFileError(String message, int error, bool fileKept = false)
        : Exception(std::move(message)), Error(error), FileKept(fileKept)
    {
    }

    int Error;
    bool FileKept;
};

// An open file descriptor of the system, closed when it goes, so that a
// file opened for a moment is closed however the moment ends, an exception
// too. Only moved, as a descriptor has one owner.
class TFileDescriptor
{
public:
    TFileDescriptor() = default;
    // Takes fd, which may be negative: a call that failed.
    explicit TFileDescriptor(int fd) : fd_(fd) {}
    ~TFileDescriptor();
    TFileDescriptor(TFileDescriptor &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    TFileDescriptor &operator=(TFileDescriptor &&other) noexcept;
    TFileDescriptor(const TFileDescriptor &) = delete;
    TFileDescriptor &operator=(const TFileDescriptor &) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Gives the descriptor up to a call that takes it over, as fdopendir
    // does; it is then closed by that call's owner.
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_ = -1;
};

// The folder of a path: "." for a bare name, "/" for one in the root.
String FolderOf(const String &path);

// Why a system call failed, in the user's words (Traditional Chinese) for
// the reasons people meet, and in the system's own for the rest.
String ReasonOf(int error);

// Why the file that the user chose could not be saved at path, for a
// message that names the file before it: what happened, whether a file
// that was there is kept, and what to do.
String SaveFailureReason(const EFileError &error, const String &path);

// The folder for the user's data files under the XDG Base Directory rules:
// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share, without
// a trailing slash. The home folder is $HOME, or the user's entry in the
// password database when HOME is unset or empty; nullopt when neither
// names one.
std::optional<String> UserDataFolder();

// The folder where the user keeps documents, to offer for a file the user
// saves: the XDG user directory for documents ($XDG_CONFIG_HOME/user-dirs.dirs,
// as Qt's standard paths read it, else ~/Documents) where it is a folder,
// or else the home folder (as UserDataFolder finds it), without a trailing
// slash; nullopt when there is no home folder either.
std::optional<String> UserDocumentsFolder();

// Writes bytes to the file at path through a temporary file beside it,
// which has no name until it is whole and synced to the disk, and is then
// renamed over the file, so that the file is replaced whole or not at all
// and a kill leaves nothing behind; a temporary that a kill in the moment
// between its naming and its rename left is removed by the next save into
// the folder. The file is readable by the user alone, as personal data
// should be. Raises EFileError, leaving nothing behind: Error is ENOENT
// when the folder does not exist, EISDIR when path is a folder. A folder
// that cannot make the rename lasting (its sync fails) raises it too,
// though the file is then replaced, as a crash could still undo that.
void SaveFileWhole(const String &path, const String &bytes);

// The bytes of the file at path, at most limit of them. Raises EFileError
// with the system's reason when it cannot be read, and with EFBIG when it
// is longer than limit, so that a file chosen by mistake (a film, a disk
// image) is refused rather than read into memory whole.
String ReadFileWhole(const String &path, std::size_t limit);
