#include "ProjectTasksRecordSave.h"

#include "ProjectTasksRecordIndexRows.h"
#include "core/MyLog.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "dialogs/WGenericOneButtonDialogue.h"
#include "platform/StyledText.h"
#include "projectwindow/CProjectBackupHandlers.h"
#include "projectwindow/MyStatusLamp.h"
#include "projectwindow/MyTextArea.h"
#include "projectwindow/ProjectDatabaseJob.h"
#include "projectwindow/WProjectView.h"
#include "store/DataRows.h"
#include "store/ProjectFileSaving.h"
#include "store/ProjectFormat.h"
#include "store/RecordWorkspace.h"
#include "store/SayProjectFile.h"

#include <QDateTime>
#include <QListWidget>

namespace ProjectTasks {

namespace {

const QString KeySaving = QStringLiteral("SavingInProgress");

// Ends a save that wrote nothing: the record keeps its modified flags and its workspace, so that the user's changes
// are still there for the next try.
bool Fail(WProjectView& window, const QString& message, bool engineFailed = false)
{
    if (engineFailed) {
        LogEngineError(QStringLiteral("ProjectTasks.SaveCurrentRecord"), window.ProjectDatabase.ErrorCode(),
                       window.ProjectDatabase.ErrorMessage());
    }
    if (!message.isEmpty()) {
        MyLog::WriteEntry(QStringLiteral("Error"), QStringLiteral("ProjectTasks.SaveCurrentRecord: ") + message, true);
    }
    window.ProjectData.insert(KeySaving, false);
    window.LBRecordIndex->SetBusy(false);
    window.UpdateGUI();
    return false;
}

// Ends a save that the file refused for a reason the user can mend: the file or its folder cannot be written (the
// window said so when it opened the project), or the disk is full. No software fault, but a note that names the
// system's reason and says that the text is kept.
bool FailMendable(WProjectView& window, const QString& reason)
{
    LogEngineError(QStringLiteral("ProjectTasks.SaveCurrentRecord"), window.ProjectDatabase.ErrorCode(),
                   window.ProjectDatabase.ErrorMessage());
    MyLog::WriteEntry(QStringLiteral("Warning"),
                      QStringLiteral("ProjectTasks.SaveCurrentRecord: The project file cannot be written to (%1); the "
                                     "record is not saved and its changes stay in the window.")
                          .arg(reason));
    const QString readOnly = ProjectFile::ChangesCanBeSaved(window.ProjectDatabase)
                                 ? QString()
                                 : WProjectView::SayNoteReadOnlyProjectFile() + QStringLiteral("\n\n");
    WGenericOneButtonDialogue::Instance()->ShowMe(
        &window, SayProject::WindowImportantInformationHeadline(),
        readOnly + reason + QStringLiteral("\n\n") + WProjectView::SayNoteChangesKept(), Say1::Okay());
    return Fail(window, QString());
}

// Ends a save whose write the engine refused: a note for what the user can mend, the error window otherwise.
bool FailWrite(WProjectView& window, const QString& error)
{
    const QString reason = ProjectFile::MendableWriteFailure(window.ProjectDatabase);
    return reason.isEmpty() ? Fail(window, error, true) : FailMendable(window, reason);
}

} // namespace

bool SaveCurrentRecord(WProjectView& window, const QString& IDTag)
{
    const QString currentIDTag = window.ProjectData.value(QStringLiteral("CurrentRecordIDTag")).toString();
    const QString key = IDTag.isEmpty() ? currentIDTag : IDTag;
    // A change of key or a clean-up holds the connection; the record is written once it has ended.
    ProjectDatabaseJob::WaitFor(window);
    window.ProjectData.insert(KeySaving, true);
    window.LBRecordIndex->SetBusy(true);
    window.CStatus->Refresh();
    const QDateTime now = QDateTime::currentDateTime();
    const bool attachmentsChanged =
        window.ProjectData.value(QStringLiteral("CurrentRecordAttachmentsModifiedFlag"), false).toBool();
    const QString readError = QStringLiteral("Error in project file; cannot read data from table 'Data'.");
    const QString writeError = QStringLiteral("Error in project file; cannot write data to table 'Data'.");

    if (key.isEmpty() || currentIDTag.isEmpty()) {
        return Fail(window, QStringLiteral("No record is shown; nothing is saved."));
    }
    if (!ProjectFileIsThere(window, QStringLiteral("ProjectTasks.SaveCurrentRecord"))) {
        return Fail(window, QString());
    }

    StyledText written = StyledText::FromDocument(*window.TARecordContents->document());
    // Text without a font of its own was shown in the font of a new record (the editor's default), so it is stored so.
    written.FillMissingFont(DataRows::NewRecordStyle().fontName);
    const QByteArray rtf = written.Rtf();
    // What the load would refuse to show is not stored: the record would be lost to its user from then on.
    if (rtf.size() > DataRows::MaxShownRecordTextBytes) {
        MyLog::WriteEntry(QStringLiteral("Warning"),
                          QStringLiteral("ProjectTasks.SaveCurrentRecord: The text of record %1 would take %2 bytes "
                                         "when stored, more than the %3 that are shown; the record is not saved.")
                              .arg(currentIDTag)
                              .arg(rtf.size())
                              .arg(DataRows::MaxShownRecordTextBytes));
        WGenericOneButtonDialogue::Instance()->ShowMe(
            &window, SayProject::WindowErrorHeadline(),
            SayProjectFile::RecordTextTooLargeToSaveMessage().arg(
                SayProjectFile::Megabytes(rtf.size()), SayProjectFile::Megabytes(DataRows::MaxShownRecordTextBytes)),
            Say1::Okay());
        return Fail(window, QString());
    }
    QStringList rowTags;
    for (int row = 0; row < window.LBHyperlinks->count(); ++row) {
        rowTags.append(window.LBHyperlinks->item(row)->data(WProjectView::RowTagRole).toString());
    }
    const QString hyperlinks = ProjectFormat::HyperlinksText(rowTags);

    // The container is built only when the attachments changed or the row is new, so that a record with large
    // attachments saves its text as fast as any other.
    RecordWorkspace::PackedAttachments packed{ProjectFormat::NoAttachments(), QString()};
    bool isPacked = false;
    QString packError;
    QStringList missing;
    const auto pack = [&]() {
        // A listed attachment whose file has vanished from the workspace would be stored as no attachment at all:
        // the container is not written, so that what the project file holds stays until the user has decided.
        QStringList listed;
        for (int row = 0; row < window.LBAttachments->count(); ++row) {
            listed.append(window.LBAttachments->item(row)->data(WProjectView::RowTagRole).toString());
        }
        missing = RecordWorkspace::MissingAttachmentFiles(window.RecordWorkspaces, currentIDTag, listed);
        isPacked = missing.isEmpty() &&
                   (listed.isEmpty() ||
                    RecordWorkspace::PackAttachments(window.RecordWorkspaces, currentIDTag, packed, &packError));
        return isPacked;
    };
    const auto packFailure = [&]() {
        if (missing.isEmpty()) {
            return Fail(window, QStringLiteral("Cannot pack the attachments of the record (%1).").arg(packError));
        }
        MyLog::WriteEntry(QStringLiteral("Error"),
                          QStringLiteral("ProjectTasks.SaveCurrentRecord: The record %1 is not saved; these listed "
                                         "attachments are missing from its workspace: %2")
                              .arg(currentIDTag, missing.join(QStringLiteral(", "))),
                          false);
        WGenericOneButtonDialogue::Instance()->ShowMe(
            &window, SayProject::WindowErrorHeadline(),
            SayProjectFile::AttachmentFilesMissingMessage().arg(missing.join(QLatin1Char('\n'))), Say1::Okay());
        return Fail(window, QString());
    };
    if (attachmentsChanged && !pack()) {
        return packFailure();
    }

    Database& database = window.ProjectDatabase;
    const QString text = QString::fromLatin1(rtf);
    int changed = 0;
    const DataRows::UpdateResult updated =
        DataRows::UpdateRecord(database, key, text, hyperlinks, attachmentsChanged ? &packed : nullptr, now, changed);
    if (updated != DataRows::UpdateResult::Written) {
        return FailWrite(window, updated == DataRows::UpdateResult::NotPrepared ? readError : writeError);
    }

    if (changed == 0) {
        // No row yet: the record gets one, with its attachments packed whatever the flag says.
        if (!isPacked && !pack()) {
            return packFailure();
        }
        if (!DataRows::InsertRecord(database, currentIDTag, text, packed, hyperlinks, now)) {
            return FailWrite(window, writeError);
        }
    }

    window.ProjectData.insert(QStringLiteral("CurrentRecordModifiedFlag"), false);
    window.ProjectData.insert(QStringLiteral("CurrentRecordAttachmentsModifiedFlag"), false);
    window.ProjectData.insert(KeySaving, false);
    window.LBRecordIndex->SetBusy(false);
    window.UpdateGUI();
    // Only now, with the row written, so that the copy holds the saved record.
    CProjectBackupHandlers::RecordSaved(window);
    return true;
}

} // namespace ProjectTasks
