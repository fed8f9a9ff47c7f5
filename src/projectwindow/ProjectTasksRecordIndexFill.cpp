/*
 * Rebuilds the record index list from the project file. The entries are first read into rows
 * outside the list, which is then cleared and refilled within one row change. A failed read still
 * clears the list, and both failure paths close the row change before they return.
 */
#include "ProjectTasksRecordIndexFill.h"

#include "ProjectTasksRecordIndexRows.h"
#include "ProjectTasksWindowLabels.h"
#include "core/MyLog.h"
#include "projectwindow/WProjectView.h"
#include "store/ProjectInfoRow.h"

namespace ProjectTasks {

bool GetRecordIndex(WProjectView& window, bool keepSelection, bool quietWhenUnreadable)
{
    CRecordIndexList* list = window.LBRecordIndex;
    // The positions must be saved now, because clear() deletes the items together with their
    // selection.
    const QList<int> selectedBefore = keepSelection ? list->SelectedRows() : QList<int>();
    window.RecordIndexDataRowsChecked = false;

    QList<QTreeWidgetItem*> rows;
    const auto addRow = [&rows](RecordIndexEntry&& entry) {
        rows.append(CRecordIndexList::NewRow(entry));
    };
    const bool read = ProjectInfoRow::ReadRecordIndexEntries(window.ProjectDatabase, addRow);
    BeginRowChange(window);
    list->clear();
    if (!read && quietWhenUnreadable) {
        UpdateRecordCount(window);
        window.UpdateGUI();
        EndRowChange(window);
        return false;
    }
    if (!read) {
        LogEngineError(QStringLiteral("ProjectTasks.GetRecordIndex"), window.ProjectDatabase.ErrorCode(),
                       window.ProjectDatabase.ErrorMessage());
        MyLog::WriteEntry(QStringLiteral("Error"),
                          QStringLiteral("ProjectTasks.GetRecordIndex: Error in project file; cannot read data from "
                                         "table 'ProjectInfo'."),
                          true);
        EndRowChange(window);
        return false;
    }
    list->addTopLevelItems(rows);

    UpdateRecordCount(window);
    // The selection follows row positions, not records.
    for (const int row : selectedBefore) {
        // A shorter list has no item at some old positions: row 7 gives null in a list of five and
        // is passed over.
        if (QTreeWidgetItem* item = list->topLevelItem(row)) {
            item->setSelected(true);
        }
    }
    // Comes after the selection is restored, so that the refresh sees it.
    window.UpdateGUI();
    EndRowChange(window);
    return true;
}

} // namespace ProjectTasks
