/*
 * Runs whole user operations through the program's own code and sets their times beside a floor
 * made with plain SQLCipher, giving rows for the benchmark's table. The measures run both sides in
 * rounds, collect nanoseconds in one list for each side, and leave the comparison to RatioRow; a
 * failure gives a row that names its cause instead. Round -1 is a warm-up whose times are dropped,
 * though its failures still count. Several measures write into the project they are given, so the
 * order in which they run on one project affects what it holds. Raw connections and windows are
 * closed before a measure returns.
 */
#include "RoadMeasures.h"

#include "IndexEditRoad.h"
#include "ProjectWindows.h"
#include "RawSqlCipher.h"
#include "RecordRoad.h"
#include "SearchRoad.h"
#include "core/App.h"
#include "core/MyIdentity.h"
#include "output/OutputOptionKeys.h"
#include "platform/Database.h"
#include "platform/ModalSeam.h"
#include "platform/StyledText.h"
#include "projecttasks/output/ProjectTasksImport.h"
#include "projecttasks/output/ProjectTasksOutput.h"
#include "projectwindow/MyTextArea.h"
#include "projectwindow/WProjectView.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextEdit>
#include <QTreeWidget>
#include <sqlcipher/sqlite3.h>

namespace RoadMeasures {

using namespace BenchTable;

Row MeasureOpen(App& app, const BenchData::Project& project, int runs, double limit)
{
    const QString operation = QStringLiteral("open the project of %L1 records: connect with the default key, read "
                                             "`ProjectInfo`, fill the record index list (to its first drawing)")
                                  .arg(project.IDTags.size());
    const QString goal = QStringLiteral("ratio ≤ %1").arg(limit);
    const QByteArray key = MyIdentity::DefaultDatabaseKey();
    const QByteArray path = QFile::encodeName(project.Path);
    QList<qint64> ours;
    QList<qint64> raw;
    // The first round warms the file cache and the window's first-use costs (fonts, styles, pictures).
    for (int run = -1; run < runs; ++run) {
        qint64 oursNs = 0;
        const WProjectView* window = ProjectWindows::OpenThroughWindow(app, project.Path, oursNs);
        // The rows are counted while the window exists, since CloseAll destroys it. The value -1
        // marks a window that did not open or paint, which differs from an empty list with 0 rows.
        const int rows = window != nullptr ? window->LBRecordIndex->topLevelItemCount() : -1;
        ProjectWindows::CloseAll();
        // The warm-up round is checked as well, so a list that is too short ends the measure at
        // once, before the floor runs.
        if (rows != project.IDTags.size()) {
            return FailedRow(
                operation, goal,
                QStringLiteral("the project window listed %1 of %2 records").arg(rows).arg(project.IDTags.size()));
        }
        // The floor opens a connection of its own in each round and so pays for the key derivation
        // each time, as the program does when it opens the project.
        const qint64 rawNs = RawSqlCipher::OpenAndReadIndex(path, key);
        if (rawNs < 0) {
            return FailedRow(operation, goal, QStringLiteral("plain SQLCipher cannot read it"));
        }
        // With runs = 5 there are six rounds, of which the last five are kept.
        if (run >= 0) {
            ours.append(oursNs);
            raw.append(rawNs);
        }
    }
    return RatioRow(operation, ours, raw, limit);
}

Row MeasureIndexEdit(App& app, const BenchData::Project& project, int runs)
{
    const QString operation =
        QStringLiteral("mark one record in the record index of %L1 records (the whole index stored)")
            .arg(project.IDTags.size());
    const QString goal = QStringLiteral("ratio ≤ 1.5");
    qint64 openNs = 0;
    WProjectView* window = ProjectWindows::OpenThroughWindow(app, project.Path, openNs);
    // The raw connection stays open beside the window's own on the same file; the two write in
    // turn on this thread, so neither has a write under way when the other starts.
    sqlite3* db = RawSqlCipher::Open(QFile::encodeName(project.Path), MyIdentity::DefaultDatabaseKey());
    // Reading the index here also derives the raw connection's key, so that the first counted
    // store does not pay for it.
    const QByteArray indexText = db != nullptr ? RawSqlCipher::ReadIndexText(db) : QByteArray();
    if (window == nullptr || indexText.isEmpty()) {
        // Either of the two may have failed, and both closing calls accept that nothing was
        // opened.
        RawSqlCipher::Close(db);
        ProjectWindows::CloseAll();
        return FailedRow(operation, goal, QStringLiteral("cannot open the project"));
    }
    // Ours and raw take turns; the first round warms the caches and is not counted. Each run marks another record,
    // spread over the list.
    QList<qint64> ours;
    QList<qint64> raw;
    // The row below is taken modulo this count, so the list must hold at least one record.
    const int count = window->LBRecordIndex->topLevelItemCount();
    for (int run = -1; run < runs; ++run) {
        // With 10,000 records the first rounds mark rows 0, 7919 and 5838 (15,838 modulo 10,000).
        // As 7919 is prime, no row comes twice within count rounds unless count is a multiple of
        // it. The product is made in 64 bits so that it cannot overflow an int.
        const int row = static_cast<int>((static_cast<qint64>(run + 1) * 7919) % count);
        const qint64 oursNs = IndexEditRoad::MarkAndStore(*window, row);
        // The floor stores the text read before the first mark, so after each round the stored
        // index is back at its starting state and does not grow from one round to the next.
        const qint64 rawNs = RawSqlCipher::StoreIndexText(db, indexText);
        if (oursNs < 0 || rawNs < 0) {
            RawSqlCipher::Close(db);
            ProjectWindows::CloseAll();
            return FailedRow(operation, goal,
                             oursNs < 0 ? QStringLiteral("the index was not stored") : QStringLiteral("raw failed"));
        }
        if (run >= 0) {
            ours.append(oursNs);
            raw.append(rawNs);
        }
    }
    RawSqlCipher::Close(db);
    ProjectWindows::CloseAll();
    return RatioRow(operation, ours, raw, 1.5);
}

// Differs from MeasureIndexEdit in opening a new window for each round, because only the first
// edit after an opening does the work measured here.
Row MeasureFirstIndexEdit(App& app, const BenchData::Project& project, int runs)
{
    const QString operation = QStringLiteral("mark one record in the record index of %L1 records, the first edit after "
                                             "opening (every listed record's `Data` row checked once, the whole index "
                                             "stored)")
                                  .arg(project.IDTags.size());
    const QString goal = QStringLiteral("report");
    sqlite3* db = RawSqlCipher::Open(QFile::encodeName(project.Path), MyIdentity::DefaultDatabaseKey());
    const QByteArray indexText = db != nullptr ? RawSqlCipher::ReadIndexText(db) : QByteArray();
    QList<qint64> ours;
    QList<qint64> raw;
    // An empty string means that all is well, and the loop below runs only as long as it stays
    // empty; the first problem found becomes the text of the failed row.
    QString failure = indexText.isEmpty() ? QStringLiteral("plain SQLCipher cannot read it") : QString();
    // The first round warms the file cache and the window's first-use costs and is not counted.
    for (int run = -1; run < runs && failure.isEmpty(); ++run) {
        qint64 openNs = 0;
        WProjectView* window = ProjectWindows::OpenThroughWindow(app, project.Path, openNs);
        const int count = window != nullptr ? window->LBRecordIndex->topLevelItemCount() : 0;
        // The multiplier starts at 1, so with 10,000 records the rounds mark rows 7919, 5838 and
        // so on. A window that is missing or empty gives -1, which also keeps the modulo away from
        // zero.
        const qint64 oursNs =
            count > 0
                ? IndexEditRoad::MarkAndStore(*window, static_cast<int>((static_cast<qint64>(run + 2) * 7919) % count))
                : -1;
        // The window is gone before the floor restores the original index text, so the next
        // round's window loads that text and not the mark just made.
        ProjectWindows::CloseAll();
        const qint64 rawNs = RawSqlCipher::StoreIndexText(db, indexText);
        if (oursNs < 0 || rawNs < 0) {
            failure = oursNs < 0 ? QStringLiteral("the index was not stored") : QStringLiteral("raw failed");
        } else if (run >= 0) {
            ours.append(oursNs);
            raw.append(rawNs);
        }
    }
    RawSqlCipher::Close(db);
    if (!failure.isEmpty()) {
        return FailedRow(operation, goal, failure);
    }
    // The limit passed here has no effect on the verdict, because the goal and the result are both
    // replaced below: this row informs and cannot fail on its ratio.
    Row row = RatioRow(operation, ours, raw, 1.5);
    row.Goal = goal;
    row.Result = QStringLiteral("reported");
    return row;
}

bool MakeTextFolder(const QString& folder, int count, int bytes)
{
    if (!QDir().mkpath(folder)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        QByteArray text;
        // Words are added until the size is reached, so a file can end a few bytes above the
        // wanted number, and a size of 0 gives an empty file.
        for (int word = 0; text.size() < bytes; ++word) {
            // File 2 at word 11 gives (2 * 31 + 11) % 977 = 73, written as "line", a line feed and
            // "73 ". Each twelfth word breaks the line this way. The numbers depend on i, so
            // neighbouring files differ, while a repeated call writes the same contents.
            text += (word % 12 == 11 ? "line\n" : "word") + QByteArray::number((i * 31 + word) % 977) + ' ';
        }
        // The number is padded to five digits, as in note-00007.txt, so that sorting by name gives
        // the order of creation up to 99,999.
        QFile file(QDir(folder).filePath(QStringLiteral("note-%1.txt").arg(i, 5, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            return false;
        }
    }
    return true;
}

// Each round works on two new copies of the template, one for the program and one for the floor,
// because an import adds records and a second one into the same project would start from a larger
// index.
Row MeasureFolderImport(App& app, const QString& templatePath, const QString& textFolder, int fileCount,
                        const QString& folder, int runs)
{
    const QString operation = QStringLiteral("import a folder of %L1 small text files as records (read, stored "
                                             "with the record index in one transaction per two seconds of reading, "
                                             "the progress window shown and painted every 0.1 s)")
                                  .arg(fileCount);
    const QString goal = QStringLiteral("ratio ≤ 2");
    QList<QByteArray> files;
    // The list is made once, off the clock, so the floor's time holds the reading of the files but
    // not the listing of the folder.
    for (const QFileInfo& file : QDir(textFolder).entryInfoList(QDir::Files, QDir::Name)) {
        files.append(QFile::encodeName(file.filePath()));
    }
    QList<qint64> ours;
    QList<qint64> raw;
    QString failure;
    for (int run = -1; run < runs && failure.isEmpty(); ++run) {
        const QString target = QDir(folder).filePath(QStringLiteral("import.burrow"));
        const QString rawTarget = QDir(folder).filePath(QStringLiteral("raw-import.burrow"));
        // QFile::copy does not overwrite, so the copies of the previous round have to go first.
        QFile::remove(target);
        QFile::remove(rawTarget);
        if (!QFile::copy(templatePath, target) || !QFile::copy(templatePath, rawTarget)) {
            failure = QStringLiteral("cannot copy the project");
            break;
        }
        qint64 openNs = 0;
        WProjectView* window = ProjectWindows::OpenThroughWindow(app, target, openNs);
        int rowsAfter = -1;
        qint64 oursNs = -1;
        if (window != nullptr) {
            // ImportTextFolder is given only the window, so the folder is queued before the call.
            ModalSeam::QueueFileName(textFolder);
            QElapsedTimer clock;
            clock.start();
            const bool imported = ProjectTasks::ImportTextFolder(*window);
            // What the import posted to the event loop belongs to the time, so the clock is read
            // only after those events have run.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            oursNs = imported ? clock.nsecsElapsed() : -1;
            rowsAfter = window->LBRecordIndex->topLevelItemCount();
        }
        // The window is closed before its project is read through a raw connection, so the index
        // text is the one the import left behind.
        ProjectWindows::CloseAll();
        // The floor stores the index text the import left, so that both write as many index bytes at the end.
        sqlite3* imported = RawSqlCipher::Open(QFile::encodeName(target), MyIdentity::DefaultDatabaseKey());
        const QByteArray indexText = imported != nullptr ? RawSqlCipher::ReadIndexText(imported) : QByteArray();
        RawSqlCipher::Close(imported);
        // The key is derived on the connection's first read, which the program did when it opened the project: it
        // is done here before the clock starts as well.
        sqlite3* db = RawSqlCipher::Open(QFile::encodeName(rawTarget), MyIdentity::DefaultDatabaseKey());
        // The template must have an index text that is not empty, since an empty answer is taken
        // as a connection that cannot read.
        const bool keyed = db != nullptr && !RawSqlCipher::ReadIndexText(db).isEmpty();
        const qint64 rawNs =
            !keyed || indexText.isEmpty() ? -1 : RawSqlCipher::ReadFilesAndInsertRows(db, files, indexText);
        RawSqlCipher::Close(db);
        // The template is expected to list one record and the text folder to hold fileCount files:
        // 1000 files must give 1001 rows. This is tested before the floor because a failed import
        // also leaves the floor without a usable result.
        if (oursNs < 0 || rowsAfter != 1 + fileCount) {
            failure = QStringLiteral("the project window listed %1 records after the import").arg(rowsAfter);
        } else if (rawNs < 0) {
            failure = QStringLiteral("plain SQLCipher failed");
        } else if (run >= 0) {
            ours.append(oursNs);
            raw.append(rawNs);
        }
    }
    if (!failure.isEmpty()) {
        return FailedRow(operation, goal, failure);
    }
    return RatioRow(operation, ours, raw, 2.0);
}

namespace {

// The counted record switches of a road.
constexpr int SwitchRuns = 31;

// The display part of a record switch's raw cost: the loaded text read as styled text, set into a bare editor and
// painted once.
qint64 RawShow(QTextEdit& editor, const QByteArray& loadedText)
{
    QElapsedTimer clock;
    clock.start();
    StyledText::FromRtf(loadedText).ToDocument(*editor.document());
    // repaint draws at once, where update would only post a paint event that falls outside the
    // clock.
    editor.viewport()->repaint();
    return clock.nsecsElapsed();
}

} // namespace

// Fills two rows for switching records, with the same program times beside two different floors,
// and a third for the attachments when the project has any. While RecordRoad reports that
// something is missing, no window is opened and only the floor is measured.
QList<Row> MeasureRecordRows(App& app, const BenchData::Project& project, int textBytes)
{
    const QString switchOperation = QStringLiteral("switch records: save a modified record (%1 of RTF) and load the "
                                                   "next (until the event loop is idle)")
                                        .arg(BenchData::MeanRecordSize(project));
    const QString largeOperation = QStringLiteral("save and load the record with %1 MB of attachments in three files")
                                       .arg(project.AttachmentFileBytes / (1024 * 1024));
    const QString missing = RecordRoad::Missing();
    WProjectView* window = nullptr;
    if (missing.isEmpty()) {
        qint64 openNs = 0;
        window = ProjectWindows::OpenThroughWindow(app, project.Path, openNs);
    }
    sqlite3* db = RawSqlCipher::Open(QFile::encodeName(project.Path), MyIdentity::DefaultDatabaseKey());
    // The key is derived on the connection's first read, which the program did when it opened the project: it is
    // done here before the clock starts as well.
    if (db == nullptr || RawSqlCipher::ReadIndexText(db).isEmpty() || (missing.isEmpty() && window == nullptr)) {
        RawSqlCipher::Close(db);
        ProjectWindows::CloseAll();
        return {FailedRow(switchOperation, QStringLiteral("ratio ≤ 2"), QStringLiteral("cannot open the project")),
                FailedRow(largeOperation, QStringLiteral("ratio ≤ 1.2"), QStringLiteral("cannot open the project"))};
    }
    // Ours and raw take turns, so that both see the same state of the machine; the first round warms the caches and
    // is not counted. Records 1 and up: the first one carries the large attachments.
    QList<qint64> oursSwitch;
    QList<qint64> rawSwitch;
    // Holds the raw save and load plus the display by RawShow, round for round beside rawSwitch.
    QList<qint64> rawShown;
    // One editor is timed and the other takes the costs of first use. Both get the size of the
    // program's editor, so that the text wraps to the same width, and both are shown, since a
    // hidden widget does not paint.
    QTextEdit bareEditor;
    QTextEdit warmEditor;
    if (window != nullptr) {
        bareEditor.resize(window->TARecordContents->size());
        warmEditor.resize(window->TARecordContents->size());
    }
    bareEditor.show();
    warmEditor.show();
    const auto settle = [] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    // Round 0 warms up with records 1 and 2, and the last round, 31, uses records 32 and 33. The
    // project therefore needs at least 34 records.
    for (int i = 0; i < 1 + SwitchRuns; ++i) {
        const bool counted = i > 0;
        const QString IDTag = project.IDTags.at(1 + i);
        const QString nextIDTag = project.IDTags.at(2 + i);
        // Both show the next record's text in its fonts and sizes; whichever came first would also pay for loading
        // those fonts and drawing their glyphs for the first time, so that is done beforehand, for both alike.
        RawShow(warmEditor, BenchData::RecordRtf(static_cast<quint32>(1000 + 2 + i), textBytes));
        settle();
        // The program's side leaves the next record shown, which is the one the following round
        // edits, so the window need not select it first. Without a window the 0 is a filler that
        // is never added to the list.
        const qint64 oursNs = window != nullptr ? RecordRoad::SaveAndLoadNext(*window, IDTag, nextIDTag) : 0;
        QByteArray text = BenchData::RecordRtf(static_cast<quint32>(1000 + 1 + i), textBytes);
        // The word goes in front of the last closing brace to stay inside the RTF group. It is the
        // same word that RecordRoad types into the shown record, so both sides save a like change.
        text.insert(text.lastIndexOf('}'), " edited");
        QByteArray loadedText;
        const qint64 rawNs =
            RawSqlCipher::SaveTextAndLoadNext(db, IDTag.toUtf8(), text, nextIDTag.toUtf8(), &loadedText);
        // A failed save must not be hidden by adding the display time to -1, so the failure is
        // passed on as it is.
        const qint64 shownNs = rawNs < 0 ? -1 : rawNs + RawShow(bareEditor, loadedText);
        // A warm-up time is dropped, but a warm-up failure is kept, so that the search for -1 in
        // addRow finds it.
        if (counted || oursNs < 0 || rawNs < 0) {
            if (window != nullptr) {
                oursSwitch.append(oursNs);
            }
            rawSwitch.append(rawNs);
            rawShown.append(shownNs);
        }
        // What the bare editor leaves for the event loop (the rest of its layout) must not run on the next switch's
        // clock.
        settle();
    }
    QList<qint64> oursLarge;
    QList<qint64> rawLarge;
    // A project without attachments has no container to measure.
    const int largeRuns = project.AttachmentsIDTag.isEmpty() ? 0 : 5;
    // The first round warms the caches and is not counted.
    for (int run = largeRuns > 0 ? -1 : 0; run < largeRuns; ++run) {
        const qint64 oursNs =
            window != nullptr ? RecordRoad::SaveAndLoadWithAttachments(*window, project.AttachmentsIDTag) : 0;
        // The floor writes a container that is already packed, so packing and unpacking weigh on
        // the program's side alone.
        const qint64 rawNs = RawSqlCipher::WriteAndReadContainer(
            db, project.AttachmentsIDTag.toUtf8(), project.AttachmentsContainer, project.AttachmentsListing.toUtf8());
        if (run >= 0 || oursNs < 0 || rawNs < 0) {
            if (window != nullptr) {
                oursLarge.append(oursNs);
            }
            rawLarge.append(rawNs);
        }
    }
    RawSqlCipher::Close(db);
    ProjectWindows::CloseAll();

    QList<Row> rows;
    // Turns the two lists into one row. A bytes value of 0 leaves out the transfer rate beside the
    // raw time.
    const auto addRow = [&](const QString& operation, const QList<qint64>& ours, const QList<qint64>& raw, qint64 bytes,
                            double limit) {
        const QString goal = QStringLiteral("ratio ≤ %1").arg(limit);
        const qint64 rawNs = Median(raw);
        QString rawText = Milliseconds(rawNs);
        if (bytes > 0) {
            rawText += QStringLiteral(" (%1)").arg(Rate(bytes, rawNs));
        }
        // A failure of the floor is reported first, since no comparison is possible without it.
        // Only then does the row say that the program's side is not measured yet, or that it
        // failed.
        if (raw.contains(-1)) {
            rows.append(FailedRow(operation, goal, QStringLiteral("plain SQLCipher failed")));
        } else if (!missing.isEmpty()) {
            rows.append({operation, QStringLiteral("not measured yet: ") + missing, rawText, QStringLiteral("—"), goal,
                         QStringLiteral("not measured")});
        } else if (ours.contains(-1)) {
            rows.append(FailedRow(operation, goal, QStringLiteral("the project window failed")));
        } else {
            Row row = RatioRow(operation, ours, raw, limit);
            // Replaces the raw text made by RatioRow with the one that can carry the rate.
            row.Raw = rawText;
            rows.append(row);
        }
    };
    addRow(switchOperation + QStringLiteral(", database only"), oursSwitch, rawSwitch, 0, 2.0);
    addRow(switchOperation + QStringLiteral(", beside the raw save and load with the text read by our own RTF reader, "
                                            "set into a bare editor of the same size and painted once"),
           oursSwitch, rawShown, 0, 1.5);
    if (largeRuns > 0) {
        // The container is written once and read once.
        addRow(largeOperation, oursLarge, rawLarge, 2 * project.AttachmentsContainer.size(), 1.2);
    }
    return rows;
}

Row MeasureQuickSearch(App& app, const BenchData::Project& project, int runs)
{
    const QString operation =
        QStringLiteral("quick search of the project of %L1 records for a new word in one record in ten (the search "
                       "field's whole road as a user's search runs it: every record read and converted, the hits "
                       "marked, counted and drawn, the query added to the history)")
            .arg(project.IDTags.size());
    const QString goal = QStringLiteral("ratio ≤ 1.5");
    // Every run searches a word of its own, so that each query is new to the history, as a user's next search is.
    const QStringList words = SearchRoad::NewWords(1 + runs);
    // All words go into the same records before the window opens, so each round has equally many
    // records to find and the marking is not timed.
    if (!SearchRoad::MarkRecords(project.Path, project.IDTags, words.join(u' '), 10)) {
        return FailedRow(operation, goal, QStringLiteral("cannot put the words into the records"));
    }
    // The floor writes its history into a small database of its own, which leaves the project's
    // stored history to the program.
    const QString historyPath = QFileInfo(project.Path).dir().filePath(QStringLiteral("raw-history.db"));
    qint64 openNs = 0;
    WProjectView* window = ProjectWindows::OpenThroughWindow(app, project.Path, openNs);
    sqlite3* db = RawSqlCipher::Open(QFile::encodeName(project.Path), MyIdentity::DefaultDatabaseKey());
    sqlite3* historyDb =
        RawSqlCipher::CreateHistoryOnlyRow(QFile::encodeName(historyPath), MyIdentity::DefaultDatabaseKey());
    // Gathers the cleanup for each way out from here on. The history file is removed after its
    // connection has been closed.
    const auto close = [&] {
        RawSqlCipher::Close(db);
        RawSqlCipher::Close(historyDb);
        QFile::remove(historyPath);
        ProjectWindows::CloseAll();
    };
    // The key is derived on the connection's first read, which the program did when it opened the project: it is
    // done here before the clock starts as well.
    if (window == nullptr || db == nullptr || historyDb == nullptr || RawSqlCipher::ReadIndexText(db).isEmpty()) {
        close();
        return FailedRow(operation, goal, QStringLiteral("cannot open the project"));
    }
    // Ours and raw take turns; the first round warms the caches and is not counted. The floor writes the history the
    // program keeps: the last ten queries, separated by tabs.
    QList<qint64> ours;
    QList<qint64> raw;
    QStringList history;
    int found = 0;
    for (int run = -1; run < runs; ++run) {
        const QString& word = words.at(run + 1);
        history.append(word);
        // The eleventh query pushes out the first, so from then on the floor writes ten words in
        // each round.
        if (history.size() > 10) {
            history.removeFirst();
        }
        // The word is already the newest entry of the floor's history, so both sides store the
        // query of this same round.
        const qint64 oursNs = SearchRoad::QuickSearch(*window, word, found);
        const qint64 rawNs = SearchRoad::RawSelectScanAndWriteHistory(db, historyDb, history.join(u'\t').toUtf8());
        if (oursNs < 0 || rawNs < 0) {
            close();
            return FailedRow(operation, goal,
                             oursNs < 0 ? QStringLiteral("the search found nothing or did not remember its query")
                                        : QStringLiteral("raw failed"));
        }
        if (run >= 0) {
            ours.append(oursNs);
            raw.append(rawNs);
        }
    }
    close();
    Row row = RatioRow(operation, ours, raw, 1.5);
    // The count comes from the last search and is added after RatioRow has made the text.
    row.Ours += QStringLiteral(" (%L1 rows found)").arg(found);
    return row;
}

Row MeasureReplace(const BenchData::Project& project, int runs)
{
    // Both words have six letters, so exchanging them leaves the length of the plain text
    // unchanged from round to round.
    const QString word = QStringLiteral("plover");
    const QString replacement = QStringLiteral("avocet");
    const QString operation = QStringLiteral("replace a word in the stored texts of all %L1 records, one record in a "
                                             "hundred hit (`RecordReplacer`: every record read, the hits converted, "
                                             "replaced and written, one transaction with its commit)")
                                  .arg(project.IDTags.size());
    const QString goal = QStringLiteral("ratio ≤ 1.5");
    if (!SearchRoad::MarkRecords(project.Path, project.IDTags, word, 100)) {
        return FailedRow(operation, goal, QStringLiteral("cannot put the word into the records"));
    }
    // This measure works on the database class directly and opens no project window.
    Database database;
    sqlite3* db = RawSqlCipher::Open(QFile::encodeName(project.Path), MyIdentity::DefaultDatabaseKey());
    if (!database.Connect(project.Path, MyIdentity::DefaultDatabaseKey()) || db == nullptr) {
        RawSqlCipher::Close(db);
        return FailedRow(operation, goal, QStringLiteral("cannot open the project"));
    }
    // Ours puts the replacement in, the floor puts the word back, so that every run finds the same records; the
    // first round warms the caches and is not counted.
    QList<qint64> ours;
    QList<qint64> raw;
    int records = 0;
    for (int run = -1; run < runs; ++run) {
        int rawRecords = 0;
        const qint64 oursNs = SearchRoad::ReplaceInAllRecords(database, word, replacement, records);
        // The two words are passed in the opposite order to the line above, which undoes the
        // program's replacement. The program therefore has to run first in each round.
        const qint64 rawNs = SearchRoad::RawReplaceInAllRecords(db, replacement.toUtf8(), word.toUtf8(), rawRecords);
        // Equal counts show that both sides rewrote as many records; a difference makes the
        // comparison void and is reported as a failure of the floor.
        if (oursNs < 0 || rawNs < 0 || rawRecords != records) {
            RawSqlCipher::Close(db);
            return FailedRow(operation, goal,
                             oursNs < 0 ? QStringLiteral("nothing was replaced") : QStringLiteral("raw failed"));
        }
        if (run >= 0) {
            ours.append(oursNs);
            raw.append(rawNs);
        }
    }
    RawSqlCipher::Close(db);
    Row row = RatioRow(operation, ours, raw, 1.5);
    row.Ours += QStringLiteral(" (%L1 records rewritten)").arg(records);
    return row;
}

// One window and one raw connection serve all the formats, and the opening is not part of any
// time. Each format gives one row, and a failure in one does not stop the next.
QList<Row> MeasureExport(App& app, const BenchData::Project& project, const QString& folder, int runs,
                         const QStringList& formats)
{
    // Plain text has the tighter goal: it is mostly reading and writing, where RTF is also converted twice.
    const auto limitOf = [](const QString& format) {
        return format == OutputOptionKeys::FormatRtf ? 2.0 : 1.5;
    };
    const auto goalOf = [&limitOf](const QString& format) {
        return QStringLiteral("ratio ≤ %1; ≤ 2 s").arg(limitOf(format));
    };
    const auto operation = [&project](const QString& format) {
        return QStringLiteral("export all %L1 records as %2 (headlines, attachments and hyperlinks listed)")
            .arg(project.IDTags.size())
            .arg(format == OutputOptionKeys::FormatRtf ? QStringLiteral("RTF") : QStringLiteral("plain text"));
    };
    qint64 openNs = 0;
    WProjectView* window = ProjectWindows::OpenThroughWindow(app, project.Path, openNs);
    sqlite3* db = RawSqlCipher::Open(QFile::encodeName(project.Path), MyIdentity::DefaultDatabaseKey());
    QList<Row> rows;
    for (const QString& format : formats) {
        const QString target = QDir(folder).filePath(QStringLiteral("export.") + format);
        const QString rawTarget = QDir(folder).filePath(QStringLiteral("raw-export.") + format);
        const QVariantMap options{{OutputOptionKeys::OutputFormat, format},
                                  {OutputOptionKeys::ShowHeadlines, true},
                                  {OutputOptionKeys::IncludeAttachments, true},
                                  {OutputOptionKeys::IncludeHyperlinks, true},
                                  {OutputOptionKeys::SuccessFlag, true}};
        QList<qint64> ours;
        QList<qint64> raw;
        // When the window or the connection is missing, the loop below is skipped and each format
        // gets a failed row.
        QString failure = window == nullptr || db == nullptr ? QStringLiteral("cannot open the project") : QString();
        for (int run = -1; run < runs && failure.isEmpty(); ++run) {
            // Without this, a file from the previous round could pass the size check after an
            // export that wrote nothing.
            QFile::remove(target);
            ModalSeam::QueueFileName(target);
            QElapsedTimer clock;
            clock.start();
            const bool exported = ProjectTasks::ExportRecords(*window, options, true);
            const qint64 oursNs = clock.nsecsElapsed();
            // The size of the program's file sets how much the floor writes, so the export has to
            // come first and both sides write equally many bytes.
            const qint64 bytes = QFileInfo(target).size();
            const qint64 rawNs = RawSqlCipher::ReadAllRowsAndWrite(db, QFile::encodeName(rawTarget), bytes);
            // A coarse check that the records really went out: with 40 MB of text the file must
            // have at least 10 MB.
            if (!exported || bytes < project.TextBytes / 4) {
                failure = QStringLiteral("the export wrote %1 bytes").arg(bytes);
            } else if (rawNs < 0) {
                failure = QStringLiteral("plain SQLCipher failed");
            } else if (run >= 0) {
                ours.append(oursNs);
                raw.append(rawNs);
            }
        }
        if (!failure.isEmpty()) {
            rows.append(FailedRow(operation(format), goalOf(format), failure));
            continue;
        }
        Row row = RatioRow(operation(format), ours, raw, limitOf(format));
        // The size is read before the file is removed below. Megabytes are decimal here, so
        // 12,345,678 bytes are shown as 12.3 MB.
        row.Ours +=
            QStringLiteral(" (%1 MB written)").arg(static_cast<double>(QFileInfo(target).size()) / 1e6, 0, 'f', 1);
        row.Goal = goalOf(format);
        // Two conditions have to hold together: the ratio within its limit and a median of at most
        // 2,000,000,000 ns, which is the 2 s named in the goal. A ratio of 1.2 with a median of
        // 2.5 s is not met.
        row.Result = MetText(row.Result == QLatin1String("met") && Median(ours) <= 2000000000);
        rows.append(row);
        QFile::remove(target);
        QFile::remove(rawTarget);
    }
    RawSqlCipher::Close(db);
    ProjectWindows::CloseAll();
    return rows;
}

} // namespace RoadMeasures
