#include "RecordRoad.h"

#include "projectwindow/WProjectView.h"

namespace RecordRoad {

// The window saves records (ProjectTasks::SaveCurrentRecord) but cannot load one yet. Once it can, each function
// below becomes: load IDTag into the window, change its text (or set "CurrentRecordAttachmentsModifiedFlag"),
// start a QElapsedTimer, call SaveCurrentRecord(window) and the record load, check both succeeded and return
// nsecsElapsed(); and Missing() returns the empty text. The benchmark then measures them beside the raw rows.
QString Missing()
{
    return QStringLiteral("record save/load not built");
}

qint64 SaveAndLoadNext(WProjectView& window, const QString& IDTag, const QString& nextIDTag)
{
    Q_UNUSED(window)
    Q_UNUSED(IDTag)
    Q_UNUSED(nextIDTag)
    return -1;
}

qint64 SaveAndLoadWithAttachments(WProjectView& window, const QString& IDTag)
{
    Q_UNUSED(window)
    Q_UNUSED(IDTag)
    return -1;
}

} // namespace RecordRoad
