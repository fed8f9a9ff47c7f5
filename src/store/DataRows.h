#pragma once

#include "platform/StyleRun.h"
#include "store/RecordWorkspace.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class Database;
class SearchedRow;
class Statement;

// The Data rows of a project file, one per record. A statement that fails leaves the engine's reason in the
// database's ErrorCode and ErrorMessage.
namespace DataRows {

// A record whose stored text is larger than this is not shown: laying out tens of megabytes of styled text freezes
// the window for minutes and takes gigabytes. No record the editor makes comes near it (its paste takes plain text).
inline constexpr qint64 MaxShownRecordTextBytes = 8 * 1024 * 1024;

// The style in which a new record's text begins: the default font, size and text colour of the configuration (no
// text, no bold, italic or underline).
StyleRun NewRecordStyle();
// The stored text (RTF) of a new record: one blank in NewRecordStyle.
QString NewRecordRtf();

// What is stored of one record to show it. The container, which may be many megabytes, is not copied out of the
// select's row: BinaryData points into it until End.
struct StoredRecord
{
    QByteArray Text;
    QByteArray BinaryData;
    QString Hyperlinks;
    std::unique_ptr<Statement> Select;

    StoredRecord();
    ~StoredRecord();
    // Lets the row go, with the read it holds on the project file.
    void End();
};

// Reads the text, container and hyperlinks of the record IDTag. False when the row is missing or cannot be read.
bool ReadRecord(Database& database, const QString& IDTag, StoredRecord& record);

// Whether the record IDTag has a row; false too when the table cannot be read.
bool HasRow(Database& database, const QString& IDTag);

// The row number given where a key has no Data row.
constexpr qint64 NoRowid = -1;
// The row number of each key's Data row, by position in keys (a key listed twice gets its row at both), found in one
// pass along the table's key index; NoRowid where the table holds no row under the key. complete, when given, is False
// when the pass could not read every key the table holds (those rows are then NoRowid as well).
std::vector<qint64> RowidsOfKeys(Database& database, const QStringList& keys, bool* complete = nullptr);

enum class UpdateResult
{
    Written,
    // The statement could not be prepared: the table cannot be read as a record's row.
    NotPrepared,
    NotWritten
};

// Writes the record's text, hyperlinks and update date; with attachments also its container and listing. changed
// receives how many rows were written: 0 when the record has no row yet.
UpdateResult UpdateRecord(Database& database, const QString& IDTag, const QString& rtf, const QString& hyperlinks,
                          const RecordWorkspace::PackedAttachments* attachments, const QDateTime& moment, int& changed);

// Adds the row of a record with its text, attachments and hyperlinks; both dates are the moment.
bool InsertRecord(Database& database, const QString& IDTag, const QString& rtf,
                  const RecordWorkspace::PackedAttachments& attachments, const QString& hyperlinks,
                  const QDateTime& moment);

// Writes only the record's text, given as its bytes that are stored as they are, and its update date.
bool UpdateText(Database& database, const QString& IDTag, const QByteArray& rtf, const QDateTime& moment);

// Copies everything stored of one record into the existing row of another in one statement, so that a large
// container is copied inside the engine rather than through memory, and sets its update date. False when either row
// is missing or the write fails.
bool CloneColumns(Database& database, const QString& sourceIDTag, const QString& cloneIDTag, const QDateTime& moment);

// Reads the stored text, attachments listing and hyperlinks of each record of IDTags, in that order, and hands them to
// take with the record's position in the list; take returning false ends the reading early. The text is read where
// the engine holds it and stays valid only during take. All rows are read in one read transaction (outside one, every
// select takes and drops the file's lock and checks the file for changes, which costs more than reading a short
// record); inside a caller's transaction they are read in that one. False when a row is missing or cannot be read:
// failedIDTag then receives its key.
bool ReadOutputColumns(Database& database, const QStringList& IDTags,
                       const std::function<bool(int position, const QByteArray& text, const QString& attachments,
                                                const QString& hyperlinks)>& take,
                       QString* failedIDTag);

enum class PassResult
{
    Completed,
    // take answered false.
    Stopped,
    // The table could not be read, at its start or during the pass.
    Unreadable
};

// Hands every Data row, in the order the table gives them, to take, with one prepared statement for the whole pass;
// take answers false to stop.
PassResult ForEachSearchedRow(Database& database, const std::function<bool(const SearchedRow&)>& take);

// Every key of the Data table, in the order the table gives them; false when the table cannot be read.
bool ReadAllIDTags(Database& database, QStringList& IDTags);

} // namespace DataRows
