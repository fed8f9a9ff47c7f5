#include "ProjectTasksSearchResults.h"

#include "ProjectTasksWindowLabels.h"
#include "core/MyBevelButton.h"
#include "projectwindow/WProjectView.h"

#include <QLineEdit>

namespace ProjectTasks {

bool ClearSearchResults(WProjectView& window)
{
    window.TFSearch->clear();
    window.BBSearchClear->setEnabled(false);
    window.ProjectData.insert(QStringLiteral("LastSearchFoundRecords"), 0);
    UpdateRecordCount(window);
    // The found rows are known by their numbers; their cells are painted anew without the hit colour.
    window.LastSearchResults.clear();
    window.LBRecordIndex->viewport()->update();
    return true;
}

} // namespace ProjectTasks
