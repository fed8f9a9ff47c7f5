/*
 * Times bare database and file work, returning nanoseconds or -1 when a step fails.
 * OpenAndReadIndex makes its own connection, while the other database functions take one from Open
 * or CreateHistoryOnlyRow that the caller later gives to Close. Single updates go through Write,
 * and column values are copied out by CopyColumn so that their bytes are really fetched. Setting a
 * key reads nothing yet: it is derived at the first access to the database, so a caller that wants
 * this cost off the clock reads once beforehand, for instance with ReadIndexText.
 */
#include "RawSqlCipher.h"

#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace RawSqlCipher {
namespace {

// The length comes from SQLite and not from a terminator, so zero bytes inside a container
// survive. SQLite gives a null pointer for NULL and for a zero-length blob, and both become an
// empty string.
std::string CopyColumn(sqlite3_stmt* statement, int column)
{
    const void* bytes = sqlite3_column_blob(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    return bytes != nullptr ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string();
}

// Runs one statement that returns no rows, with text values bound in order (the last may be a blob).
bool Write(sqlite3* db, const char* sql, std::initializer_list<const QByteArray*> texts, const QByteArray* blob)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        return false;
    }
    // SQLite numbers parameters from 1. A blob takes the first place, so the SQL text must name
    // its column before those of the texts.
    int index = 1;
    if (blob != nullptr) {
        // SQLITE_STATIC makes SQLite use the caller's bytes without copying them, so they must
        // stay unchanged until the statement is finalized below.
        sqlite3_bind_blob64(statement, index++, blob->constData(), static_cast<sqlite3_uint64>(blob->size()),
                            SQLITE_STATIC);
    }
    for (const QByteArray* text : texts) {
        sqlite3_bind_text64(statement, index++, text->constData(), static_cast<sqlite3_uint64>(text->size()),
                            SQLITE_STATIC, SQLITE_UTF8);
    }
    // An UPDATE that matches no row also ends in SQLITE_DONE, so true means that the statement
    // ran, not that a row changed.
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return done;
}

} // namespace

sqlite3* Open(const QByteArray& path, const QByteArray& key)
{
    sqlite3* db = nullptr;
    // The key has to be set before the first statement touches the file. A wrong key is not
    // noticed here but at the first read, when preparing or stepping a statement fails.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_key_v2(db, "main", key.constData(), static_cast<int>(key.size())) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must be closed all the
        // same; a null handle is ignored.
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

void Close(sqlite3* db)
{
    // Null is accepted and does nothing, so callers can close on their failure paths without
    // testing first.
    sqlite3_close_v2(db);
}

qint64 OpenAndReadIndex(const QByteArray& path, const QByteArray& key, qint64* indexBytes)
{
    QElapsedTimer clock;
    clock.start();
    sqlite3* db = Open(path, key);
    if (db == nullptr) {
        return -1;
    }
    sqlite3_stmt* statement = nullptr;
    std::string index;
    bool read = false;
    // This is the connection's first access to the database, so the key derivation falls inside
    // the measured time.
    if (sqlite3_prepare_v2(db, "SELECT RecordIndex FROM ProjectInfo", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        index = CopyColumn(statement, 0);
        read = true;
    }
    sqlite3_finalize(statement);
    const qint64 elapsed = clock.nsecsElapsed();
    Close(db);
    if (indexBytes != nullptr) {
        *indexBytes = static_cast<qint64>(index.size());
    }
    // Success depends on a row having arrived, not on its length: an empty index still returns a
    // time.
    return read ? elapsed : -1;
}

qint64 SaveTextAndLoadNext(sqlite3* db, const QByteArray& savedIDTag, const QByteArray& text,
                           const QByteArray& loadedIDTag, QByteArray* loadedText)
{
    static const QByteArray hyperlinks;
    static const QByteArray date("2026-01-05 09:30:00");
    QElapsedTimer clock;
    clock.start();
    // With no transaction open on db, the UPDATE commits by itself, so the cost of the commit is
    // part of the time.
    if (!Write(db, "UPDATE Data SET Text = ?, Hyperlinks = ?, UpdateDate = ? WHERE IDTag = ?",
               {&text, &hyperlinks, &date, &savedIDTag}, nullptr)) {
        return -1;
    }
    sqlite3_stmt* statement = nullptr;
    bool read = false;
    if (sqlite3_prepare_v2(db, "SELECT Text, BinaryData, Attachments, Hyperlinks FROM Data WHERE IDTag = ?", -1,
                           &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_text64(statement, 1, loadedIDTag.constData(), static_cast<sqlite3_uint64>(loadedIDTag.size()),
                            SQLITE_STATIC, SQLITE_UTF8);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            // Joining the four values forces each of them to be copied. A row whose four values
            // are all empty is taken as a failed load.
            const std::string loaded = CopyColumn(statement, 0) + CopyColumn(statement, 1) + CopyColumn(statement, 2) +
                                       CopyColumn(statement, 3);
            read = !loaded.empty();
            if (loadedText != nullptr) {
                *loadedText = QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, 0)),
                                         sqlite3_column_bytes(statement, 0));
            }
        }
    }
    sqlite3_finalize(statement);
    return read ? clock.nsecsElapsed() : -1;
}

