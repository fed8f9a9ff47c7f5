#pragma once

#include <QString>
#include <QStringList>

class WProjectView;
struct sqlite3;

// The project search, measured beside its raw cost: the quick search of a project window's search field over every
// record, and the least any search of the same records must do.
namespace SearchRoad {

// Appends word to the text of every tenth record (not timed), through the program's own styled text, so that a
// search for it hits one record in ten. False when the project cannot be changed.
bool MarkEveryTenthRecord(const QString& path, const QStringList& IDTags, const QString& word);

// Types word into the window's search field and presses its search button, which runs the whole quick search:
// every record read, converted and matched, the hit rows marked, counted and the history written. Nanoseconds, or
// -1 on failure; found receives the number of rows marked.
qint64 QuickSearch(WProjectView& window, const QString& word, int& found);

// One select of every record's columns that the search reads, each value copied out, and a scan of the text bytes.
qint64 RawSelectAndScan(sqlite3* db);

} // namespace SearchRoad
