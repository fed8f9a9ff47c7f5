#pragma once

class WProjectView;

namespace ProjectTasks {

// Fills the window's record index list from the project's stored record index text, one row per record (indent and
// title; IDTag as row tag; level and colour text as cell tags; the completed mark as the check box of column 1),
// then rewrites the record counter and refreshes the window. With keepSelection the selected row positions are
// selected again. False, with an error entry and the error window, when the record index cannot be read (the list is
// then empty); with quietWhenUnreadable nothing is reported, since the caller reports the failure.
bool GetRecordIndex(WProjectView& window, bool keepSelection, bool quietWhenUnreadable = false);

} // namespace ProjectTasks
