#pragma once

#include <QString>

class WProjectView;

namespace ProjectTasks {

// Stores the window's record index list, in list order, as the record index text of the project file and sets the
// index's update date; then gives every listed record that has no Data row yet the row of a new, empty record. All
// of it in one transaction: on any failure the file stays as it was, the failure is logged and shown, the list keeps
// its rows and the result is False. Refreshes the window on success.
bool SaveRecordIndex(WProjectView& window);

// The stored text (RTF) of a new record: one blank in the default font, size and text colour of the configuration.
QString NewRecordRtf();

} // namespace ProjectTasks
