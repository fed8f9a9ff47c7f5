/*
 * Rebuilds the window's record list from the index text in the project's ProjectInfo row. The text
 * is parsed into entries, and each entry becomes one tree row that carries its tag, level and
 * colour as item data beside what it shows. The selection can be carried over by row number, so
 * its flags are taken before the list is emptied.
 */
#include "ProjectTasksRecordIndexFill.h"

#include "GeneralTasks.h"
#include "ProjectTasksWindowLabels.h"
#include "RecordIndexEdits.h"
#include "RecordIndexText.h"
#include "core/MyLog.h"
#include "platform/Statement.h"
#include "projectwindow/WProjectView.h"

#include <QTreeWidget>

namespace ProjectTasks {

bool GetRecordIndex(WProjectView& window, bool keepSelection)
{
    QTreeWidget* list = window.LBRecordIndex;
    QList<bool> selectedBefore;
    if (keepSelection) {
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            selectedBefore.append(list->topLevelItem(row)->isSelected());
        }
    }
    list->clear();

    QString recordIndex;
    {
        Statement select(window.ProjectDatabase,
                         QStringLiteral("SELECT ProjectDescription, RecordIndex FROM ProjectInfo"));
        if (!select.IsValid() || select.Step() != Statement::StepResult::Row) {
            MyLog::WriteEntry(QStringLiteral("Error"),
                              QStringLiteral("ProjectTasks.GetRecordIndex: Error in project file; cannot read data "
                                             "from table 'ProjectInfo'."),
                              true);
            return false;
        }
        // A NULL index is read as empty text, not as an error.
        recordIndex = select.IsNull(1) ? QString() : select.ColumnText(1);
    }

    QList<QTreeWidgetItem*> rows;
    for (const RecordIndexEntry& entry : RecordIndexText::Parse(recordIndex)) {
        auto* row = new QTreeWidgetItem;
        row->setText(0, RecordIndexEdits::RowText(entry));
        row->setData(0, WProjectView::RowTagRole, entry.IDTag);
        // Level and colour are kept as data too, because the row itself shows the level only as
        // indentation of its title.
        row->setData(0, WProjectView::CellTagRole, entry.Level);
        row->setData(1, WProjectView::CellTagRole, entry.Colour);
        row->setForeground(0, GeneralTasks::StringToColor(entry.Colour));
        row->setCheckState(1, entry.Completed ? Qt::Checked : Qt::Unchecked);
        row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled |
                      Qt::ItemNeverHasChildren);
        rows.append(row);
    }
    list->addTopLevelItems(rows);

    UpdateRecordCount(window);
    if (keepSelection) {
        // Matched by position, not by tag: if rows 1 and 3 were selected, rows 1 and 3 are
        // selected again, whatever records they hold now. The second bound covers a list that has
        // become shorter.
        for (int row = 0; row < selectedBefore.size() && row < list->topLevelItemCount(); ++row) {
            list->topLevelItem(row)->setSelected(selectedBefore.at(row));
        }
    }
    window.UpdateGUI();
    return true;
}

} // namespace ProjectTasks
