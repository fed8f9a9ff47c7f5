#include "GeneralTasksProjectFiles.h"

#include "GeneralTasks.h"
#include "ProjectFile.h"
#include "core/App.h"
#include "core/FileTypeFilter.h"
#include "core/MyStaticBasisTools.h"
#include "core/ProjectFileTypes.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "dialogs/WGenericOneButtonNote.h"
#include "platform/LocalizedText.h"
#include "platform/ModalSeam.h"
#include "projectwindow/WProjectView.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

BWK_LOCALIZED_TEXT(GeneralTasks, SaySuggestedFileName, "My personal data vault.burrow")
BWK_LOCALIZED_TEXT(GeneralTasks, SayButtonCreateFile, "New...")
BWK_LOCALIZED_TEXT(GeneralTasks, SayButtonOpenFile, "Open…")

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

QString DialogFilter()
{
    return FileTypeFilter::ForDialog(ProjectFileTypes::Project());
}

} // namespace

bool SameFile(const QString& a, const QString& b)
{
    return ComparablePath(a).compare(ComparablePath(b), Qt::CaseInsensitive) == 0;
}

void ShowProjectInUseNote()
{
    WGenericOneButtonNote::Instance()->ShowMe(SayProject::WindowNotificationProjectFileAlreadyOpenHeadline(),
                                              SayProject::WindowNotificationProjectFileAlreadyOpenMessage(),
                                              Say1::Okay());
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

bool ClaimProjectPath(const QString& path)
{
    if (IsProjectFileOpen(path)) {
        ShowProjectInUseNote();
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

QVariantMap CreateProjectFile()
{
    QVariantMap result;
    // One moment for the description and both dates: the moment the command started, before the dialogue.
    const QDateTime moment = QDateTime::currentDateTime();
    const QString suggested = QDir(MyStaticBasisTools::LastFolderGet()).filePath(SaySuggestedFileName());
    const QString chosen =
        ModalSeam::SaveFileName(nullptr, QString(), suggested, DialogFilter(), SayButtonCreateFile());
    MyStaticBasisTools::LastFolderSet(chosen);
    if (chosen.isEmpty()) {
        result.insert(QStringLiteral("Status"), false);
        return result;
    }
    // A name typed without the project suffix gets it, or the open dialogue's filter would hide the new file.
    QString named = chosen;
    const QString suffix = QStringLiteral(".burrow");
    const bool suffixAdded = !QFileInfo(chosen).fileName().endsWith(suffix, Qt::CaseInsensitive);
    if (suffixAdded) {
        named += suffix;
    }
    const QString path = QDir::toNativeSeparators(QFileInfo(named).absoluteFilePath());
    if (suffixAdded && QFileInfo::exists(path)) {
        // The dialogue asked about replacing the name as typed, not about this file: it is kept.
        WGenericOneButtonNote::Instance()->ShowMe(
            SayProject::WindowErrorHeadline(),
            QFileInfo(path).fileName() + QStringLiteral(": a file of this name exists already; choose it by its whole "
                                                        "name to replace it"),
            Say1::Okay());
        result.insert(QStringLiteral("Status"), false);
        return result;
    }
    if (!ClaimProjectPath(path)) {
        result.insert(QStringLiteral("Status"), false);
        return result;
    }

    QString reason;
    if (!ProjectFile::Create(path, moment, &reason)) {
        // The file at the chosen place, if any, is untouched; the path is free again.
        ReleaseProjectPath(path);
        WGenericOneButtonNote::Instance()->ShowMe(SayProject::WindowErrorHeadline(),
                                                  QFileInfo(path).fileName() + QStringLiteral(": ") + reason,
                                                  Say1::Okay());
        result.insert(QStringLiteral("Status"), false);
        return result;
    }
    result.insert(QStringLiteral("Status"), true);
    result.insert(QStringLiteral("FilePath"), path);
    AddRecentProjectFile(path);
    return result;
}

bool OpenProjectFile(const QString& filePath)
{
    QString chosen = filePath;
    if (chosen.isEmpty()) {
        chosen = ModalSeam::OpenFileName(nullptr, QString(), MyStaticBasisTools::LastFolderGet(), DialogFilter(),
                                         SayButtonOpenFile());
    }
    MyStaticBasisTools::LastFolderSet(chosen);
    // A folder or another item that is no plain file is named as no project by the window.
    if (chosen.isEmpty() || !QFileInfo::exists(chosen)) {
        return false;
    }
    const QString path = QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath());
    if (!ClaimProjectPath(path)) {
        return false;
    }
    auto* window = new WProjectView;
    if (!window->ShowMe(path)) {
        return false;
    }
    // Only a project that opened is a recently used one, not one whose password prompt was cancelled.
    AddRecentProjectFile(path);
    return true;
}

} // namespace GeneralTasks
