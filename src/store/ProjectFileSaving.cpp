#include "ProjectFileSaving.h"

#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

namespace ProjectFile {

namespace {

bool IsMendable(int systemError)
{
    switch (systemError) {
    case EROFS:
    case EACCES:
    case EPERM:
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return true;
    default:
        return false;
    }
}

// Why the file, or the folder that must take its journal, cannot be written; empty when both can.
QString FileOrFolderRefusal(const Database& database)
{
    const QString path = database.Path();
    if (sqlite3_db_readonly(database.Handle(), "main") != 0) {
        // Asked of the name, not of a descriptor: closing a second descriptor of the file would drop the engine's
        // locks on it.
        if (::access(QFile::encodeName(path).constData(), W_OK) != 0) {
            return qt_error_string(errno);
        }
        return qt_error_string(EACCES);
    }
    // Permissions alone do not tell (a read-only mount, an administrator's rights): a file made and removed does.
    QTemporaryFile probe(QFileInfo(path).absoluteDir().filePath(QStringLiteral(".write-probe-XXXXXX")));
    if (!probe.open()) {
        const int systemError = errno;
        return IsMendable(systemError) ? qt_error_string(systemError) : probe.errorString();
    }
    return QString();
}

} // namespace

bool ChangesCanBeSaved(const Database& database)
{
    return database.IsConnected() && FileOrFolderRefusal(database).isEmpty();
}

QString MendableWriteFailure(const Database& database)
{
    if (!database.IsConnected()) {
        return QString();
    }
    // The engine names a full disk by its own code and keeps no system error for it.
    if ((database.ErrorCode() & 0xff) == SQLITE_FULL) {
        return qt_error_string(ENOSPC);
    }
    // What the system answered the engine's last failed call: a file or folder it could not open or write.
    const int engineSystemError = sqlite3_system_errno(database.Handle());
    if (IsMendable(engineSystemError)) {
        return qt_error_string(engineSystemError);
    }
    return FileOrFolderRefusal(database);
}

} // namespace ProjectFile
