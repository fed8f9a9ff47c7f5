#include "ProjectTasksRecordIndexMoves.h"

#include "ProjectTasksRecordIndexRows.h"
#include "ProjectTasksRecordIndexSave.h"
#include "core/MyBevelButton.h"
#include "projectwindow/WProjectView.h"

#include <algorithm>

namespace ProjectTasks {

namespace {

// Up: every selected row, from the top down, swaps with the row above it; down: from the bottom up with the row
// below. Taking a row out and putting it back loses its selection, so it is selected again.
void MoveRows(WProjectView& window, int step)
{
    CRecordIndexList* list = window.LBRecordIndex;
    QList<int> rows = list->SelectedRows();
    if (rows.isEmpty() || (step < 0 && rows.first() == 0) ||
        (step > 0 && rows.last() == list->topLevelItemCount() - 1)) {
        return;
    }
    if (step > 0) {
        std::reverse(rows.begin(), rows.end());
    }
    BeginRowChange(window);
    for (const int row : std::as_const(rows)) {
        QTreeWidgetItem* item = list->takeTopLevelItem(row);
        list->insertTopLevelItem(row + step, item);
        item->setSelected(true);
    }
    SaveRecordIndex(window);
    window.UpdateGUI();
    UpdateNavigationButtons(window);
    EndRowChange(window);
}

void IndentRows(WProjectView& window, int step)
{
    CRecordIndexList* list = window.LBRecordIndex;
    for (const int row : list->SelectedRows()) {
        const int level = list->Level(row);
        // A row at level 0 stays exactly as it is, title cell included.
        if (step < 0 && level == 0) {
            continue;
        }
        list->SetLevel(row, level + step);
    }
    SaveRecordIndex(window);
    window.UpdateGUI();
    UpdateNavigationButtons(window);
}

} // namespace

bool MoveRecordsUp(WProjectView& window)
{
    MoveRows(window, -1);
    return true;
}

bool MoveRecordsDown(WProjectView& window)
{
    MoveRows(window, 1);
    return true;
}

bool MoveRecordsLeft(WProjectView& window)
{
    IndentRows(window, -1);
    return true;
}

bool MoveRecordsRight(WProjectView& window)
{
    IndentRows(window, 1);
    return true;
}

bool SetRecordsColour(WProjectView& window, const QString& colour)
{
    CRecordIndexList* list = window.LBRecordIndex;
    for (const int row : list->SelectedRows()) {
        CRecordIndexList::SetColour(list->topLevelItem(row), colour);
    }
    list->viewport()->update();
    SaveRecordIndex(window);
    return true;
}

bool UpdateNavigationButtons(WProjectView& window)
{
    const CRecordIndexList* list = window.LBRecordIndex;
    const QList<int> rows = list->SelectedRows();
    const bool any = !rows.isEmpty();
    window.BBNavigateRecordsUp->setEnabled(any && rows.first() != 0);
    window.BBNavigateRecordsDown->setEnabled(any && rows.last() != list->topLevelItemCount() - 1);
    window.BBNavigateRecordsLeft->setEnabled(
        any && std::none_of(rows.cbegin(), rows.cend(), [list](int row) { return list->Level(row) == 0; }));
    window.BBNavigateRecordsRight->setEnabled(any);
    return true;
}

} // namespace ProjectTasks
