#pragma once

class WProjectView;

namespace ProjectTasks {

// Ends the result of the last project search in the window: empties the search field, disables its clear button,
// drops the found count from the record counter and the found rows' highlight. Always True.
bool ClearSearchResults(WProjectView& window);

} // namespace ProjectTasks
