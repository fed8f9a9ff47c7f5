#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// A project file: an encrypted database with one ProjectInfo row (description, encryption mode, record index, search
// history, dates) and one Data row per record.
namespace ProjectFile {
// The three statements that lay out a new file, in their order.
QStringList SchemaStatements();

// The ProjectInfo row as readers use it. The Password column is never read: it never holds the password.
struct ProjectInfo
{
    QString ProjectDescription;
    bool PasswordFlag = false;
    QString RecordIndex;
    QString SearchHistory;
    QString AdditionDate;
    QString UpdateDate;
};

// The description of a new project: the file name, " | ", the moment's date in the system's long form, a blank, its
// time in the system's short form, and ".".
QString DefaultDescription(const QString& fileName, const QDateTime& moment);

// The longest name a project file may have, in bytes: the engine keeps its journal beside the file under the name with
// "-journal" added, and the file system takes names of at most 255 bytes. A longer name would open, but no change could
// be saved.
inline constexpr qsizetype LongestName = 255 - 8;
// True when a project file named fileName leaves room for the engine's journal beside it.
bool NameFitsEngine(const QString& fileName);

// Creates a new, empty project at path in standard encryption mode (the default database key): the schema and the
// ProjectInfo row whose dates and description are made from moment. The file is built under a temporary name in the
// same folder and moved into place only when it is complete, so a file already at path is replaced only by a
// finished project and stays as it was on any failure. A name too long for the engine's journal and a file the user
// may not write are refused. Writes the log entry for the new file, or for the failure
// (without the error window; error receives the reason for the caller to show).
bool Create(const QString& path, const QDateTime& moment, QString* error = nullptr);

enum class OpenResult
{
    Opened,
    // The file is there and readable, but the key does not decrypt it (or it is no database at all).
    WrongKey,
    // Missing, unreadable, locked or otherwise failing: the database's ErrorCode and ErrorMessage say what.
    Failed
};

enum class FileKind
{
    // Nothing speaks against it; only opening it with a key can tell.
    MayBeProject,
    // A folder, a FIFO or device, an empty file, a file that is no whole number of pages, or a plain unencrypted
    // database: no key opens it, so no password is asked for.
    NotAProject
};

// Judges the file at path without opening it as a database; reason receives why it is no project. A file that is
// missing or cannot be read may be a project: opening it reports what is wrong. openDescriptor, when given, is an
// open descriptor of the file that is read instead of opening it again: closing a second descriptor of a file would
// drop the locks that a connection to it holds.
FileKind CheckFileKind(const QString& path, QString* reason = nullptr, int openDescriptor = -1);

// The path under which the program keeps a project that the user named by path: symbolic links, "." and ".." resolved
// when the file exists, else the cleaned absolute path. The project is opened, locked, backed up and re-keyed there,
// so that a link stays a link and the file it names is the one that changes.
QString ResolvedPath(const QString& path);

// Connects database to the project at path with key. A project found in another journal mode (WAL, set by another
// tool) is checkpointed and switched to the program's own, so that a copy of the file or a change of its key sees every
// committed record; a project that cannot be switched counts as Failed, with the engine's reason.
OpenResult Open(Database& database, const QString& path, const QByteArray& key);

// Switches the connection's main file to the program's journal mode when it is in another one; false, with the
// engine's reason in the database's error, when that fails.
bool UseProgramJournalMode(Database& database);

// Reads the ProjectInfo row (the first, should there be more). False when the table cannot be read or is empty.
bool ReadProjectInfo(Database& database, ProjectInfo& info);

// Writes the whole record index text and the update date into the ProjectInfo row. False when there is no such row
// or the write fails.
bool StoreRecordIndex(Database& database, const QString& recordIndex, const QDateTime& moment);
// The same with the text given as its UTF-8 bytes, stored as RecordIndexText::StoredUtf8 makes them; searchHistory,
// when given, is written into the row by the same update (the row is rewritten whole whichever of its columns changes).
bool StoreRecordIndex(Database& database, const QByteArray& recordIndexUtf8, const QDateTime& moment,
                      const std::optional<QString>& searchHistory = std::nullopt);

// Gives every listed IDTag that has no Data row yet the row of a new record: newRecordRtf as its text, "None" as its
// container, no hyperlinks, the listing not set, both dates the moment. Existing rows stay as they are. All rows or
// none are added.
bool InsertMissingDataRows(Database& database, const QStringList& IDTags, const QString& newRecordRtf,
                           const QDateTime& moment);
// The same inside the caller's transaction, which the caller rolls back on a False result.
bool AddMissingDataRows(Database& database, const QStringList& IDTags, const QString& newRecordRtf,
                        const QDateTime& moment);

// Stores the record index text together with one new Data row per key of IDTags, holding the matching RTF of texts
// (no attachments, no hyperlinks, both dates the moment), in one transaction: all of it or, on a False result,
// nothing. Many records added at once cost one transaction rather than one each.
bool StoreNewRecords(Database& database, const QByteArray& recordIndexUtf8, const QStringList& IDTags,
                     const QList<QByteArray>& texts, const QDateTime& moment);

// Copies the stored text, container and hyperlinks of one record into another record's existing row and sets its
// update date; the listing and the addition date stay. False when either row is missing or the write fails.
bool CopyRecordContent(Database& database, const QString& sourceIDTag, const QString& targetIDTag,
                       const QDateTime& moment);

// In one transaction: takes the records' entries out of the stored record index (exact IDTags only), sets the
// index's update date and deletes their Data rows. On any failure nothing is changed.
bool DeleteRecords(Database& database, const QStringList& IDTags, const QDateTime& moment);
} // namespace ProjectFile
