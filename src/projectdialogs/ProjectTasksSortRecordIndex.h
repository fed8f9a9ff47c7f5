#pragma once

class WProjectView;

namespace ProjectTasks {

// Asks for a sort scheme and a confirmation, puts the stored record index of window's project in that order, stores
// it and rebuilds the list from it (no row selected, the project search result cleared). False when the user
// cancelled, or when the index could not be read or stored (reported; the list and its marks then stay as they were).
bool SortRecordIndex(WProjectView& window);

} // namespace ProjectTasks
