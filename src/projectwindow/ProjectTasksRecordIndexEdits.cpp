#include "ProjectTasksRecordIndexEdits.h"

#include "ProjectTasksRecordIndexRows.h"
#include "ProjectTasksRecordIndexSave.h"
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

namespace ProjectTasks {

RecordIndexEntry InsertNewRecordRow(WProjectView& window, const QString& title)
{
    CRecordIndexList* list = window.LBRecordIndex;
    RecordIndexEntry entry;
    entry.IDTag = ProjectFormat::NewIDTag();
    entry.Title = RecordIndexText::StoredTitle(title.isEmpty() ? SayProject::NewRecord() : title);
    int row = 0;
    const int count = list->topLevelItemCount();
    const int selected = list->FirstSelectedRow();
    if (count == 0) {
        entry.Level = 0;
    } else if (selected < 0) {
        entry.Level = list->Level(count - 1);
        row = count;
    } else {
        entry.Level = list->Level(selected);
        row = selected + 1;
    }
    list->insertTopLevelItem(row, CRecordIndexList::NewRow(entry));
    return entry;
}

QString AddRecord(WProjectView& window, const QString& title)
{
    BeginRowChange(window);
    const RecordIndexEntry entry = InsertNewRecordRow(window, title);
    window.BBRecordsDelete->setEnabled(true);
    SaveRecordIndex(window, {entry.IDTag});
    window.UpdateGUI();
    EndRowChange(window);
    return entry.IDTag;
}

bool CloneRecord(WProjectView& window)
{
    const QDateTime now = QDateTime::currentDateTime();
    CRecordIndexList* list = window.LBRecordIndex;
    const int source = list->FirstSelectedRow();
    if (source < 0) {
        return true;
    }
    const RecordIndexEntry original = list->Entry(source);
    RecordIndexEntry clone;
    clone.IDTag = ProjectFormat::NewIDTag();
    clone.Level = original.Level;
    clone.Colour = original.Colour;
    clone.Completed = false;
    clone.Title = RecordIndexText::StoredTitle(list->topLevelItem(source)->text(0) + QStringLiteral(" [") +
                                               SayProject::Copy() + QLatin1Char(']'));

    BeginRowChange(window);
    list->insertTopLevelItem(source + 1, CRecordIndexList::NewRow(clone));
    window.BBRecordsDelete->setEnabled(true);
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

    const QList<int> rows = list->SelectedRows();
    if (answer == QLatin1String("1") && !rows.isEmpty()) {
        QStringList IDTags;
        for (const int row : rows) {
            IDTags.append(list->IDTag(row));
        }
        Database& database = window.ProjectDatabase;
        bool deleted = false;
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
                window.ProjectData.insert(QStringLiteral("CurrentRecordIDTag"), QString());
                window.ProjectData.insert(QStringLiteral("CurrentRecordModifiedFlag"), false);
                window.ProjectData.insert(QStringLiteral("CurrentRecordAttachmentsModifiedFlag"), false);
            }
            window.BBRecordsDelete->setEnabled(false);
            BeginRowChange(window);
            for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
                delete list->takeTopLevelItem(*row);
            }
            UpdateRecordCount(window);
            window.UpdateGUI();
            EndRowChange(window);
            return true;
        }
    }
    UpdateRecordCount(window);
    window.UpdateGUI();
    return true;
}

} // namespace ProjectTasks
