/*
 * Creates, checks and opens a project's encrypted database, and changes its ProjectInfo row and
 * its Data rows. Create builds a whole database under a temporary name before it takes its place;
 * Open connects and takes the file out of WAL mode, and the other database functions then work on
 * the connection the caller passes in. The record index in ProjectInfo and the Data rows describe
 * the same records, so StoreNewRecords and DeleteRecords change both in one transaction.
 * StoreRecordIndex, AddMissingDataRows and CopyRecordContent start none of their own, so a caller
 * that needs several steps to hold together must provide it.
 */
#include "store/ProjectFile.h"

#include "core/MyIdentity.h"
#include "core/MyLog.h"
#include "platform/AtomicFileWriter.h"
#include "platform/CipherSettings.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"
#include "store/DataRows.h"
#include "store/ProjectFormat.h"
#include "store/RecordIndexText.h"
#include "store/SayProjectFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <sqlcipher/sqlite3.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace ProjectFile {
namespace {
// The result is false whatever the reason, so that a caller can hand over the reason and leave in
// one return statement.
bool Fail(const QString& reason, QString* error)
{
    if (error != nullptr) {
        *error = reason;
    }
    return false;
}

// Schema and first row share one transaction, and the commit comes last, so a statement that fails
// leaves nothing committed. The reason stays in the database for Create to read.
bool WriteContent(Database& database, const QString& fileName, const QDateTime& moment)
{
    Transaction transaction(database);
    if (!transaction.IsActive()) {
        return false;
    }
    for (const QString& statement : SchemaStatements()) {
        if (!database.Execute(statement)) {
            return false;
        }
    }
    // Password is left out of the column list and so starts as NULL. The later updates of
    // ProjectInfo have no WHERE clause, so this must stay the table's one row.
    Statement insert(database, QStringLiteral("INSERT INTO ProjectInfo (ProjectDescription, PasswordFlag, RecordIndex, "
                                              "SearchHistory, AdditionDate, UpdateDate) VALUES (?, ?, ?, ?, ?, ?)"));
    const QString date = ProjectFormat::SqlDateTime(moment);
    // Parameter positions count from 0 here, and one failed bind ends the chain, so Run never
    // executes a half-bound insert.
    const bool bound = insert.BindText(0, DefaultDescription(fileName, moment)) &&
                       insert.BindText(1, ProjectFormat::BooleanText(false)) && insert.BindText(2, QString()) &&
                       insert.BindText(3, QString()) && insert.BindText(4, date) && insert.BindText(5, date);
    return bound && insert.Run() && transaction.Commit();
}
} // namespace

// The statements run in list order: the index needs the Data table to exist. The primary key on
// IDTag is what refuses a second row for the same record.
QStringList SchemaStatements()
{
    return {QStringLiteral("CREATE TABLE ProjectInfo (ProjectDescription VARCHAR PRIMARY KEY, PasswordFlag VARCHAR, "
                           "Password VARCHAR, RecordIndex VARCHAR, SearchHistory VARCHAR, AdditionDate TIMESTAMP, "
                           "UpdateDate TIMESTAMP)"),
            QStringLiteral("CREATE TABLE Data (IDTag VARCHAR PRIMARY KEY, Text VARCHAR, BinaryData BLOB, Attachments "
                           "VARCHAR, Hyperlinks VARCHAR, AdditionDate TIMESTAMP, UpdateDate TIMESTAMP)"),
            QStringLiteral("CREATE INDEX Index1 ON Data (IDTag)")};
}

// Date and time follow the system's language and the local time zone, so the same moment gives
// different texts on different machines. The result is plain text for display and is not meant to
// be parsed back.
QString DefaultDescription(const QString& fileName, const QDateTime& moment)
{
    const QLocale locale = QLocale::system();
    const QDateTime local = moment.toLocalTime();
    return fileName + QStringLiteral(" | ") + locale.toString(local.date(), QLocale::LongFormat) + QLatin1Char(' ') +
           locale.toString(local.time(), QLocale::ShortFormat) + QLatin1Char('.');
}

// The limit applies to the encoded bytes, not to the characters: where file names are UTF-8, a
// name of 100 euro signs counts as 300.
bool NameFitsEngine(const QString& fileName)
{
    return QFile::encodeName(fileName).size() <= LongestName;
}

