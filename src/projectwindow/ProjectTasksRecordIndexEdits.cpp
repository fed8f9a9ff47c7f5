/*
 * Keeps the window's record index list and the project file in step while records are added,
 * cloned or deleted. Adding and cloning change the list first and then store it with
 * SaveRecordIndex; deletion goes the other way and touches the rows only after the file has given
 * up the records. Row changes stand between BeginRowChange and EndRowChange, with UpdateGUI called
 * before the closing one. InsertNewRecordRows does neither the bracketing nor the storing, so its
 * caller must do both, as AddRecord does.
 */
#include "ProjectTasksRecordIndexEdits.h"

#include "ProjectTasksRecordIndexRows.h"
#include "ProjectTasksRecordIndexSave.h"
#include "ProjectTasksRecordLoad.h"
#include "ProjectTasksWindowLabels.h"
#include "core/MyBevelButton.h"
#include "core/MyLog.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "dialogs/WGenericTwoButtonDialogue.h"
#include "projectwindow/WProjectView.h"
#include "store/DataRows.h"
#include "store/ProjectFile.h"
#include "store/ProjectFormat.h"
#include "store/RecordIndexText.h"

#include <QDateTime>
#include <algorithm>

namespace ProjectTasks {

QList<RecordIndexEntry> InsertNewRecordRows(WProjectView& window, const QStringList& titles)
{
    CRecordIndexList* list = window.LBRecordIndex;
    QList<RecordIndexEntry> entries;
    if (titles.isEmpty()) {
        return entries;
    }
    // A new row goes below the first selected row at its level, else after the last row at its level. Rows added
    // one after the other all take the same level, and the selection stays, so that each later one goes either after
    // the one before (at the end) or before it (below the selected row).
    const int count = list->topLevelItemCount();
    const int selected = list->FirstSelectedRow();
    // With row 2 selected at level 1, new rows start at row 3 with level 1. With nothing selected
    // in a list of five, they start at row 5 with the level of row 4. An empty list keeps 0 for
    // both.
    int level = 0;
    int row = 0;
    if (count > 0 && selected < 0) {
        level = list->Level(count - 1);
        row = count;
    } else if (count > 0) {
        level = list->Level(selected);
        row = selected + 1;
    }
    entries.reserve(titles.size());
    QList<QTreeWidgetItem*> rows;
    rows.reserve(titles.size());
    for (const QString& title : titles) {
        RecordIndexEntry entry;
        entry.IDTag = ProjectFormat::NewIDTag();
        entry.Title = RecordIndexText::StoredTitle(title.isEmpty() ? SayProject::NewRecord() : title);
        entry.Level = level;
        // The row must be made before the entry is moved into the result, since the move may empty
        // its texts.
        rows.append(CRecordIndexList::NewRow(entry));
        entries.append(std::move(entry));
    }
    if (selected >= 0) {
        // Titles A, B, C below row 2 end up as C in row 3, B in row 4 and A in row 5, as if
        // inserted one by one. Only the rows are turned round; the returned entries keep the order
        // A, B, C.
        std::reverse(rows.begin(), rows.end());
    }
    // One insertion: the view and its models take the rows in one step rather than one step per row.
    list->insertTopLevelItems(row, rows);
    return entries;
}

QString AddRecord(WProjectView& window, const QString& title)
{
    BeginRowChange(window);
    // constFirst needs a non-empty result, which holds because one title is passed and each title
    // gives one entry.
    const RecordIndexEntry entry = InsertNewRecordRows(window, {title}).constFirst();
    // The new IDTag is passed along so that the save also creates the record's Data row.
    const bool stored = SaveRecordIndex(window, {entry.IDTag});
    if (stored) {
        window.BBRecordsDelete->setEnabled(true);
    }
    window.UpdateGUI();
    EndRowChange(window);
    return stored ? entry.IDTag : QString();
}

bool CloneRecord(WProjectView& window)
{
    const QDateTime now = QDateTime::currentDateTime();
    CRecordIndexList* list = window.LBRecordIndex;
    const int source = list->FirstSelectedRow();
    // Having nothing to clone counts as done. The return comes before BeginRowChange, so no row
    // change is left open.
    if (source < 0) {
        return true;
    }
    const RecordIndexEntry original = list->Entry(source);
    RecordIndexEntry clone;
    clone.IDTag = ProjectFormat::NewIDTag();
    clone.Level = original.Level;
    clone.Colour = original.Colour;
    clone.Completed = false;
    // The title comes from the cell's text, not from the entry: "Notes" is passed on as "Notes
    // [copy]", and StoredTitle then brings it into the form that the index keeps.
    clone.Title = RecordIndexText::StoredTitle(list->topLevelItem(source)->text(0) + QStringLiteral(" [") +
                                               SayProject::Copy() + QLatin1Char(']'));

    BeginRowChange(window);
    list->insertTopLevelItem(source + 1, CRecordIndexList::NewRow(clone));
    window.BBRecordsDelete->setEnabled(true);
    // The order matters: the save gives the clone its Data row, and only then can the source's
    // columns be copied into it. When the save fails, the copy is not tried.
    if (SaveRecordIndex(window, {clone.IDTag}) &&
        !DataRows::CloneColumns(window.ProjectDatabase, original.IDTag, clone.IDTag, now)) {
        // The clone stays as a new, empty record: its entry and row are already stored.
        MyLog::WriteEntry(
            QStringLiteral("Error"),
            QStringLiteral("ProjectTasks.CloneRecord: Error in project file; cannot read data from table 'Data'."),
            true);
    }
    window.UpdateGUI();
    EndRowChange(window);
    return true;
}

bool DeleteRecords(WProjectView& window)
{
    CRecordIndexList* list = window.LBRecordIndex;
    const bool several = list->SelectedRows().size() >= 2;
    const QString answer = WGenericTwoButtonDialogue::Instance()->ShowMe(
        &window,
        several ? SayProject::WindowConfirmDeleteRecordsHeadline() : SayProject::WindowConfirmDeleteRecordHeadline(),
        several ? SayProject::WindowConfirmDeleteRecordsMessage() : SayProject::WindowConfirmDeleteRecordMessage(),
        several ? SayProject::ButtonConfirmDeleteRecords() : SayProject::ButtonConfirmDeleteRecord(), Say1::Cancel());

    // The selection is read again after the dialogue has closed, and this reading decides what is
    // deleted; the earlier one only chose between singular and plural wording.
    const QList<int> rows = list->SelectedRows();
    if (answer == QLatin1String("1") && !rows.isEmpty()) {
        // The file knows records by IDTag and the list by row number, so the tags are collected
        // while the rows still exist.
        QStringList IDTags;
        for (const int row : rows) {
            IDTags.append(list->IDTag(row));
        }
        Database& database = window.ProjectDatabase;
        bool deleted = false;
        // When the project file is not there, deleted stays false and the list remains as it is.
        // The entry below is written only for a deletion that was tried and failed.
        if (ProjectFileIsThere(window, QStringLiteral("ProjectTasks.DeleteRecords"))) {
            deleted = ProjectFile::DeleteRecords(database, IDTags, QDateTime::currentDateTime());
            if (!deleted) {
                MyLog::WriteEntry(QStringLiteral("Error"),
                                  QStringLiteral("ProjectTasks.DeleteRecords: Error in project file; the records "
                                                 "cannot be deleted (%1: %2).")
                                      .arg(database.ErrorCode())
                                      .arg(database.ErrorMessage()),
                                  true);
            }
        }
        if (deleted) {
            // Only the shown record's unsaved changes go with it; another record's deletion keeps them.
            if (IDTags.contains(window.ProjectData.value(QStringLiteral("CurrentRecordIDTag")).toString())) {
                ForgetShownRecord(window);
            }
            window.BBRecordsDelete->setEnabled(false);
            BeginRowChange(window);
            // Goes from the last row to the first, relying on the ascending order of SelectedRows.
            // With rows 1 and 3 selected, taking row 1 first would move the old row 4 into place
            // 3, and the wrong record would vanish from the list.
            for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
                delete list->takeTopLevelItem(*row);
            }
            UpdateRecordCount(window);
            window.UpdateGUI();
            EndRowChange(window);
            return true;
        }
    }
    // Reached after a cancel, an empty selection or a failed deletion. No row has changed, so no
    // row change is opened.
    UpdateRecordCount(window);
    window.UpdateGUI();
    return true;
}

} // namespace ProjectTasks
