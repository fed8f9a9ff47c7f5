/*
 * Replaces the record shown in the project window by the one selected in the index list, or leaves
 * the shown one in place. A load first settles unsaved changes, then reads and unpacks the new
 * record, and only after that changes the editor, the lists and the shown key. The flags, key and
 * position in ProjectData are shared with SaveCurrentRecord, which writes whatever the window
 * holds under the key set here.
 */
#include "ProjectTasksRecordLoad.h"

#include "ProjectTasksRecordIndexRows.h"
#include "ProjectTasksRecordSave.h"
#include "core/MyBevelButton.h"
#include "core/MyLog.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "dialogs/WGenericOneButtonDialogue.h"
#include "dialogs/WGenericThreeButtonDialogue.h"
#include "dialogs/WGenericTwoButtonDialogue.h"
#include "platform/StyledText.h"
#include "projectwindow/MyStatusLamp.h"
#include "projectwindow/MyTextArea.h"
#include "projectwindow/WProjectView.h"
#include "store/DataRows.h"
#include "store/GeneralTasks.h"
#include "store/HyperlinkRows.h"
#include "store/ProjectFormat.h"
#include "store/RecordWorkspace.h"
#include "store/SayProjectFile.h"

#include <QFont>
#include <QListWidget>
#include <QTextDocument>