bool Create(const QString& path, const QDateTime& moment, QString* error)
{
    QString fileName = QFileInfo(path).fileName();
    // Each failure goes through here, to be logged and handed to the caller alike. fileName is
    // captured by reference, so once it is set to the target's name below, the log names that
    // file.
    const auto failed = [&](const QString& reason) {
        MyLog::WriteEntry(QStringLiteral("Error"),
                          QStringLiteral("GeneralTasks.CreateProjectFile: The project file %1 cannot be created: %2")
                              .arg(fileName, reason),
                          false);
        return Fail(reason, error);
    };
    // A path that ends in a slash has an empty file name, so it is refused together with an
    // existing folder.
    if (fileName.isEmpty() || QFileInfo(path).isDir()) {
        return failed(QStringLiteral("the chosen place is a folder"));
    }
    // Made as every other file the program writes: under a temporary name that the journal records and a lock
    // holds, through a link into the file it names (a link to no file yet stays and gets its file), never over a file
    // the user may not write, and renamed into place only when complete, so a file already there is replaced only by
    // a finished project and stays as it was on any failure. The engine takes the empty file as a new database.
    AtomicFileWriter writer(path, AtomicFileWriter::Access::OwnerOnly);
    if (!writer.Open()) {
        return failed(writer.ErrorString());
    }
    // Taken again from the writer, because path may be a link: the length check and the
    // description must use the name of the file that is really written.
    fileName = QFileInfo(writer.TargetPath()).fileName();
    if (!NameFitsEngine(fileName)) {
        return failed(SayProjectFile::NameTooLongMessage().arg(fileName).arg(LongestName));
    }
    Database database;
    // The content is written only after a successful connect, and either failure leaves its reason
    // in the same ErrorMessage. It is copied before Close, so that it does not depend on what
    // closing leaves behind.
    if (!database.Connect(writer.TemporaryPath(), MyIdentity::DefaultDatabaseKey()) ||
        !WriteContent(database, fileName, moment)) {
        const QString reason = database.ErrorMessage();
        database.Close();
        return failed(reason);
    }
    // Closed before the commit, so that the engine has finished with the temporary file when it is
    // renamed.
    database.Close();
    if (!writer.Commit()) {
        return failed(writer.ErrorString());
    }
    MyLog::WriteEntry(QStringLiteral("Info"),
                      QStringLiteral("New project file ") + fileName + QStringLiteral(" successfully created."), false);
    return true;
}

// Finds files that cannot be a project without needing a key. MayBeProject is no promise: it also
// covers whatever could not be judged here, such as a missing or unreadable file, so that opening
// it can report the real cause.
FileKind CheckFileKind(const QString& path, QString* reason, int openDescriptor)
{
    const auto notAProject = [reason](const QString& why) {
        if (reason != nullptr) {
            *reason = why;
        }
        return FileKind::NotAProject;
    };
    const QFileInfo info(path);
    if (!info.exists()) {
        return FileKind::MayBeProject;
    }
    if (info.isDir()) {
        return notAProject(QStringLiteral("it is a folder"));
    }
    if (!info.isFile()) {
        return notAProject(QStringLiteral("it is not a plain file"));
    }
    if (info.size() == 0) {
        return notAProject(QStringLiteral("it is empty"));
    }
    // The engine writes whole pages only. With pages of 4096 bytes, for example, a file of 10000
    // bytes would hold two pages and 1808 bytes over, and is refused.
    if (info.size() % CipherSettings::PageSize != 0) {
        return notAProject(
            QStringLiteral("its size of %1 bytes is no whole number of database pages").arg(info.size()));
    }
    // An encrypted file starts with random salt; a plain database announces itself.
    static const QByteArray plainHeader("SQLite format 3\0", 16);
    QByteArray header;
#ifdef Q_OS_UNIX
    // The caller's descriptor is used when there is one, because closing a second descriptor of
    // the same file would drop the POSIX locks this process holds on it. pread also leaves the
    // descriptor's file position where it was.
    if (openDescriptor >= 0) {
        header.resize(plainHeader.size());
        const ssize_t read = ::pread(openDescriptor, header.data(), static_cast<size_t>(header.size()), 0);
        // Cut to what was really read; a failed read gives an empty header, which matches nothing
        // below.
        header.resize(read > 0 ? static_cast<qsizetype>(read) : 0);
    }
#endif
    if (openDescriptor < 0) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            header = file.read(plainHeader.size());
        }
    }
    // All 16 bytes must match, the closing zero byte included, which is why the constant is built
    // with an explicit length. A shorter header never matches.
    if (header == plainHeader) {
        return notAProject(QStringLiteral("it is an unencrypted database"));
    }
    return FileKind::MayBeProject;
}

