#pragma once

#include <QString>

class WProjectView;

// The program's own record road, measured beside the raw record rows: saving the shown record and loading another
// through the project window, as a user's click on another row does.
namespace RecordRoad {

// What stands in the way of measuring the record rows; empty once they can be measured.
QString Missing();

// Shows record IDTag and changes its text (not timed), then selects nextIDTag's row, which saves the changed record
// and loads and shows the next. Nanoseconds of the save and load until the event loop is idle, or -1 on failure.
qint64 SaveAndLoadNext(WProjectView& window, const QString& IDTag, const QString& nextIDTag);

// Shows record IDTag and marks its attachments changed (not timed), then saves it (its attachments packed from its
// workspace and written) and loads it again (read and unpacked into its workspace). Nanoseconds, or -1 on failure.
qint64 SaveAndLoadWithAttachments(WProjectView& window, const QString& IDTag);

} // namespace RecordRoad