qint64 WriteAndReadContainer(sqlite3* db, const QByteArray& IDTag, const QByteArray& container,
                             const QByteArray& listing)
{
    QElapsedTimer clock;
    clock.start();
    // The container is bound first and then the listing and the IDTag, which matches the order of
    // the three question marks.
    if (!Write(db, "UPDATE Data SET BinaryData = ?, Attachments = ? WHERE IDTag = ?", {&listing, &IDTag}, &container)) {
        return -1;
    }
    sqlite3_stmt* statement = nullptr;
    bool read = false;
    if (sqlite3_prepare_v2(db, "SELECT BinaryData, Attachments FROM Data WHERE IDTag = ?", -1, &statement, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text64(statement, 1, IDTag.constData(), static_cast<sqlite3_uint64>(IDTag.size()), SQLITE_STATIC,
                            SQLITE_UTF8);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const std::string blob = CopyColumn(statement, 0);
            const std::string loadedListing = CopyColumn(statement, 1);
            // Lengths are compared, not contents. If no row has this IDTag, the UPDATE changes
            // nothing, the SELECT gives no row, and the result is -1.
            read = blob.size() == static_cast<size_t>(container.size());
        }
    }
    sqlite3_finalize(statement);
    return read ? clock.nsecsElapsed() : -1;
}

