#pragma once

#include <QString>
#include <QStringList>

class Database;
class WProjectView;
struct sqlite3;

// The project search, measured beside its raw cost: the quick search of a project window's search field over every
// record, and the least any search of the same records must do.
namespace SearchRoad {

// Appends words (one or more, separated by blanks) to the text of one record in every (not timed), through the
// program's own styled text, so that a search for any of them hits that share of the records. False when the project
// cannot be changed.
bool MarkRecords(const QString& path, const QStringList& IDTags, const QString& words, int every);

// Words that no earlier call gave, each of letters only, so that every search for one is a new query to a project's
// history.
QStringList NewWords(int count);

// Types query into the window's search field and presses its search button, which runs the whole quick search as a
// user's search runs it: every record read, converted and matched, the hit rows marked and counted, the query added to
// the history, until the event loop is idle (the marked rows drawn). Nanoseconds, or -1 on failure; found receives the
// number of rows marked.
qint64 QuickSearch(WProjectView& window, const QString& query, int& found);

// One select of every record's columns that the search reads, each value copied out, and a scan of the text bytes;
// then the search history written into a ProjectInfo row that holds no record index (historyDb), with its commit.
qint64 RawSelectScanAndWriteHistory(sqlite3* db, sqlite3* historyDb, const QByteArray& history);

// Replaces word by replacement (of the same length) in the stored texts of every record with the program's own
// replacement (`RecordReplacer`). Nanoseconds, or -1 on failure; records receives the number of records rewritten.
qint64 ReplaceInAllRecords(Database& database, const QString& word, const QString& replacement, int& records);

// The floor of the same replacement: one select of every record's key and text with the text bytes scanned, and for
// each text that holds word its bytes with word replaced written back, in one transaction with its commit.
qint64 RawReplaceInAllRecords(sqlite3* db, const QByteArray& word, const QByteArray& replacement, int& records);

} // namespace SearchRoad
