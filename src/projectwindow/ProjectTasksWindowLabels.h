#pragma once

#include <QString>

class WProjectView;

// The two labels of a project window that the project store keeps current: the record counter and the information
// line along the bottom of the window.
namespace ProjectTasks {

// Writes the number of records (and, while a project search result is in force, the number it found) into the
// window's record counter. Always True.
bool UpdateRecordCount(WProjectView& window);

// Shows a help text in blue in the window's information line, or, for an empty text, the project's description in
// grey.
void ShowInformation(WProjectView& window, const QString& text);

} // namespace ProjectTasks
