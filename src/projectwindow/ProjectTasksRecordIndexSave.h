#pragma once

#include <QString>
#include <QStringList>

class WProjectView;

namespace ProjectTasks {

// Stores the window's record index list, in list order, as the record index text of the project file and sets the
// index's update date; then gives every listed record that has no Data row yet the row of a new, empty record. The
// records just added to the list are named in newIDTags: once a store has made sure of every listed record's row,
// later stores look only at those, so that an edit of a long index costs little more than writing its text. All of
// it in one transaction: on any failure the file stays as it was, the failure is logged and shown (a file or folder
// that cannot be written or a full disk as a note naming the system's reason), the list and its counter are filled
// again from the file and the result is False. A search history that the window holds and the file does not yet is
// written by the same update. Refreshes the window on success.
bool SaveRecordIndex(WProjectView& window, const QStringList& newIDTags = {});

} // namespace ProjectTasks
