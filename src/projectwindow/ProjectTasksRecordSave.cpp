#include "ProjectTasksRecordSave.h"

#include "ProjectTasksRecordIndexRows.h"
#include "core/MyLog.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "dialogs/WGenericOneButtonDialogue.h"
#include "platform/Statement.h"
#include "platform/StyledText.h"
#include "projectwindow/CProjectBackupHandlers.h"
#include "projectwindow/MyStatusLamp.h"
#include "projectwindow/MyTextArea.h"
#include "projectwindow/ProjectDatabaseJob.h"
#include "projectwindow/WProjectView.h"
#include "store/ProjectFormat.h"
#include "store/RecordWorkspace.h"
#include "store/SayProjectFile.h"

#include <QDateTime>
#include <QListWidget>
#include <sqlcipher/sqlite3.h>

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
    const QString now = ProjectFormat::SqlDateTime(QDateTime::currentDateTime());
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

    const QByteArray rtf = StyledText::FromDocument(*window.TARecordContents->document()).Rtf();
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
    {
        Statement update(
            database, attachmentsChanged
                          ? QStringLiteral("UPDATE Data SET Text = ?, Hyperlinks = ?, UpdateDate = ?, BinaryData = "
                                           "?, Attachments = ? WHERE IDTag = ?")
                          : QStringLiteral("UPDATE Data SET Text = ?, Hyperlinks = ?, UpdateDate = ? WHERE IDTag = ?"));
        if (!update.IsValid()) {
            return Fail(window, readError, true);
        }
        bool bound =
            update.BindText(0, QString::fromLatin1(rtf)) && update.BindText(1, hyperlinks) && update.BindText(2, now);
        if (attachmentsChanged) {
            bound = bound && update.BindBlob(3, packed.BinaryData) && update.BindText(4, packed.Listing) &&
                    update.BindText(5, key);
        } else {
            bound = bound && update.BindText(3, key);
        }
        if (!bound || !update.Run()) {
            return Fail(window, writeError, true);
        }
    }

    if (sqlite3_changes(database.Handle()) == 0) {
        // No row yet: the record gets one, with its attachments packed whatever the flag says.
        if (!isPacked && !pack()) {
            return packFailure();
        }
        Statement insert(database, QStringLiteral("INSERT INTO Data (IDTag, Text, BinaryData, Attachments, Hyperlinks, "
                                                  "AdditionDate, UpdateDate) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        const bool inserted = insert.BindText(0, currentIDTag) && insert.BindText(1, QString::fromLatin1(rtf)) &&
                              insert.BindBlob(2, packed.BinaryData) && insert.BindText(3, packed.Listing) &&
                              insert.BindText(4, hyperlinks) && insert.BindText(5, now) && insert.BindText(6, now) &&
                              insert.Run();
        if (!inserted) {
            return Fail(window, writeError, true);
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
