/*
 * Prepares a project for search and replace measurements and times each operation twice: once
 * through the program's own classes and once with plain SQLite calls as the floor. Marking comes
 * first, since a timed quick search or program replacement that hits nothing counts as failed.
 * NewWords supplies the words, MarkRecords writes them into evenly spaced records, and the timed
 * functions then look for them. Timed functions return elapsed nanoseconds, or -1 when a step
 * fails, so a broken run can't pass for a fast one.
 */
#include "SearchRoad.h"

#include "RawSqlCipher.h"
#include "core/MyBevelButton.h"
#include "core/MyIdentity.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "platform/StyledText.h"
#include "platform/Transaction.h"
#include "projectwindow/WProjectView.h"
#include "search/ProjectSearchKeys.h"
#include "search/RecordReplacer.h"
#include "search/SearchPattern.h"
#include "search/StyledTextReplacer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <sqlcipher/sqlite3.h>
#include <string>

namespace SearchRoad {

// The first record marked is at every / 2 and the rest follow at steps of every: with every = 10
// and 100 tags, indexes 5, 15 and so on to 95, ten in all. every must be at least 1, because a
// step of 0 would never end the loop. A list no longer than every / 2 marks nothing and still
// returns the result of the commit.
bool MarkRecords(const QString& path, const QStringList& IDTags, const QString& words, int every)
{
    Database database;
    if (!database.Connect(path, MyIdentity::DefaultDatabaseKey())) {
        return false;
    }
    Transaction transaction(database);
    Statement select(database, QStringLiteral("SELECT Text FROM Data WHERE IDTag = ?"));
    Statement update(database, QStringLiteral("UPDATE Data SET Text = ? WHERE IDTag = ?"));
    for (qsizetype i = every / 2; i < IDTags.size(); i += every) {
        if (!select.Reset() || !select.BindText(0, IDTags.at(i)) || select.Step() != Statement::StepResult::Row) {
            return false;
        }
        StyledText text = StyledText::FromRtf(select.ColumnBytes(0));
        // Copying the last run gives the added words the style the text ends with; an empty text
        // has no run to copy, so a default one is used.
        StyleRun run = text.IsEmpty() ? StyleRun() : text.Run(text.RunCount() - 1);
        run.text = QStringLiteral(" ") + words + QStringLiteral(".");
        text.AppendRun(run);
        if (!update.Reset() || !update.BindText(0, QString::fromLatin1(text.Rtf())) ||
            !update.BindText(1, IDTags.at(i)) || !update.Run()) {
            return false;
        }
    }
    return transaction.Commit();
}

// The counter lives as long as the process, so numbering goes on across calls.
QStringList NewWords(int count)
{
    static int made = 0;
    QStringList words;
    for (int i = 0; i < count; ++i) {
        QString word = QStringLiteral("heron");
        // Writes the number in base 26, lowest digit first: 0 gives "herona", 25 gives "heronz",
        // 26 gives "heronab". The size test, 5 being the length of "heron", forces one letter for
        // the number 0, which would otherwise add none.
        for (int n = made++; n > 0 || word.size() == 5; n /= 26) {
            word.append(QChar(u'a' + n % 26));
        }
        words.append(word);
    }
    return words;
}

qint64 QuickSearch(WProjectView& window, const QString& query, int& found)
{
    // The text is set before the clock starts, so only the search itself is timed.
    window.TFSearch->setText(query);
    if (!window.BBSearch->isEnabled()) {
        return -1;
    }
    QElapsedTimer clock;
    clock.start();
    window.BBSearch->click();
    // Whatever the search left for the event loop (the marked rows' repaint) belongs to it.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const qint64 elapsed = clock.nsecsElapsed();
    found = window.ProjectData.value(ProjectSearchKeys::LastSearchFoundRecords, 0).toInt();
    // The query must stand last in the history, which shows that this search was recorded as well
    // as run.
    const bool remembered = window.KnownSearchHistory && window.KnownSearchHistory->endsWith(query);
    return found > 0 && remembered ? elapsed : -1;
}

qint64 RawSelectScanAndWriteHistory(sqlite3* db, sqlite3* historyDb, const QByteArray& history)
{
    QElapsedTimer clock;
    clock.start();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT IDTag, Text, Attachments, Hyperlinks FROM Data", -1, &statement, nullptr) !=
        SQLITE_OK) {
        return -1;
    }
    quint64 scanned = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // All four values are copied, but only Text, column 1, is scanned.
        for (int column = 0; column < 4; ++column) {
            const void* bytes = sqlite3_column_blob(statement, column);
            const int size = sqlite3_column_bytes(statement, column);
            const std::string copy =
                bytes != nullptr ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : "";
            if (column == 1) {
                scanned += RawSqlCipher::ScanBytes(copy.data(), static_cast<qsizetype>(copy.size()));
            }
        }
    }
    sqlite3_finalize(statement);
    // The loop ends on an error as well as on the last row, so only SQLITE_DONE proves a full
    // read.
    if (rc != SQLITE_DONE || scanned == 0 || RawSqlCipher::WriteSearchHistory(historyDb, history) < 0) {
        return -1;
    }
    return clock.nsecsElapsed();
}

