#pragma once

class WProjectView;

namespace ProjectTasks {

// One find-next step in the record that the window shows: looks for the window's RecordSearch "SearchString" in the
// editor's text from "LastPosition" on (1-based, 0 for the top), without regard to letter case. A hit is selected,
// scrolled to the top of the editor and given the focus, and the next step begins one character after it; past the
// last hit, and when the text does not occur at all, a notice says so and the next step begins at the top. The find
// button ends enabled with the caption that fits. RecordSearch must hold its four keys. True unless nothing at all
// was found.
bool QuickSearchRecord(WProjectView& window);

} // namespace ProjectTasks