// canonicalFilePath is empty for a file that does not exist, which includes a link to no file. The
// fallback then only tidies the text, "/a/b/../c" to "/a/c", and resolves no links.
QString ResolvedPath(const QString& path)
{
    const QFileInfo file(QDir::fromNativeSeparators(path));
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : canonical;
}

// On any result but Opened the database's ErrorCode and ErrorMessage tell the caller why.
OpenResult Open(Database& database, const QString& path, const QByteArray& key)
{
    if (!database.Connect(path, key)) {
        // Only the engine's "not a database" means the key does not fit; everything else is reported as what it is.
        return database.ErrorCode() == SQLITE_NOTADB ? OpenResult::WrongKey : OpenResult::Failed;
    }
    if (!UseProgramJournalMode(database)) {
        // Code and message are saved before Close and set again after it, so that the caller sees
        // the journal failure and not the state after closing.
        const int code = database.ErrorCode();
        const QString message = database.ErrorMessage();
        database.Close();
        database.SetError(code, QStringLiteral("setting the journal mode: ") + message);
        return OpenResult::Failed;
    }
    return OpenResult::Opened;
}

bool UseProgramJournalMode(Database& database)
{
    // The program's mode is the engine's default: the file alone holds every committed record. In WAL mode committed
    // records may stand only in the -wal file beside it, which a copy of the file misses and which, left behind by a
    // change of key, the reopened connection would read under the old key. Leaving WAL checkpoints it first.
    const auto mode = [&database]() {
        // Each call prepares its own statement, which ends with the call, so this select is no
        // longer open when the mode is changed below. An empty text means that the mode could not
        // be read.
        Statement select(database, QStringLiteral("PRAGMA main.journal_mode"));
        return select.IsValid() && select.Step() == Statement::StepResult::Row ? select.ColumnText(0).toLower()
                                                                               : QString();
    };
    const QString found = mode();
    if (found.isEmpty()) {
        return false;
    }
    // Any mode other than WAL is accepted as it stands; only WAL is changed.
    if (found != QLatin1String("wal")) {
        return true;
    }
    if (!database.Execute(QStringLiteral("PRAGMA main.journal_mode = DELETE"))) {
        return false;
    }
    if (mode() != QLatin1String("delete")) {
        database.SetError(SQLITE_BUSY, QStringLiteral("the project stays in WAL journal mode"));
        return false;
    }
    return true;
}

// False stands for a failed read and for an empty table alike; an ErrorCode of 0 tells the second
// case, as DeleteRecords uses it. info is changed only when a row was read.
bool ReadProjectInfo(Database& database, ProjectInfo& info)
{
    Statement select(database, QStringLiteral("SELECT ProjectDescription, PasswordFlag, RecordIndex, SearchHistory, "
                                              "AdditionDate, UpdateDate FROM ProjectInfo"));
    if (!select.IsValid() || select.Step() != Statement::StepResult::Row) {
        return false;
    }
    info.ProjectDescription = select.ColumnText(0);
    info.PasswordFlag = ProjectFormat::IsTrueText(select.ColumnText(1));
    info.RecordIndex = select.ColumnText(2);
    info.SearchHistory = select.ColumnText(3);
    info.AdditionDate = select.ColumnText(4);
    info.UpdateDate = select.ColumnText(5);
    return true;
}

bool StoreRecordIndex(Database& database, const QString& recordIndex, const QDateTime& moment)
{
    // The conversion to QByteArray selects the other overload; passing the QString on would make
    // this function call itself without end.
    return StoreRecordIndex(database, recordIndex.toUtf8(), moment);
}

