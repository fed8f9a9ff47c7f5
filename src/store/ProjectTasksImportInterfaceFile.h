#pragma once

#include <QString>

class StyledText;
class WProjectView;

namespace ProjectTasks {

// Adds a record titled title (as AddRecord places it: below the first selected row, else at the end; the selection
// stays) and stores text as its text with the current update date. False, with an error entry, the error window and
// a refreshed window, when the new record's Data row cannot be read or written; the new index entry then stays.
bool ImportInterfaceFile(WProjectView& window, const QString& title, const StyledText& text);

} // namespace ProjectTasks
