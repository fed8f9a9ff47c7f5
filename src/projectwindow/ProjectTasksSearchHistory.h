#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class WProjectView;

// The project's search history as its window keeps it. The history shares its ProjectInfo row with the record index,
// so reading it walks the whole stored index and writing it rewrites the row whole: the window reads it once, keeps the
// queries that searches add, and writes them with the next store of the record index (ProjectTasks::SaveRecordIndex)
// or when it closes, whichever comes first.
namespace ProjectTasks {

// The history's entries, oldest first, read from the project file the first time and kept beside the window after
// that; empty entries written by other means are kept. False when the file cannot be read (logged and shown).
bool SearchHistoryEntries(WProjectView& window, QStringList& entries);

// Makes entries the window's history, to be written with the next store of the row.
void KeepSearchHistory(WProjectView& window, QStringList entries);

// The history text that the next store of the row must write, when the window holds queries the file does not.
std::optional<QString> UnsavedSearchHistory(const WProjectView& window);

// Says that the file now holds the window's history.
void SearchHistorySaved(WProjectView& window);

// Writes the history when the file does not hold it yet; True when nothing was left to write. A failure is logged.
bool SaveSearchHistory(WProjectView& window);

} // namespace ProjectTasks
