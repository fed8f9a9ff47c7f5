#include "GeneralTasksProjectFiles.h"

#include "core/App.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace GeneralTasks {

namespace {

const QString KeyOpenProjectFiles = QStringLiteral("OpenProjectFiles");

// The form in which two paths are compared: the canonical path when the file exists (links, "." and ".." resolved),
// else the cleaned absolute path, so that a file about to be created compares like the one it will become.
QString ComparablePath(const QString& path)
{
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : canonical;
}

QStringList OpenProjectFiles()
{
    return App::Instance()->DataExchange.value(KeyOpenProjectFiles).toStringList();
}

} // namespace

bool SameFile(const QString& a, const QString& b)
{
    return ComparablePath(a).compare(ComparablePath(b), Qt::CaseInsensitive) == 0;
}

bool IsProjectFileOpen(const QString& path)
{
    const QStringList open = OpenProjectFiles();
    for (const QString& entry : open) {
        if (SameFile(entry, path)) {
            return true;
        }
    }
    return false;
}

bool TryClaimProjectPath(const QString& path)
{
    if (IsProjectFileOpen(path)) {
        return false;
    }
    QStringList open = OpenProjectFiles();
    open.append(path);
    App::Instance()->DataExchange.insert(KeyOpenProjectFiles, open);
    return true;
}

void ReleaseProjectPath(const QString& path)
{
    QStringList open = OpenProjectFiles();
    for (qsizetype i = 0; i < open.size(); ++i) {
        if (SameFile(open.at(i), path)) {
            open.removeAt(i);
            break;
        }
    }
    App::Instance()->DataExchange.insert(KeyOpenProjectFiles, open);
}

} // namespace GeneralTasks
