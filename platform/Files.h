// The user's files: the folder where a program keeps its data, the one
// where the user keeps documents, a file saved whole or not at all, and why
// a file could not be read or saved, in the user's words. Built on Qt Core
// alone and the system's own calls, in a library of its own, so that a part
// of a program that keeps files links no widgets.
#pragma once

#include "SysUtils.h"

#include <optional>
#include <utility>

// Raised when a file cannot be read or saved. Error is the errno that the
// failing call left, so that the caller can say the reason in the user's
// words (ReasonOf), and Message the system's own words for it; where the
// refusal is this layer's own (a file that is not a regular one, one that
// changed while it was read), Error is 0 and Message the reason in the
// user's words. FileKept is true where a file stood at the path and a
// failed save left it as it was; Replaced where the file was replaced but
// the folder could not make that lasting.
class EFileError : public Exception
{
public:
    EFileError(String message, int error, bool fileKept = false, bool replaced = false)
        : Exception(std::move(message)), Error(error), FileKept(fileKept), Replaced(replaced)
    {
    }

    int Error;
    bool FileKept;
    bool Replaced;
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

// Why a system call failed, in the user's words (Traditional Chinese),
// with the error's number for one that people do not meet.
String ReasonOf(int error);

// What a file of the mode that stat gives is, for a sentence that refuses
// it: 「一個資料夾」, 「一個具名管道（FIFO）」, 「一個裝置」 and so on.
String FileKindOf(unsigned mode);

// Why the file at path could not be read, in the user's words.
String ReadFailureReason(const EFileError &error);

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
// should be. A symbolic link at path is written through: the file it names
// is replaced, and the link stays; a link that names nothing is refused.
// Something at path that is not a regular file (a device such as
// /dev/full, a FIFO, a socket) is refused and left as it is, as a rename
// over it would replace the device itself. Raises EFileError, leaving
// nothing behind: Error is ENOENT when the folder does not exist, EISDIR
// when path is a folder, 0 for this layer's own refusals. A folder that
// cannot make the rename lasting (its sync fails) raises it with Replaced,
// as the file is then replaced but a crash could still undo that.
void SaveFileWhole(const String &path, const String &bytes);

// The bytes of the regular file at path, at most limit of them, read
// without blocking: a FIFO, a device, a socket or a folder is refused at
// once, naming what it is, and so is a file of the system's own (/proc,
// /sys), which is made as it is read. A file that changed while it was
// read (its length, or its time of change) is refused rather than taken
// half-written, so a last line without its line break is read only when
// the file did not change. Raises EFileError with the system's reason when
// it cannot be read, with EFBIG when it is longer than limit, so that a
// file chosen by mistake (a film, a disk image) is refused rather than read
// into memory whole, and with 0 for the refusals above.
String ReadFileWhole(const String &path, std::size_t limit);
