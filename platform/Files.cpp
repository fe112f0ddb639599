#include "Files.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>

#include <pwd.h>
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

void SaveFileWhole(const String &path, const String &bytes)
{
    QSaveFile file(QString::fromStdString(path));
    // The errno of the call that failed, read before anything else can
    // change it; Qt keeps only its text.
    auto failed = [&file] {
        const int error = errno;
        throw EFileError(file.errorString().toStdString(), error);
    };
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        failed();
    // The temporary file takes the mode the saved file will have: a new
    // file would otherwise be made readable by others under the usual mask.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        failed();
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        failed();
    if (!file.commit())
        failed();
}
