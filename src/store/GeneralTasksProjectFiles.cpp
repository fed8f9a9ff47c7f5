#include "GeneralTasksProjectFiles.h"

#include "core/App.h"
#include "platform/AdvisoryFileLock.h"
#include "store/ProjectFile.h"

#include <QFileInfo>
#include <QStringList>

namespace GeneralTasks {

namespace {

const QString KeyOpenProjectFiles = QStringLiteral("OpenProjectFiles");

QStringList OpenProjectFiles()
{
    return App::Instance()->DataExchange.value(KeyOpenProjectFiles).toStringList();
}

} // namespace

bool SameFile(const QString& a, const QString& b)
{
    // Compared as the files the program works on: a link and the file it names are one project.
    return ProjectFile::ResolvedPath(a).compare(ProjectFile::ResolvedPath(b), Qt::CaseInsensitive) == 0;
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

bool IsProjectFileInUse(const QString& path)
{
    if (IsProjectFileOpen(path)) {
        return true;
    }
    // Taken for a moment when free; the file a link names is the one locked. Only a plain file can hold a project,
    // and only one that no connection of this program has open may be probed: closing the probe's descriptor would
    // drop that connection's locks.
    const QString resolved = ProjectFile::ResolvedPath(path);
    if (!QFileInfo(resolved).isFile()) {
        return false;
    }
    AdvisoryFileLock probe;
    return probe.TryLock(resolved) == AdvisoryFileLock::Result::HeldElsewhere;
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