qint64 ReadAllRowsAndWrite(sqlite3* db, const QByteArray& outputPath, qint64 outputBytes)
{
    QElapsedTimer clock;
    clock.start();
    // As durable as the program's export: written under another name, synced, renamed over the target, the folder
    // synced. The rows' bytes go out as they are read, so that no more than a row is held.
    const QByteArray temporaryPath = outputPath + ".unfinished";
    FILE* file = std::fopen(temporaryPath.constData(), "wb");
    sqlite3_stmt* statement = nullptr;
    // The file is tested first, so no statement is prepared when it could not be opened, and the
    // branch below has at most the file to close.
    if (file == nullptr || sqlite3_prepare_v2(db, "SELECT Text, Attachments, Hyperlinks FROM Data", -1, &statement,
                                              nullptr) != SQLITE_OK) {
        if (file != nullptr) {
            std::fclose(file);
        }
        return -1;
    }
    qint64 written = 0;
    bool writing = true;
    int rc = SQLITE_ROW;
    // The test of writing comes first, so that no further row is fetched once a write has failed.
    while (writing && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int column = 0; column < 3 && writing; ++column) {
            const std::string value = CopyColumn(statement, column);
            // Only what is still wanted goes out: with outputBytes 1000, 900 already written and a
            // value of 300 bytes, 100 are written. Later values then write 0 bytes, which counts
            // as success, and the remaining rows are still read and copied, so the whole reading
            // stays in the time.
            const size_t size = std::min(value.size(), static_cast<size_t>(std::max<qint64>(outputBytes - written, 0)));
            writing = std::fwrite(value.data(), 1, size, file) == size;
            written += static_cast<qint64>(size);
        }
    }
    sqlite3_finalize(statement);
    // An output longer than the rows (RTF adds its markup) is filled up to the same length.
    const std::string filler(64 * 1024, ' ');
    // A gap of 150,000 bytes is filled with two blocks of 65,536 and a last one of 18,928. The
    // loop does nothing when the rows already reached the length.
    while (writing && written < outputBytes) {
        const size_t size = std::min(filler.size(), static_cast<size_t>(outputBytes - written));
        writing = std::fwrite(filler.data(), 1, size, file) == size;
        written += static_cast<qint64>(size);
    }
    // The order matters: fflush hands the stream's buffer to the system, and fsync can only sync
    // what the system already has. An error code from the last sqlite3_step makes the result false
    // here.
    writing =
        writing && (rc == SQLITE_DONE || rc == SQLITE_ROW) && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    // Closing stands outside the condition above so that the file is closed after a failure too.
    const bool closed = std::fclose(file) == 0;
    // The target is replaced only after each earlier step succeeded; otherwise a file already
    // there keeps its content.
    const bool renamed = writing && closed && std::rename(temporaryPath.constData(), outputPath.constData()) == 0;
    // For "/tmp/out/a.rtf" the last slash is at 8, which gives "/tmp/out". For "/a.rtf" it is at
    // 0, and the minimum of 1 keeps the "/". The path has to contain a slash.
    const QByteArray folder = outputPath.left(std::max<qsizetype>(outputPath.lastIndexOf('/'), 1));
    const int folderHandle = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderHandle >= 0) {
        ::fsync(folderHandle);
        ::close(folderHandle);
    }
    const qint64 elapsed = clock.nsecsElapsed();
    return renamed ? elapsed : -1;
}

qint64 StoreIndexText(sqlite3* db, const QByteArray& text)
{
    static const QByteArray date("2026-01-05 09:30:00");
    QElapsedTimer clock;
    clock.start();
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return -1;
    }
    // The UPDATE has no WHERE clause and relies on ProjectInfo holding one row. A failed COMMIT
    // can leave the transaction open, so it is rolled back as well; otherwise the next BEGIN on
    // this connection would fail.
    if (!Write(db, "UPDATE ProjectInfo SET RecordIndex = ?, UpdateDate = ?", {&text, &date}, nullptr) ||
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return -1;
    }
    return clock.nsecsElapsed();
}

