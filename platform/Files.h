// The user's files: the folder where a program keeps its data, the one
// where the user keeps documents, and a file saved whole or not at all. Built on Qt Core alone and the system's own
// calls, in a library of its own, so that a part of a program that keeps
// files links no widgets.
#pragma once

#include "SysUtils.h"

#include <optional>

// Raised when a file cannot be saved. Message is the system's own reason,
// and Error the errno that the failing call left, or 0 where none is known,
// so that the caller can say the reason in its own words.
class EFileError : public Exception
{
public:
    EFileError(String message, int error) : Exception(std::move(message)), Error(error) {}

    int Error;
};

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
// when the folder does not exist, EISDIR when path is a folder.
void SaveFileWhole(const String &path, const String &bytes);

// The bytes of the file at path, at most limit of them. Raises EFileError
// with the system's reason when it cannot be read, and with EFBIG when it
// is longer than limit, so that a file chosen by mistake (a film, a disk
// image) is refused rather than read into memory whole.
String ReadFileWhole(const String &path, std::size_t limit);
