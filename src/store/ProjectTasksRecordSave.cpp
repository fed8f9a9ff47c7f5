/*
 * Saves the record open in the editor into its row of the Data table. The save is marked as
 * running and the index list disabled, the row is looked up, text, hyperlinks and, where needed,
 * packed attachments are gathered, and an UPDATE or INSERT writes them. Each way out ends the
 * running state again, either through the failure helper or in the function's last lines. The
 * modified flags are cleared only after a successful write.
 */
#include "ProjectTasksRecordSave.h"

#include "ProjectFormat.h"
#include "RecordWorkspace.h"
#include "core/MyLog.h"
#include "platform/Statement.h"
#include "platform/StyledText.h"
#include "projectwindow/MyStatusLamp.h"
#include "projectwindow/MyTextArea.h"
#include "projectwindow/WProjectView.h"

#include <QDateTime>
#include <QListWidget>
#include <QTreeWidget>

namespace ProjectTasks {

namespace {

const QString KeySaving = QStringLiteral("SavingInProgress");

// Ends a save that did not succeed: it takes back the saving flag and the disabled index list, and
// leaves the modified flags alone. An early return that bypassed it would leave the list disabled.
bool Fail(WProjectView& window, const QString& message)
{
    MyLog::WriteEntry(QStringLiteral("Error"), message, true);
    window.ProjectData.insert(KeySaving, false);
    window.LBRecordIndex->setEnabled(true);
    window.UpdateGUI();
    return false;
}

} // namespace

bool SaveCurrentRecord(WProjectView& window, const QString& IDTag)
{
    const QString currentIDTag = window.ProjectData.value(QStringLiteral("CurrentRecordIDTag")).toString();
    const QString key = IDTag.isEmpty() ? currentIDTag : IDTag;
    window.ProjectData.insert(KeySaving, true);
    window.LBRecordIndex->setEnabled(false);
    // repaint() draws at once; a queued update would wait for the event loop, which does not run
    // again before this function is done.
    window.CStatus->repaint();
    const QString now = ProjectFormat::SqlDateTime(QDateTime::currentDateTime());
    const bool attachmentsChanged =
        window.ProjectData.value(QStringLiteral("CurrentRecordAttachmentsModifiedFlag"), false).toBool();
    const QString readError =
        QStringLiteral("ProjectTasks.SaveCurrentRecord: Error in project file; cannot read data from table 'Data'.");

    // The inner block ends the SELECT statement's life before the row is written further down.
    bool exists = false;
    {
        Statement select(window.ProjectDatabase, QStringLiteral("SELECT IDTag FROM Data WHERE IDTag = ?"));
        if (!select.IsValid() || !select.BindText(0, key)) {
            return Fail(window, readError);
        }
        // An error ends the save, a row leads to the UPDATE, and any other result means that there
        // is no row yet, which leads to the INSERT.
        const Statement::StepResult result = select.Step();
        if (result == Statement::StepResult::Error) {
            return Fail(window, readError);
        }
        exists = result == Statement::StepResult::Row;
    }

    const QByteArray rtf = StyledText::FromDocument(*window.TARecordContents->document()).Rtf();
    QStringList rowTags;
    for (int row = 0; row < window.LBHyperlinks->count(); ++row) {
        rowTags.append(window.LBHyperlinks->item(row)->data(WProjectView::RowTagRole).toString());
    }
    const QString hyperlinks = ProjectFormat::HyperlinksText(rowTags);

    // The container is rebuilt only when the attachments changed or the row is new, so that a record with large
    // attachments saves its text as fast as any other.
    RecordWorkspace::PackedAttachments packed{ProjectFormat::NoAttachments(), QString()};
    const bool packNow = !exists || attachmentsChanged;
    QString packError;
    // With an empty attachment list nothing is packed, and the initial NoAttachments value and
    // empty listing are what gets written. That is how the removal of the last attachment reaches
    // the row.
    if (packNow && window.LBAttachments->count() > 0 &&
        !RecordWorkspace::PackAttachments(currentIDTag, packed, &packError)) {
        return Fail(window, QStringLiteral("ProjectTasks.SaveCurrentRecord: Cannot pack the attachments of the "
                                           "record (%1).")
                                .arg(packError));
    }
    const QByteArray& container = packed.BinaryData;
    const QString& listing = packed.Listing;

    bool written = false;
    if (exists) {
        // When the attachments are unchanged, their two columns are not named and so keep their
        // values. Parameters count from 0, and the tag's place depends on the statement chosen: 5
        // with the attachment columns, 3 without them.
        Statement update(
            window.ProjectDatabase,
            attachmentsChanged
                ? QStringLiteral("UPDATE Data SET Text = ?, Hyperlinks = ?, UpdateDate = ?, BinaryData = ?, "
                                 "Attachments = ? WHERE IDTag = ?")
                : QStringLiteral("UPDATE Data SET Text = ?, Hyperlinks = ?, UpdateDate = ? WHERE IDTag = ?"));
        update.BindText(0, QString::fromLatin1(rtf));
        update.BindText(1, hyperlinks);
        update.BindText(2, now);
        if (attachmentsChanged) {
            update.BindBlob(3, container);
            update.BindText(4, listing);
            update.BindText(5, key);
        } else {
            update.BindText(3, key);
        }
        written = update.IsValid() && update.Run();
    } else {
        Statement insert(window.ProjectDatabase,
                         QStringLiteral("INSERT INTO Data (IDTag, Text, BinaryData, Attachments, Hyperlinks, "
                                        "AdditionDate, UpdateDate) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        insert.BindText(0, currentIDTag);
        insert.BindText(1, QString::fromLatin1(rtf));
        insert.BindBlob(2, container);
        insert.BindText(3, listing);
        insert.BindText(4, hyperlinks);
        // A new row gets the same moment as its addition and its update date.
        insert.BindText(5, now);
        insert.BindText(6, now);
        written = insert.IsValid() && insert.Run();
    }
    if (!written) {
        return Fail(window, QStringLiteral("ProjectTasks.SaveCurrentRecord: Error in project file; cannot write data "
                                           "to table 'Data'."));
    }

    window.ProjectData.insert(QStringLiteral("CurrentRecordModifiedFlag"), false);
    window.ProjectData.insert(QStringLiteral("CurrentRecordAttachmentsModifiedFlag"), false);
    window.ProjectData.insert(KeySaving, false);
    window.LBRecordIndex->setEnabled(true);
    window.UpdateGUI();
    return true;
}

} // namespace ProjectTasks