// Without searchHistory the stored history stays untouched; an empty text given as searchHistory
// does replace it.
bool StoreRecordIndex(Database& database, const QByteArray& recordIndexUtf8, const QDateTime& moment,
                      const std::optional<QString>& searchHistory)
{
    Statement update(database, searchHistory
                                   ? QStringLiteral("UPDATE ProjectInfo SET RecordIndex = ?, UpdateDate = ?, "
                                                    "SearchHistory = ?")
                                   : QStringLiteral("UPDATE ProjectInfo SET RecordIndex = ?, UpdateDate = ?"));
    // The third parameter exists only in the statement with SearchHistory, so it is bound under
    // the same condition that chose the statement.
    if (!update.BindUtf8Text(0, RecordIndexText::StoredUtf8(recordIndexUtf8)) || !update.BindText(1, ProjectFormat::SqlDateTime(moment)) ||
        (searchHistory && !update.BindText(2, *searchHistory)) || !update.Run()) {
        return false;
    }
    // An update that matches no row still succeeds in the engine. The count belongs to the latest
    // change on this connection, so it must be read before any other statement writes.
    if (sqlite3_changes(database.Handle()) == 0) {
        database.SetError(SQLITE_NOTFOUND, QStringLiteral("the project has no ProjectInfo row"));
        return false;
    }
    return true;
}

// Gives each key without a Data row a new one, and leaves existing rows as they are. Rows inserted
// before a failure are not taken back here; that is up to the caller's transaction, which
// InsertMissingDataRows supplies for callers without one.
bool AddMissingDataRows(Database& database, const QStringList& IDTags, const QString& newRecordRtf,
                        const QDateTime& moment)
{
    // Up to this many keys are looked up one by one, each a search of the key index. More are found in one pass along
    // the key index: one lookup per record of a large index would make every store of it many times slower than
    // storing the index text itself.
    constexpr qsizetype MaxLookedUpKeys = 64;
    if (IDTags.isEmpty()) {
        return true;
    }
    std::vector<bool> hasRow(IDTags.size(), false);
    // 64 keys are still looked up one by one; 65 take the single pass.
    if (IDTags.size() > MaxLookedUpKeys) {
        bool complete = false;
        const std::vector<qint64> rowids = DataRows::RowidsOfKeys(database, IDTags, &complete);
        // After an incomplete pass NoRowid may also mean "not read", and inserting such a key
        // could collide with its existing row.
        if (!complete) {
            return false;
        }
        for (qsizetype position = 0; position < IDTags.size(); ++position) {
            hasRow[position] = rowids[position] != DataRows::NoRowid;
        }
    } else {
        Statement lookup(database, QStringLiteral("SELECT 1 FROM Data WHERE IDTag = ?"));
        for (qsizetype position = 0; position < IDTags.size(); ++position) {
            // A statement that has been stepped must be reset before it accepts new values, so
            // Reset comes first in each round.
            if (!lookup.Reset() || !lookup.BindText(0, IDTags.at(position))) {
                return false;
            }
            const Statement::StepResult step = lookup.Step();
            // An error must not pass for a missing row, or the key would be inserted on a guess.
            if (step == Statement::StepResult::Error) {
                return false;
            }
            hasRow[position] = step == Statement::StepResult::Row;
        }
    }
    const QString date = ProjectFormat::SqlDateTime(moment);
    Statement insert(database, QStringLiteral("INSERT INTO Data (IDTag, Text, BinaryData, Hyperlinks, AdditionDate, "
                                              "UpdateDate) VALUES (?, ?, ?, ?, ?, ?)"));
    // hasRow tells only what the table held before this loop. For the keys A, B, B with a row for
    // A, it is true, false, false; the first B is inserted and noted here, and the second is
    // skipped.
    QSet<QString> inserted;
    for (qsizetype position = 0; position < IDTags.size(); ++position) {
        const QString& IDTag = IDTags.at(position);
        // A key listed twice gets one row.
        if (hasRow[position] || inserted.contains(IDTag)) {
            continue;
        }
        const bool done = insert.Reset() && insert.BindText(0, IDTag) && insert.BindText(1, newRecordRtf) &&
                          insert.BindBlob(2, ProjectFormat::NoAttachments()) && insert.BindText(3, QString()) &&
                          insert.BindText(4, date) && insert.BindText(5, date) && insert.Run();
        if (!done) {
            return false;
        }
        inserted.insert(IDTag);
    }
    return true;
}

bool InsertMissingDataRows(Database& database, const QStringList& IDTags, const QString& newRecordRtf,
                           const QDateTime& moment)
{
    Transaction transaction(database);
    return transaction.IsActive() && AddMissingDataRows(database, IDTags, newRecordRtf, moment) && transaction.Commit();
}

