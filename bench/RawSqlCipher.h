#pragma once

#include <QByteArray>
#include <QList>

struct sqlite3;

// The unavoidable cost of the bytes: the same opening, reads and writes as the program's, made with nothing but the
// SQLCipher C API (no Qt strings, no wrappers), each returning its own duration in nanoseconds, or -1 on failure.
namespace RawSqlCipher {

// Opens the file, sets the key, selects the stored record index and copies its bytes out. The connection is closed
// after the clock stops, as the program keeps its own open.
qint64 OpenAndReadIndex(const QByteArray& path, const QByteArray& key, qint64* indexBytes = nullptr);

// A connection for the record rows; nullptr on failure. Close it with Close.
sqlite3* Open(const QByteArray& path, const QByteArray& key);
void Close(sqlite3* db);

// Saves a record's text (its text, hyperlinks and update date) and loads another record's row (text, container,
// listing, hyperlinks), each value copied out; the loaded text also into loadedText when given.
qint64 SaveTextAndLoadNext(sqlite3* db, const QByteArray& savedIDTag, const QByteArray& text,
                           const QByteArray& loadedIDTag, QByteArray* loadedText = nullptr);

// Writes a record's container and listing, then reads them back into memory.
qint64 WriteAndReadContainer(sqlite3* db, const QByteArray& IDTag, const QByteArray& container,
                             const QByteArray& listing);

// Reads the text, listing and hyperlinks of every record row with one select, each value copied out and written as it
// is read, until outputBytes bytes are in a new file at outputPath (filled up when the rows are fewer bytes); the file
// is written under another name, synced and renamed into place, as an export writes its file.
qint64 ReadAllRowsAndWrite(sqlite3* db, const QByteArray& outputPath, qint64 outputBytes);
// Stores a whole record index text and the update date in the one ProjectInfo row, in a transaction of its own with
// its commit: the floor of any edit of the record index.
qint64 StoreIndexText(sqlite3* db, const QByteArray& text);

// A new database at path (replacing a file there) holding nothing but a ProjectInfo row of the project's layout with no
// record index, keyed and written before it returns: where a floor writes a search history at what the history's own
// bytes cost. nullptr on failure; close it with Close.
sqlite3* CreateHistoryOnlyRow(const QByteArray& path, const QByteArray& key);
// Writes the search history and the update date into the ProjectInfo row with its commit.
qint64 WriteSearchHistory(sqlite3* db, const QByteArray& history);

// Reads each file whole and inserts it as a new record's row (text, no attachments, no hyperlinks, both dates), all in
// one transaction that also stores indexText as the record index, with its commit: the floor of a folder import.
qint64 ReadFilesAndInsertRows(sqlite3* db, const QList<QByteArray>& filePaths, const QByteArray& indexText);

// The stored record index text; empty on failure.
QByteArray ReadIndexText(sqlite3* db);

// Reads every byte of the texts once, doing the least a reader of RTF must do per byte (tell control characters
// from text). The floor for any conversion of the same data; returns a value derived from the bytes so that the
// scan cannot be left out.
quint64 ScanBytes(const char* data, qsizetype size);

} // namespace RawSqlCipher