sqlite3* CreateHistoryOnlyRow(const QByteArray& path, const QByteArray& key)
{
    // A file left from an earlier run would already hold the table, and CREATE TABLE would fail on
    // it.
    std::remove(path.constData());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        sqlite3_key_v2(db, "main", key.constData(), static_cast<int>(key.size())) != SQLITE_OK ||
        sqlite3_exec(db,
                     "CREATE TABLE ProjectInfo (ProjectDescription VARCHAR PRIMARY KEY, PasswordFlag VARCHAR, Password "
                     "VARCHAR, RecordIndex VARCHAR, SearchHistory VARCHAR, AdditionDate TIMESTAMP, UpdateDate "
                     "TIMESTAMP); INSERT INTO ProjectInfo VALUES ('History', 'FALSE', NULL, '', '', "
                     "'2026-01-05 09:30:00', '2026-01-05 09:30:00')",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

qint64 WriteSearchHistory(sqlite3* db, const QByteArray& history)
{
    static const QByteArray date("2026-01-05 09:30:00");
    QElapsedTimer clock;
    clock.start();
    // The condition is evaluated first, so the clock is read after the update and its commit.
    return Write(db, "UPDATE ProjectInfo SET SearchHistory = ?, UpdateDate = ?", {&history, &date}, nullptr)
               ? clock.nsecsElapsed()
               : -1;
}

qint64 ReadFilesAndInsertRows(sqlite3* db, const QList<QByteArray>& filePaths, const QByteArray& indexText)
{
    static const char date[] = "2026-01-05 09:30:00";
    // Bound below as a blob of 4 bytes, which leaves out the terminating zero.
    static const char noAttachments[] = "None";
    QElapsedTimer clock;
    clock.start();
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return -1;
    }
    sqlite3_stmt* insert = nullptr;
    // The statement is prepared once and reused for each file, so the SQL is parsed a single time.
    bool done = sqlite3_prepare_v2(db,
                                   "INSERT INTO Data (IDTag, Text, BinaryData, Hyperlinks, AdditionDate, UpdateDate) "
                                   "VALUES (?, ?, ?, '', ?, ?)",
                                   -1, &insert, nullptr) == SQLITE_OK;
    // One buffer serves all files and keeps its capacity between them. Binding it without a copy
    // works because each insert has finished before the next file overwrites the buffer.
    std::string text;
    for (qsizetype i = 0; done && i < filePaths.size(); ++i) {
        const int file = ::open(filePaths.at(i).constData(), O_RDONLY | O_CLOEXEC);
        struct stat status
        {
        };
        done = file >= 0 && ::fstat(file, &status) == 0;
        if (done) {
            text.resize(static_cast<size_t>(status.st_size));
            // The whole file is asked for in one read, and fewer bytes than fstat reported count
            // as a failure. An empty file passes, with 0 bytes equal to 0.
            done = ::read(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        }
        if (file >= 0) {
            ::close(file);
        }
        const std::string IDTag = "raw-import-" + std::to_string(i);
        // SQLite refuses new bindings on a statement that has been stepped, so the reset comes
        // first. The IDTag is bound with SQLITE_TRANSIENT because its string dies at the end of
        // this round while the binding lasts longer.
        done =
            done && sqlite3_reset(insert) == SQLITE_OK &&
            sqlite3_bind_text(insert, 1, IDTag.data(), static_cast<int>(IDTag.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
            sqlite3_bind_text(insert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC) == SQLITE_OK &&
            sqlite3_bind_blob(insert, 3, noAttachments, 4, SQLITE_STATIC) == SQLITE_OK &&
            sqlite3_bind_text(insert, 4, date, -1, SQLITE_STATIC) == SQLITE_OK &&
            sqlite3_bind_text(insert, 5, date, -1, SQLITE_STATIC) == SQLITE_OK && sqlite3_step(insert) == SQLITE_DONE;
    }
    sqlite3_finalize(insert);
    static const QByteArray indexDate(date);
    // After any failure the chain stops before COMMIT, and the rollback below removes the rows
    // already inserted, so an import is stored whole or not at all.
    done = done &&
           Write(db, "UPDATE ProjectInfo SET RecordIndex = ?, UpdateDate = ?", {&indexText, &indexDate}, nullptr) &&
           sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!done) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return -1;
    }
    return clock.nsecsElapsed();
}

// Besides giving the text, a call makes the connection derive its key. An empty result can mean a
// failed read or an index that is empty, and the two cannot be told apart.
QByteArray ReadIndexText(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    QByteArray text;
    if (sqlite3_prepare_v2(db, "SELECT RecordIndex FROM ProjectInfo", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        const std::string bytes = CopyColumn(statement, 0);
        text = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    sqlite3_finalize(statement);
    return text;
}

quint64 ScanBytes(const char* data, qsizetype size)
{
    // Per byte one table look-up: is it a brace, a backslash or a line end (which RTF ignores), or text.
    static const std::array<quint8, 256> special = [] {
        std::array<quint8, 256> table{};
        // The cast keeps the index within 0 to 255 where char is signed; the scan below reads
        // unsigned bytes for the same reason.
        for (const char c : {'{', '}', '\\', '\r', '\n'}) {
            table[static_cast<unsigned char>(c)] = 1;
        }
        return table;
    }();
    quint64 count = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    for (qsizetype i = 0; i < size; ++i) {
        count += special[bytes[i]];
    }
    // The result is the number of special bytes plus the size: the four bytes of "{a}" and a line
    // feed give 3 + 4 = 7.
    return count + static_cast<quint64>(size);
}

} // namespace RawSqlCipher
