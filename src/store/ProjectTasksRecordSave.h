#pragma once

#include <QString>

class WProjectView;

namespace ProjectTasks {

// Writes the record shown in the window into its Data row (inserting the row when there is none): the editor's
// styled text as RTF, the attachments of the record's workspace when they changed (or the row is new), the
// hyperlinks and the update date; then clears the modified flags and refreshes the window. IDTag empty means the
// shown record. False, with an error entry and the error window, when the row cannot be read or written; the record
// then still counts as modified.
bool SaveCurrentRecord(WProjectView& window, const QString& IDTag = QString());

} // namespace ProjectTasks
