#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

class Database;
struct RecordIndexEntry;

// The one ProjectInfo row of a project file, read and written a few columns at a time. Reads take the first row,
// should there be more. A statement that fails leaves the engine's reason in the database's ErrorCode and
// ErrorMessage; a missing row leaves no reason.
namespace ProjectInfoRow {

// Whether the row can be read at all.
bool IsReadable(Database& database);

// The project's description; a NULL one is empty.
bool ReadDescription(Database& database, QString& description);

// The record index text; a NULL one is empty.
bool ReadRecordIndex(Database& database, QString& recordIndex);
// Hands each entry of the record index text to onEntry as RecordIndexText::ReadEntries reads it, without holding the
// text as a whole string: a long index is read from where the engine holds its bytes.
bool ReadRecordIndexEntries(Database& database, const std::function<void(RecordIndexEntry&&)>& onEntry);

// The search history: the queries, oldest first, separated by tabs.
bool ReadSearchHistory(Database& database, QString& history);
// Writes the search history and the update date.
bool WriteSearchHistory(Database& database, const QString& history, const QDateTime& moment);

// Writes the description, the encryption flag and the update date into the row of the file under schema (the
// project itself, "main", or an attached copy), and empties the Password column, which never holds the password.
// False when the write fails or there is no row.
bool WriteInformation(Database& database, const QString& schema, const QString& description, bool encryptionFlag,
                      const QDateTime& moment);

} // namespace ProjectInfoRow
