#include "ProjectFileSaving.h"

#include "platform/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <sqlcipher/sqlite3.h>

namespace ProjectFile {

bool ChangesCanBeSaved(const Database& database)
{
    if (!database.IsConnected() || sqlite3_db_readonly(database.Handle(), "main") != 0) {
        return false;
    }
    // Permissions alone do not tell (a read-only mount, an administrator's rights): a file made and removed does.
    QTemporaryFile probe(QFileInfo(database.Path()).absoluteDir().filePath(QStringLiteral(".write-probe-XXXXXX")));
    return probe.open();
}

} // namespace ProjectFile
