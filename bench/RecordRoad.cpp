#include "RecordRoad.h"

#include "projectwindow/CRecordIndexList.h"
#include "projectwindow/MyTextArea.h"
#include "projectwindow/ProjectTasksRecordLoad.h"
#include "projectwindow/ProjectTasksRecordSave.h"
#include "projectwindow/WProjectView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QTextCursor>

namespace RecordRoad {

namespace {

QString ShownIDTag(const WProjectView& window)
{
    return window.ProjectData.value(QStringLiteral("CurrentRecordIDTag")).toString();
}

bool IsModified(const WProjectView& window)
{
    return window.ProjectData.value(QStringLiteral("CurrentRecordModifiedFlag")).toBool() ||
           window.ProjectData.value(QStringLiteral("CurrentRecordAttachmentsModifiedFlag")).toBool();
}

// Selects the record's row as a click does: the list's selection handler saves a modified shown record and loads
// the selected one.
bool Select(WProjectView& window, const QString& IDTag)
{
    CRecordIndexList* list = window.LBRecordIndex;
    const int row = list->RowOfIDTag(IDTag);
    if (row < 0) {
        return false;
    }
    list->selectionModel()->select(list->model()->index(row, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return ShownIDTag(window) == IDTag;
}

// Types a word at the end of the shown record, as a user would, so that the record counts as modified.
void TypeIntoShownRecord(WProjectView& window)
{
    QTextCursor cursor(window.TARecordContents->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" edited"));
    window.UpdateGUIRecordModified();
}

// Lets the event loop do what the switch left for it (posted paints, the editor's deferred layout), as it would
// before the user sees the record.
void RunToIdle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

QString Missing()
{
    return QString();
}

qint64 SaveAndLoadNext(WProjectView& window, const QString& IDTag, const QString& nextIDTag)
{
    if (ShownIDTag(window) != IDTag && !Select(window, IDTag)) {
        return -1;
    }
    TypeIntoShownRecord(window);
    QElapsedTimer timer;
    timer.start();
    const bool shown = Select(window, nextIDTag);
    RunToIdle();
    const qint64 elapsed = timer.nsecsElapsed();
    return shown && !IsModified(window) ? elapsed : -1;
}

qint64 SaveAndLoadWithAttachments(WProjectView& window, const QString& IDTag)
{
    if (ShownIDTag(window) != IDTag && !Select(window, IDTag)) {
        return -1;
    }
    window.ProjectData.insert(QStringLiteral("CurrentRecordAttachmentsModifiedFlag"), true);
    QElapsedTimer timer;
    timer.start();
    const bool saved = ProjectTasks::SaveCurrentRecord(window);
    const bool loaded = saved && ProjectTasks::GetRecordContents(window, false, true);
    const qint64 elapsed = timer.nsecsElapsed();
    return loaded && ShownIDTag(window) == IDTag ? elapsed : -1;
}

} // namespace RecordRoad
