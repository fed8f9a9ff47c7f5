#pragma once

#include <QString>

class WProjectView;

namespace ProjectTasks {

// Writes the record shown in the window into its Data row (inserting the row when there is none): the editor's
// styled text as RTF, the attachments of the record's workspace when they changed (or the row is new), the
// hyperlinks and the update date; then clears the modified flags and refreshes the window. IDTag empty means the
// shown record. False, with an error entry and the error window, when no record is shown, the attachments cannot be
// packed, the project file is gone or its row cannot be written: the record then keeps its modified flags and its
// workspace, so that nothing of the user's work is lost.
bool SaveCurrentRecord(WProjectView& window, const QString& IDTag = QString());

} // namespace ProjectTasks
