#pragma once

#include <QString>

class WProjectView;

// The hyperlinks of the record that a project window shows. While a record is shown its hyperlinks live only as the
// rows of the window's hyperlink list (row tag: the stored entry); these operations change that list and mark the
// record modified, and the next save of the record writes the list into the project file.
namespace ProjectTasks {

// Asks for a new link in the add hyperlink sheet, preset with url (empty for none), and appends it with a new
// identifier. False when the sheet was cancelled or answered other than link and description.
bool AddHyperlink(WProjectView& window, const QString& url);

// Lets the user change the selected link in the edit hyperlink sheet and writes the answer into the row whose
// identifier it names. False without a selected row, after Cancel, or for an answer other than three fields.
bool EditHyperlink(WProjectView& window);

// Asks before removing the selected link. Always True.
bool DeleteHyperlink(WProjectView& window);

// Hands the URL of the row (-1: the selected row) to the system. False when there is no such row, or, after a note
// that says why, when the link is not an http, https or mailto address that can be opened safely or no program
// took it.
bool OpenHyperlink(WProjectView& window, int row = -1);

} // namespace ProjectTasks
