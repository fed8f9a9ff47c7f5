#pragma once

#include <QString>

class WProjectView;
class WSearchAndReplace;

namespace ProjectTasks {

// Replaces search text by replacement in the stored texts of the records that the window's ProjectSearch
// "ReplacementTarget" names ("current": the shown record, "marked": the records of the selected rows, "all": every
// record of the project file), as a keyword or a regular expression with the options of ProjectSearch. Styles are
// kept; a replacement takes the style of its match's first character. The run is written whole or not at all.
//
// True when something was replaced: the notice with the counts has been shown on sheet and the shown record is
// loaded again when it was a target. False when nothing matched or the pattern was rejected (the sheet's red status
// line), and when the project file could not be read or written (logged and shown; nothing is changed).
bool SearchReplaceRecords(WProjectView& window, WSearchAndReplace& sheet, const QString& searchText,
                          const QString& replacement);

// The message of the notice: "7 positions replaced in 3 records.", "1 position replaced in one record.".
QString ReplacementSummary(int positions, int records);

} // namespace ProjectTasks
