#include "ProjectFileCommands.h"

#include "WProjectView.h"
#include "core/FileTypeFilter.h"
#include "core/MyStaticBasisTools.h"
#include "core/ProjectFileTypes.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "dialogs/WGenericOneButtonNote.h"
#include "platform/LocalizedText.h"
#include "platform/ModalSeam.h"
#include "store/GeneralTasks.h"
#include "store/GeneralTasksProjectFiles.h"
#include "store/ProjectFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

BWK_LOCALIZED_TEXT(ProjectFileCommands, SaySuggestedFileName, "My personal data vault.burrow")
BWK_LOCALIZED_TEXT(ProjectFileCommands, SayButtonCreateFile, "New...")
BWK_LOCALIZED_TEXT(ProjectFileCommands, SayButtonOpenFile, "Open…")

namespace ProjectFileCommands {

namespace {

QString DialogFilter()
{
    return FileTypeFilter::ForDialog(ProjectFileTypes::Project());
}

} // namespace

void ShowProjectInUseNote(bool inAnotherProgram)
{
    WGenericOneButtonNote::Instance()->ShowMe(SayProject::WindowNotificationProjectFileAlreadyOpenHeadline(),
                                              inAnotherProgram
                                                  ? SayProject::WindowNotificationProjectFileOpenElsewhereMessage()
                                                  : SayProject::WindowNotificationProjectFileAlreadyOpenMessage(),
                                              Say1::Okay());
}

bool ClaimProjectPath(const QString& path)
{
    if (!GeneralTasks::TryClaimProjectPath(path)) {
        ShowProjectInUseNote();
        return false;
    }
    return true;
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
        GeneralTasks::ReleaseProjectPath(path);
        WGenericOneButtonNote::Instance()->ShowMe(SayProject::WindowErrorHeadline(),
                                                  QFileInfo(path).fileName() + QStringLiteral(": ") + reason,
                                                  Say1::Okay());
        result.insert(QStringLiteral("Status"), false);
        return result;
    }
    result.insert(QStringLiteral("Status"), true);
    result.insert(QStringLiteral("FilePath"), path);
    GeneralTasks::AddRecentProjectFile(path);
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
    GeneralTasks::AddRecentProjectFile(path);
    return true;
}

} // namespace ProjectFileCommands