// Stores the index and the rows of its new records together, so that the index never names a
// record whose row failed to be written. The keys must be new: one that already has a row, or is
// listed twice, breaks the primary key and the call fails without committing.
bool StoreNewRecords(Database& database, const QByteArray& recordIndexUtf8, const QStringList& IDTags,
                     const QList<QByteArray>& texts, const QDateTime& moment)
{
    // Both lists are read by the same position, so each key needs its text.
    Q_ASSERT(IDTags.size() == texts.size());
    Transaction transaction(database);
    if (!transaction.IsActive() || !StoreRecordIndex(database, recordIndexUtf8, moment)) {
        return false;
    }
    const QString date = ProjectFormat::SqlDateTime(moment);
    Statement insert(database, QStringLiteral("INSERT INTO Data (IDTag, Text, BinaryData, Hyperlinks, AdditionDate, "
                                              "UpdateDate) VALUES (?, ?, ?, ?, ?, ?)"));
    for (qsizetype i = 0; i < IDTags.size(); ++i) {
        // The RTF is ASCII; it is kept in the text column as every record text is.
        const bool inserted = insert.Reset() && insert.BindText(0, IDTags.at(i)) &&
                              insert.BindUtf8Text(1, texts.at(i)) &&
                              insert.BindBlob(2, ProjectFormat::NoAttachments()) && insert.BindText(3, QString()) &&
                              insert.BindText(4, date) && insert.BindText(5, date) && insert.Run();
        if (!inserted) {
            return false;
        }
    }
    return transaction.Commit();
}

// Overwrites the target's existing row and never adds one. The caller decides on the transaction.
bool CopyRecordContent(Database& database, const QString& sourceIDTag, const QString& targetIDTag,
                       const QDateTime& moment)
{
    // One statement, so that a large container is copied inside the engine rather than through memory.
    Statement copy(database, QStringLiteral("UPDATE Data SET (Text, BinaryData, Hyperlinks) = (SELECT Text, "
                                            "BinaryData, Hyperlinks FROM Data WHERE IDTag = ?), UpdateDate = ? "
                                            "WHERE IDTag = ? AND EXISTS (SELECT 1 FROM Data WHERE IDTag = ?)"));
    // The source key is bound twice: once for the values and once for the EXISTS test. Without
    // that test a missing source would make the subselect empty and set the target's columns to
    // NULL.
    if (!copy.BindText(0, sourceIDTag) || !copy.BindText(1, ProjectFormat::SqlDateTime(moment)) ||
        !copy.BindText(2, targetIDTag) || !copy.BindText(3, sourceIDTag) || !copy.Run()) {
        return false;
    }
    // No row changed means that the source or the target is missing; the statement itself cannot
    // tell which.
    if (sqlite3_changes(database.Handle()) == 0) {
        database.SetError(SQLITE_NOTFOUND, QStringLiteral("the record to copy from or to has no Data row"));
        return false;
    }
    return true;
}

bool DeleteRecords(Database& database, const QStringList& IDTags, const QDateTime& moment)
{
    // Returns before the transaction, so an empty list does not touch the project's update date
    // either.
    if (IDTags.isEmpty()) {
        return true;
    }
    Transaction transaction(database);
    if (!transaction.IsActive()) {
        return false;
    }
    ProjectInfo info;
    // Read inside the transaction, so that the index that is shortened and written back is the one
    // these deletes belong to.
    if (!ReadProjectInfo(database, info)) {
        // Without an engine error the table simply had no row, so a reason is set for the caller
        // to show.
        if (database.ErrorCode() == 0) {
            database.SetError(SQLITE_NOTFOUND, QStringLiteral("the project has no ProjectInfo row"));
        }
        return false;
    }
    const QSet<QString> removed(IDTags.cbegin(), IDTags.cend());
    if (!StoreRecordIndex(database, RecordIndexText::RemoveEntries(info.RecordIndex, removed), moment)) {
        return false;
    }
    Statement remove(database, QStringLiteral("DELETE FROM Data WHERE IDTag = ?"));
    for (const QString& IDTag : IDTags) {
        // A key without a row deletes nothing and still succeeds, so a key listed twice, or one
        // that stands only in the index, does not stop the rest.
        if (!remove.Reset() || !remove.BindText(0, IDTag) || !remove.Run()) {
            return false;
        }
    }
    return transaction.Commit();
}
} // namespace ProjectFile
