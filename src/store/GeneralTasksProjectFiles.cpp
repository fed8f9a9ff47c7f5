#include "GeneralTasksProjectFiles.h"

#include "core/App.h"
#include "store/ProjectFile.h"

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
