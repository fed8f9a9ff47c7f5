#pragma once

#include "store/RecordIndexText.h"

#include <QList>
#include <QString>
#include <QStringList>

class WProjectView;

// Adding, cloning and deleting records in a window's record index list and project file.
namespace ProjectTasks {

// Adds a record below the first selected row at that row's level, or with no row selected after the last row at its
// level (level 0 in an empty list); an empty title becomes "New record". The selection stays. Stores the index,
// which gives the record its Data row. Returns the new IDTag; the empty text when the index could not be stored (the
// list then shows what the file holds).
QString AddRecord(WProjectView& window, const QString& title);

// Puts a row for a new record of each title into the window's list, each where AddRecord puts it (so that below a
// selected row the later titles come first), in one insertion and without storing anything. Returns the rows'
// entries in the order of the titles.
QList<RecordIndexEntry> InsertNewRecordRows(WProjectView& window, const QStringList& titles);

// Inserts a copy of the first selected record directly below it: same level and colour, not completed, its title
// followed by " [copy]", and the stored text, attachments (container and listing) and hyperlinks of its source.
// Always True.
bool CloneRecord(WProjectView& window);

// Asks, then deletes the selected records from the project file (their index entries and Data rows, in one
// transaction) and from the list. Deleting the shown record drops its unsaved changes; deleting other records keeps
// them. A failed deletion changes neither the file nor the list. Always True, also when the user cancels.
bool DeleteRecords(WProjectView& window);

} // namespace ProjectTasks