namespace ProjectTasks {

namespace {

// True while GetRecordContents runs. Both Leave and the successful end clear it, so an added early
// return has to go through Leave.
const QString KeyLoading = QStringLiteral("LoadingInProgress");
const QString KeyModified = QStringLiteral("CurrentRecordModifiedFlag");
// Makes the next save pack the attachments again; while it is false, an existing row is updated
// without a new container.
const QString KeyAttachmentsModified = QStringLiteral("CurrentRecordAttachmentsModifiedFlag");

// Leaves without a load: the record shown so far stays shown, and its row selected.
bool Leave(WProjectView& window, const QString& error = QString())
{
    // The text is empty when the user cancelled or the failure has already been reported, so that
    // no second error window appears.
    if (!error.isEmpty()) {
        MyLog::WriteEntry(QStringLiteral("Error"), QStringLiteral("ProjectTasks.GetRecordContents: ") + error, true);
    }
    window.ProjectData.insert(KeyLoading, false);
    window.CStatus->Refresh();
    // With the record of row 2 shown and row 5 clicked, a Cancel finds 5 against 2 and selects row
    // 2 again. When the two agree the selection is left alone, so further selected rows stay
    // selected.
    if (window.LBRecordIndex->FirstSelectedRow() !=
        window.ProjectData.value(QStringLiteral("CurrentRecordIndexPosition"), -1).toInt()) {
        RestoreShownSelection(window);
    }
    return false;
}

} // namespace

bool GetRecordContents(WProjectView& window, bool askReload, bool noSavePrompt)
{
    window.ProjectData.insert(KeyLoading, true);
    window.CStatus->Refresh();

    // This question takes the place of the save prompt, since going on with a reload means
    // dropping the input. The modified flags are not cleared here but at the end of the load, so a
    // reload that fails later still leaves the record marked as modified.
    if (askReload) {
        const QString answer = WGenericTwoButtonDialogue::Instance()->ShowMe(
            &window, SayProject::WindowDiscardRecordHeadline(), SayProject::WindowDiscardInputMessage(),
            SayProject::ButtonConfirmProceed(), Say1::Cancel());
        if (answer != QLatin1String("1")) {
            return Leave(window);
        }
    } else if (!noSavePrompt && window.ProjectData.value(KeyModified, false).toBool()) {
        const QString answer = WGenericThreeButtonDialogue::Instance()->ShowMe(
            &window, SayProject::WindowDiscardRecordModificationsHeadline(),
            SayProject::WindowDiscardRecordModificationsMessage(), Say1::Save(),
            SayProject::ButtonDiscardRecordModifications(), Say1::Cancel());
        // Answers are texts: "1" saves and "2" discards. Whatever else comes back counts as
        // Cancel, so an unexpected answer loses no changes.
        if (answer == QLatin1String("1")) {
            window.BBUpdateRecord->setEnabled(false);
            window.BBUpdateRecord->setText(Say1::PleaseWait());
            window.BBResetRecord->setEnabled(false);
            // Draws the disabled buttons and the waiting text at once; a mere update() would wait
            // for the event loop, which the save can hold up.
            window.repaint();
            // A save that failed has reported itself; loading now would throw the changes away, so it counts as
            // Cancel.
            if (!SaveCurrentRecord(window, QString())) {
                return Leave(window);
            }
        } else if (answer == QLatin1String("2")) {
            window.ProjectData.insert(KeyModified, false);
            window.ProjectData.insert(KeyAttachmentsModified, false);
        } else {
            return Leave(window);
        }
    }

    CRecordIndexList* list = window.LBRecordIndex;
    if (list->topLevelItemCount() == 0) {
        return Leave(window);
    }
    int row = list->FirstSelectedRow();
    // Row 0 exists because an empty list has left above. It is selected quietly so that the
    // selection handler does not start another load inside this one.
    if (row < 0) {
        row = 0;
        list->SelectOnlyQuietly(row);
    }
    const QString IDTag = list->IDTag(row);

    // Everything that can fail comes before the window is touched, so that a record that cannot be shown leaves the
    // shown one (and the key its next save writes under) as it was.
    if (!GeneralTasks::IsValidWorkspaceFolderName(GeneralTasks::IDTagToFolderName(IDTag))) {
        return Leave(window, QStringLiteral("The record key \"%1\" cannot name a workspace folder; the record is not "
                                            "loaded.")
                                 .arg(IDTag));
    }
    DataRows::StoredRecord stored;
    if (!DataRows::ReadRecord(window.ProjectDatabase, IDTag, stored)) {
        // Logs the engine's own reason first; Leave then adds the fixed text and opens the error
        // window.
        LogEngineError(QStringLiteral("ProjectTasks.GetRecordContents"), window.ProjectDatabase.ErrorCode(),
                       window.ProjectDatabase.ErrorMessage());
        return Leave(window, QStringLiteral("Error in project file; cannot read data from table 'Data'."));
    }
    // SaveCurrentRecord checks its text against the same limit, so the two must change together,
    // or a record could be saved that is refused here. A text of exactly the limit is still shown.
    if (stored.Text.size() > DataRows::MaxShownRecordTextBytes) {
        // Ended before the note opens, not after the user has closed it.
        stored.End();
        MyLog::WriteEntry(QStringLiteral("Error"),
                          QStringLiteral("ProjectTasks.GetRecordContents: The text of record %1 has %2 bytes, more "
                                         "than the %3 that are shown; the record is not loaded.")
                              .arg(IDTag)
                              .arg(stored.Text.size())
                              .arg(DataRows::MaxShownRecordTextBytes));
        // The note gives the limit in whole megabytes by integer division: 5242880 bytes would
        // read as 5. Leave gets no text afterwards, because this note has told the user already.
        WGenericOneButtonDialogue::Instance()->ShowMe(
            &window, SayProject::WindowErrorHeadline(),
            SayProjectFile::RecordTextTooLargeMessage().arg(DataRows::MaxShownRecordTextBytes / (1024 * 1024)),
            Say1::Okay());
        return Leave(window);
    }
    const StyledText text = StyledText::FromRtf(stored.Text);
    QString unpackError;
    const QString previous = window.ProjectData.value(QStringLiteral("CurrentRecordIDTag")).toString();
    // Empty BinaryData is replaced by the container for no attachments, so a record without any
    // unpacks like the others.
    const bool unpacked = RecordWorkspace::UnpackAttachments(
        window.RecordWorkspaces, IDTag,
        stored.BinaryData.isEmpty() ? ProjectFormat::NoAttachments() : stored.BinaryData, &unpackError, previous);
    stored.End();
    if (!unpacked) {
        // Removes what a failed unpacking may have left behind. On a reload both keys are the same
        // and the folder belongs to the record that stays shown, whose next save may pack from it,
        // so it is kept.
        if (IDTag != previous) {
            GeneralTasks::DeleteRecordWorkspace(window.RecordWorkspaces, IDTag);
        }
        return Leave(window, QStringLiteral("The attachments of the record cannot be unpacked; the record is not "
                                            "loaded (%1).")
                                 .arg(unpackError));
    }
    // The load can no longer fail from here on, so the former record's workspace can go. Removed
    // any earlier, a refused load would leave the shown record without its attachment files. A
    // reload keeps the folder it has just unpacked into.
    if (previous != IDTag) {
        GeneralTasks::DeleteRecordWorkspace(window.RecordWorkspaces, previous);
    }

    window.TARecordContents->setEnabled(true);
    // Text that names no font or size of its own shows in those of a new record, not in the editor's small one; the
    // save stores it so (an older record may hold such text).
    QTextDocument& document = *window.TARecordContents->document();
    const StyleRun newRecord = DataRows::NewRecordStyle();
    QFont recordFont(newRecord.fontName);
    recordFont.setPointSizeF(newRecord.size);
    if (document.defaultFont() != recordFont) {
        document.setDefaultFont(recordFont);
    }
    // Showing the stored text is no edit of it.
    window.TARecordContents->FillQuietly([&text, &document] { text.ToDocument(document); });
    // Otherwise Undo could bring the former record's text back into this one, and a save would
    // store it under the new key.
    window.TARecordContents->document()->clearUndoRedoStacks();
    window.TARecordContents->moveCursor(QTextCursor::Start);

    window.LBAttachments->clear();
    for (const ProjectFormat::AttachmentFile& file : RecordWorkspace::AttachmentFiles(window.RecordWorkspaces, IDTag)) {
        auto* item = new QListWidgetItem(ProjectFormat::AttachmentRowText(file.Size, file.Name));
        // SaveCurrentRecord looks for the attachment files by this name, so it must stay the plain
        // file name; the row's text is only for display.
        item->setData(WProjectView::RowTagRole, file.Name);
        item->setData(WProjectView::CellTagRole, static_cast<qulonglong>(file.Size));
        window.LBAttachments->addItem(item);
    }
    window.LBHyperlinks->clear();
    for (const ProjectFormat::HyperlinkEntry& link : ProjectFormat::ParseHyperlinks(stored.Hyperlinks)) {
        auto* item = new QListWidgetItem(HyperlinkRows::RowText(link.URL, link.Title));
        // The save builds the stored hyperlinks from these tags alone and not from the row texts,
        // so a row without its tag would lose its link.
        item->setData(WProjectView::RowTagRole, ProjectFormat::HyperlinkRowTag(link));
        window.LBHyperlinks->addItem(item);
    }

    // The key changes only after the editor and both lists hold the new record, because a save
    // writes their contents under it.
    window.ProjectData.insert(QStringLiteral("CurrentRecordIDTag"), IDTag);
    window.ProjectData.insert(KeyModified, false);
    window.ProjectData.insert(KeyAttachmentsModified, false);
    // Leave and FollowShownRecord start from this row, so it has to be the row of the key set
    // above.
    window.ProjectData.insert(QStringLiteral("CurrentRecordIndexPosition"), row);
    window.ProjectData.insert(KeyLoading, false);
    // The record is drawn with the lamp once the event loop runs, in one pass with everything the load changed.
    window.UpdateGUI();
    return true;
}

void ForgetShownRecord(WProjectView& window)
{
    const QString shown = window.ProjectData.value(QStringLiteral("CurrentRecordIDTag")).toString();
    if (!shown.isEmpty()) {
        GeneralTasks::DeleteRecordWorkspace(window.RecordWorkspaces, shown);
    }
    // With an empty key SaveCurrentRecord refuses to write, so the text still standing in the
    // editor cannot reach the file. The position is not touched here; FollowShownRecord turns it
    // into -1 when no row holds the empty key.
    window.ProjectData.insert(QStringLiteral("CurrentRecordIDTag"), QString());
    window.ProjectData.insert(KeyModified, false);
    window.ProjectData.insert(KeyAttachmentsModified, false);
}

} // namespace ProjectTasks
