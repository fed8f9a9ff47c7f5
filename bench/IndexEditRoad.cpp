#include "IndexEditRoad.h"

#include "projectwindow/ProjectTasksRecordIndexSave.h"
#include "projectwindow/WProjectView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTreeWidgetItem>

namespace IndexEditRoad {

qint64 MarkAndStore(WProjectView& window, int row)
{
    QTreeWidgetItem* item = window.LBRecordIndex->topLevelItem(row);
    if (item == nullptr) {
        return -1;
    }
    QElapsedTimer clock;
    clock.start();
    item->setCheckState(1, item->checkState(1) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    if (!ProjectTasks::SaveRecordIndex(window)) {
        return -1;
    }
    // Whatever the edit left for the event loop (the changed row's repaint) belongs to it.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return clock.nsecsElapsed();
}

} // namespace IndexEditRoad