qint64 ReplaceInAllRecords(Database& database, const QString& word, const QString& replacement, int& records)
{
    QElapsedTimer clock;
    clock.start();
    const RecordReplacer::Result result =
        RecordReplacer::ReplaceAll(database, StyledTextReplacer(SearchPattern(word, false, false, false), replacement));
    const qint64 elapsed = clock.nsecsElapsed();
    records = result.Records;
    // records is filled in even on failure, and a replacement that touched no record returns -1.
    return result.Status == RecordReplacer::Outcome::Done && records > 0 ? elapsed : -1;
}

qint64 RawReplaceInAllRecords(sqlite3* db, const QByteArray& word, const QByteArray& replacement, int& records)
{
    QElapsedTimer clock;
    clock.start();
    records = 0;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* update = nullptr;
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return -1;
    }
    bool failed = sqlite3_prepare_v2(db, "SELECT IDTag, Text FROM Data", -1, &select, nullptr) != SQLITE_OK ||
                  sqlite3_prepare_v2(db, "UPDATE Data SET Text = ? WHERE IDTag = ?", -1, &update, nullptr) != SQLITE_OK;
    quint64 scanned = 0;
    int rc = SQLITE_ROW;
    // Testing failed first means that a statement that couldn't be prepared is never stepped, and
    // that a failed update ends the loop.
    while (!failed && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select, 1));
        std::string text =
            bytes != nullptr ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(select, 1))) : std::string();
        scanned += RawSqlCipher::ScanBytes(text.data(), static_cast<qsizetype>(text.size()));
        // Works on the stored bytes without parsing the RTF, and replaces the first occurrence in
        // each text.
        const size_t at = text.find(word.constData(), 0, static_cast<size_t>(word.size()));
        if (at == std::string::npos) {
            continue;
        }
        text.replace(at, static_cast<size_t>(word.size()), replacement.constData(),
                     static_cast<size_t>(replacement.size()));
        // The key is copied out: the row's values may point into the page that the update changes.
        const std::string key(static_cast<const char*>(sqlite3_column_blob(select, 0)),
                              static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        // SQLITE_STATIC makes no copy, so text and key must stay alive and unchanged until the
        // step below is done.
        sqlite3_reset(update);
        sqlite3_bind_text64(update, 1, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_text64(update, 2, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        failed = sqlite3_step(update) != SQLITE_DONE;
        ++records;
    }
    // Both are released on success and failure alike; finalizing a statement that was never
    // prepared, still null, does nothing.
    sqlite3_finalize(select);
    sqlite3_finalize(update);
    // COMMIT runs only if every earlier check passed. Any failure, that of COMMIT included, leads
    // to ROLLBACK, so the connection isn't left inside a transaction; records may then count
    // updates that were undone. Unlike ReplaceInAllRecords, a run without a match still succeeds.
    if (failed || rc != SQLITE_DONE || scanned == 0 ||
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return -1;
    }
    return clock.nsecsElapsed();
}

} // namespace SearchRoad
