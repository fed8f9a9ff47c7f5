#pragma once

#include <QString>

class WProjectView;

// How operations that change the rows of the record index list keep the window's idea of the shown record in step.
namespace ProjectTasks {

// Between these two the list does not report each step of a change to the selection handler. At the end the shown
// record's position follows its row, and the selection handler runs once when the selected rows differ from those
// before (as after a click: a modified record is saved first).
void BeginRowChange(WProjectView& window);
void EndRowChange(WProjectView& window);

// Points "CurrentRecordIndexPosition" at the row that now holds the shown record; -1 when no row holds it. A position
// of -1 (no row shown) stays.
void FollowShownRecord(WProjectView& window);

// Selects only the row of the shown record again (none when no row shows it) without running the selection handler,
// and refreshes the buttons: used when switching to another record did not happen.
void RestoreShownSelection(WProjectView& window);

// False, with an error entry and the error window, when the window's project file is no longer where it was opened:
// what is written then would be lost when the connection closes.
bool ProjectFileIsThere(WProjectView& window, const QString& operation);

// Reports a write to the project file that failed with error (the operation's fixed text). A file or folder that
// cannot be written, or a full disk, is the user's to mend: logged as a warning and told in a note on the window that
// names the system's reason. Anything else is logged as an error and shown in the error window.
void ReportFailedWrite(WProjectView& window, const QString& operation, const QString& error);

// Logs the engine's code and message for a failed read or write of the project file (read-only file, full disk, a
// lock held elsewhere), beside the operation's own fixed text; nothing when the engine reported no error.
void LogEngineError(const QString& operation, int code, const QString& message);

} // namespace ProjectTasks
