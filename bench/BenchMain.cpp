// The benchmark: makes a large project with the program's own store code, then measures each operation of the main
// road beside the raw cost of the same bytes (plain SQLCipher calls, a plain byte scan) in the same run, and prints
// one Markdown table. Ratios, not absolute times, are the goals, because the machines it runs on are noisy.
//
//   bwk_bench            (scripts/bench builds it in Release and runs it)
//   bwk_bench --only=search,large-search     (just those roads: open, mark, rtf, record, search, export, replace,
//                                             import, large-open, large-mark, large-search, large-export, process,
//                                             memory)

#include "BenchData.h"
#include "IndexEditRoad.h"
#include "PaintWatcher.h"
#include "RawSqlCipher.h"
#include "RecordRoad.h"
#include "SearchRoad.h"
#include "app/ProgramParts.h"
#include "core/App.h"
#include "core/MyIdentity.h"
#include "output/OutputOptionKeys.h"
#include "platform/Database.h"
#include "platform/LocalizedText.h"
#include "platform/ModalSeam.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/Statement.h"
#include "platform/StyledText.h"
#include "projecttasks/output/ProjectTasksImport.h"
#include "projecttasks/output/ProjectTasksOutput.h"
#include "projectwindow/MyTextArea.h"
#include "projectwindow/WProjectView.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextStream>
#include <QThread>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sqlcipher/sqlite3.h>

namespace {

constexpr int RecordCount = 10000;
// The large project for the rows that must stay flat as the record index grows.
constexpr int LargeRecordCount = 100000;
constexpr int LargeRecordTextBytes = 300;
constexpr int RecordTextBytes = 5000;
constexpr qint64 AttachmentBytes = 20 * 1024 * 1024;
// The folder import: many small plain-text files.
constexpr int ImportFileCount = 10000;
constexpr int ImportFileBytes = 300;

struct Row
{
    QString Operation;
    QString Ours;
    QString Raw;
    QString Ratio;
    QString Goal;
    QString Result;
};

QTextStream& Out()
{
    static QTextStream out(stdout);
    return out;
}

void Progress(const QString& text)
{
    // Progress goes to the error stream so that standard output holds only the results.
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

qint64 MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

qint64 Median(QList<qint64> values)
{
    if (values.isEmpty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 == 1 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

QString Milliseconds(qint64 ns)
{
    const double ms = static_cast<double>(ns) / 1e6;
    return QString::number(ms, 'f', ms < 10 ? 2 : 1) + QStringLiteral(" ms");
}

double MegabytesPerSecond(qint64 bytes, qint64 ns)
{
    return ns > 0 ? (static_cast<double>(bytes) / 1e6) / (static_cast<double>(ns) / 1e9) : 0.0;
}

QString Rate(qint64 bytes, qint64 ns)
{
    return QString::number(MegabytesPerSecond(bytes, ns), 'f', 0) + QStringLiteral(" MB/s");
}

QString MetText(bool met)
{
    return met ? QStringLiteral("met") : QStringLiteral("**missed**");
}

// A ratio row: ours against the raw cost, goal "ratio <= limit".
Row RatioRow(const QString& operation, qint64 ours, qint64 raw, double limit)
{
    const double ratio = static_cast<double>(ours) / static_cast<double>(raw);
    return {operation,
            Milliseconds(ours),
            Milliseconds(raw),
            QString::number(ratio, 'f', 2),
            QStringLiteral("ratio ≤ %1").arg(limit),
            MetText(ratio <= limit)};
}

// The same from the paired runs: the medians as above, the least and greatest of our runs beside our median, and
// the spread of the runs' own ratios beside the ratio, so that a table shows how far a single run may stray.
Row RatioRow(const QString& operation, const QList<qint64>& ours, const QList<qint64>& raw, double limit)
{
    Row row = RatioRow(operation, Median(ours), Median(raw), limit);
    if (!ours.isEmpty()) {
        const auto [fastest, slowest] = std::minmax_element(ours.cbegin(), ours.cend());
        row.Ours += QStringLiteral(" (runs %1–%2)").arg(Milliseconds(*fastest), Milliseconds(*slowest));
    }
    double least = 0;
    double most = 0;
    for (qsizetype i = 0; i < ours.size() && i < raw.size(); ++i) {
        const double ratio = static_cast<double>(ours.at(i)) / static_cast<double>(raw.at(i));
        least = i == 0 ? ratio : std::min(least, ratio);
        most = i == 0 ? ratio : std::max(most, ratio);
    }
    row.Ratio += QStringLiteral(" (runs %1–%2, %3 runs)").arg(least, 0, 'f', 2).arg(most, 0, 'f', 2).arg(ours.size());
    return row;
}

Row FailedRow(const QString& operation, const QString& goal, const QString& why)
{
    return {operation, QStringLiteral("failed: ") + why, QStringLiteral("—"), QStringLiteral("—"),
            goal,      QStringLiteral("**failed**")};
}

bool CopyTree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to)) {
        return false;
    }
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

// A program layout like the bundle's: "<root>/bin" for the program file's folder, "<root>/Resources" beside it.
bool MakeProgramFolder(const QString& root, const QString& resources)
{
    return QDir().mkpath(QDir(root).filePath(QStringLiteral("bin"))) &&
           CopyTree(resources, QDir(root).filePath(QStringLiteral("Resources")));
}

QString CpuModel()
{
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (cpuinfo.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : cpuinfo.readAll().split('\n')) {
            if (line.startsWith("model name")) {
                return QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
            }
        }
    }
    return QStringLiteral("unknown CPU");
}

QString SystemName()
{
    QFile release(QStringLiteral("/etc/os-release"));
    if (release.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : release.readAll().split('\n')) {
            if (line.startsWith("PRETTY_NAME=")) {
                return QString::fromUtf8(line.mid(12)).remove(QLatin1Char('"'));
            }
        }
    }
    return QStringLiteral("unknown system");
}

QString CipherVersion()
{
    sqlite3* db = nullptr;
    QString version;
    if (sqlite3_open(":memory:", &db) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            version = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return QStringLiteral("SQLCipher %1 (SQLite %2)").arg(version, QString::fromUtf8(sqlite3_libversion()));
}

WProjectView* OpenProjectWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<WProjectView*>(widget); window != nullptr && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

void CloseProjectWindows()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<WProjectView*>(widget)) {
            window->close();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Opens the project the way the program opens a path it is given (the open-document event: the path is claimed,
// a project window made, the project connected with the default key, ProjectInfo read and the record index list
// filled) and waits for the list's first drawing. The window, or nullptr; elapsed receives the nanoseconds.
WProjectView* OpenThroughWindow(App& app, const QString& path, qint64& elapsed)
{
    bool painted = false;
    PaintWatcher watcher(PaintWatcher::IsRecordIndexList, [&painted] { painted = true; });
    QElapsedTimer clock;
    clock.start();
    app.Event_OpenDocument(path);
    const QDeadlineTimer deadline(30000);
    while (!painted && !deadline.hasExpired() && OpenProjectWindow() != nullptr) {
        QCoreApplication::processEvents();
    }
    elapsed = clock.nsecsElapsed();
    return painted ? OpenProjectWindow() : nullptr;
}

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
        const WProjectView* window = OpenThroughWindow(app, project.Path, oursNs);
        const int rows = window != nullptr ? window->LBRecordIndex->topLevelItemCount() : -1;
        CloseProjectWindows();
        if (rows != project.IDTags.size()) {
            return FailedRow(
                operation, goal,
                QStringLiteral("the project window listed %1 of %2 records").arg(rows).arg(project.IDTags.size()));
        }
        const qint64 rawNs = RawSqlCipher::OpenAndReadIndex(path, key);
        if (rawNs < 0) {
            return FailedRow(operation, goal, QStringLiteral("plain SQLCipher cannot read it"));
        }
        if (run >= 0) {
            ours.append(oursNs);
            raw.append(rawNs);
        }
    }
    return RatioRow(operation, ours, raw, limit);
}

// One edit of the record index (one record marked) on the program's road, beside the floor of any such edit: one
// update of the stored index text with its commit.
Row MeasureIndexEdit(App& app, const BenchData::Project& project, int runs)
{
    const QString operation =
        QStringLiteral("mark one record in the record index of %L1 records (the whole index stored)")
            .arg(project.IDTags.size());
    const QString goal = QStringLiteral("ratio ≤ 1.5");
    qint64 openNs = 0;
    WProjectView* window = OpenThroughWindow(app, project.Path, openNs);
    sqlite3* db = RawSqlCipher::Open(QFile::encodeName(project.Path), MyIdentity::DefaultDatabaseKey());
    const QByteArray indexText = db != nullptr ? RawSqlCipher::ReadIndexText(db) : QByteArray();
    if (window == nullptr || indexText.isEmpty()) {
        RawSqlCipher::Close(db);
        CloseProjectWindows();
        return FailedRow(operation, goal, QStringLiteral("cannot open the project"));
    }
    // Ours and raw take turns; the first round warms the caches and is not counted. Each run marks another record,
    // spread over the list.
    QList<qint64> ours;
    QList<qint64> raw;
    const int count = window->LBRecordIndex->topLevelItemCount();
    for (int run = -1; run < runs; ++run) {
        const int row = static_cast<int>((static_cast<qint64>(run + 1) * 7919) % count);
        const qint64 oursNs = IndexEditRoad::MarkAndStore(*window, row);
        const qint64 rawNs = RawSqlCipher::StoreIndexText(db, indexText);
        if (oursNs < 0 || rawNs < 0) {
            RawSqlCipher::Close(db);
            CloseProjectWindows();
            return FailedRow(operation, goal,
                             oursNs < 0 ? QStringLiteral("the index was not stored") : QStringLiteral("raw failed"));
        }
        if (run >= 0) {
            ours.append(oursNs);
            raw.append(rawNs);
        }
    }
    RawSqlCipher::Close(db);
    CloseProjectWindows();
    return RatioRow(operation, ours, raw, 1.5);
}

// The first edit of the record index after the project is opened, on its own: it also checks once that every listed
// record has its Data row, which later edits do not. Each run opens the project afresh; the floor is the same update
// of the stored index text with its commit.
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
    QString failure = indexText.isEmpty() ? QStringLiteral("plain SQLCipher cannot read it") : QString();
    // The first round warms the file cache and the window's first-use costs and is not counted.
    for (int run = -1; run < runs && failure.isEmpty(); ++run) {
        qint64 openNs = 0;
        WProjectView* window = OpenThroughWindow(app, project.Path, openNs);
        const int count = window != nullptr ? window->LBRecordIndex->topLevelItemCount() : 0;
        const qint64 oursNs =
            count > 0
                ? IndexEditRoad::MarkAndStore(*window, static_cast<int>((static_cast<qint64>(run + 2) * 7919) % count))
                : -1;
        CloseProjectWindows();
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
    Row row = RatioRow(operation, ours, raw, 1.5);
    row.Goal = goal;
    row.Result = QStringLiteral("reported");
    return row;
}

// A folder of small text files for the import: count files of about bytes each, named in the order they are made.
bool MakeTextFolder(const QString& folder, int count, int bytes)
{
    if (!QDir().mkpath(folder)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        QByteArray text;
        for (int word = 0; text.size() < bytes; ++word) {
            text += (word % 12 == 11 ? "line\n" : "word") + QByteArray::number((i * 31 + word) % 977) + ' ';
        }
        QFile file(QDir(folder).filePath(QStringLiteral("note-%1.txt").arg(i, 5, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            return false;
        }
    }
    return true;
}

// The folder import on the program's road (the folder chosen through the file dialogue's seam, the files read and
// stored in timed batches with the progress window), each run into a fresh copy of a project of one record, beside the
// floor: the same files read and their rows inserted in one transaction, with the record index stored once.
Row MeasureFolderImport(App& app, const QString& templatePath, const QString& textFolder, int fileCount,
                        const QString& folder, int runs)
{
    const QString operation = QStringLiteral("import a folder of %L1 small text files as records (read, stored "
                                             "with the record index in one transaction per two seconds of reading, "
                                             "the progress window shown and painted every 0.1 s)")
                                  .arg(fileCount);
    const QString goal = QStringLiteral("ratio ≤ 2");
    QList<QByteArray> files;
    for (const QFileInfo& file : QDir(textFolder).entryInfoList(QDir::Files, QDir::Name)) {
        files.append(QFile::encodeName(file.filePath()));
    }
    QList<qint64> ours;
    QList<qint64> raw;
    QString failure;
    for (int run = -1; run < runs && failure.isEmpty(); ++run) {
        const QString target = QDir(folder).filePath(QStringLiteral("import.burrow"));
        const QString rawTarget = QDir(folder).filePath(QStringLiteral("raw-import.burrow"));
        QFile::remove(target);
        QFile::remove(rawTarget);
        if (!QFile::copy(templatePath, target) || !QFile::copy(templatePath, rawTarget)) {
            failure = QStringLiteral("cannot copy the project");
            break;
        }
        qint64 openNs = 0;
        WProjectView* window = OpenThroughWindow(app, target, openNs);
        int rowsAfter = -1;
        qint64 oursNs = -1;
        if (window != nullptr) {
            ModalSeam::QueueFileName(textFolder);
            QElapsedTimer clock;
            clock.start();
            const bool imported = ProjectTasks::ImportTextFolder(*window);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            oursNs = imported ? clock.nsecsElapsed() : -1;
            rowsAfter = window->LBRecordIndex->topLevelItemCount();
        }
        CloseProjectWindows();
        // The floor stores the index text the import left, so that both write as many index bytes at the end.
        sqlite3* imported = RawSqlCipher::Open(QFile::encodeName(target), MyIdentity::DefaultDatabaseKey());
        const QByteArray indexText = imported != nullptr ? RawSqlCipher::ReadIndexText(imported) : QByteArray();
        RawSqlCipher::Close(imported);
        // The key is derived on the connection's first read, which the program did when it opened the project: it
        // is done here before the clock starts as well.
        sqlite3* db = RawSqlCipher::Open(QFile::encodeName(rawTarget), MyIdentity::DefaultDatabaseKey());
        const bool keyed = db != nullptr && !RawSqlCipher::ReadIndexText(db).isEmpty();
        const qint64 rawNs =
            !keyed || indexText.isEmpty() ? -1 : RawSqlCipher::ReadFilesAndInsertRows(db, files, indexText);
        RawSqlCipher::Close(db);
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

// The display part of a record switch's raw cost: the loaded text read as styled text, set into a bare editor and
// painted once.
qint64 RawShow(QTextEdit& editor, const QByteArray& loadedText)
{
    QElapsedTimer clock;
    clock.start();
    StyledText::FromRtf(loadedText).ToDocument(*editor.document());
    editor.viewport()->repaint();
    return clock.nsecsElapsed();
}

QList<Row> MeasureRecordRows(App& app, const BenchData::Project& project)
{
    const QString switchOperation =
        QStringLiteral("switch records: save a modified 5 KB record and load the next (until the event loop is idle)");
    const QString largeOperation = QStringLiteral("save and load the record with %1 MB of attachments in three files")
                                       .arg(project.AttachmentFileBytes / (1024 * 1024));
    const QString missing = RecordRoad::Missing();
    WProjectView* window = nullptr;
    if (missing.isEmpty()) {
        qint64 openNs = 0;
        window = OpenThroughWindow(app, project.Path, openNs);
    }
    sqlite3* db = RawSqlCipher::Open(QFile::encodeName(project.Path), MyIdentity::DefaultDatabaseKey());
    if (db == nullptr || (missing.isEmpty() && window == nullptr)) {
        RawSqlCipher::Close(db);
        CloseProjectWindows();
        return {FailedRow(switchOperation, QStringLiteral("ratio ≤ 2"), QStringLiteral("cannot open the project")),
                FailedRow(largeOperation, QStringLiteral("ratio ≤ 1.2"), QStringLiteral("cannot open the project"))};
    }
    // Ours and raw take turns, so that both see the same state of the machine. Records 1 and up: the first one
    // carries the large attachments.
    QList<qint64> oursSwitch;
    QList<qint64> rawSwitch;
    QList<qint64> rawShown;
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
    for (int i = 0; i < 31; ++i) {
        const QString IDTag = project.IDTags.at(1 + i);
        const QString nextIDTag = project.IDTags.at(2 + i);
        // Both show the next record's text in its fonts and sizes; whichever came first would also pay for loading
        // those fonts and drawing their glyphs for the first time, so that is done beforehand, for both alike.
        RawShow(warmEditor, BenchData::RecordRtf(static_cast<quint32>(1000 + 2 + i), RecordTextBytes));
        settle();
        if (window != nullptr) {
            oursSwitch.append(RecordRoad::SaveAndLoadNext(*window, IDTag, nextIDTag));
        }
        QByteArray text = BenchData::RecordRtf(static_cast<quint32>(1000 + 1 + i), RecordTextBytes);
        text.insert(text.lastIndexOf('}'), " edited");
        QByteArray loadedText;
        const qint64 rawNs =
            RawSqlCipher::SaveTextAndLoadNext(db, IDTag.toUtf8(), text, nextIDTag.toUtf8(), &loadedText);
        rawSwitch.append(rawNs);
        rawShown.append(rawNs < 0 ? -1 : rawNs + RawShow(bareEditor, loadedText));
        // What the bare editor leaves for the event loop (the rest of its layout) must not run on the next switch's
        // clock.
        settle();
    }
    QList<qint64> oursLarge;
    QList<qint64> rawLarge;
    for (int run = 0; run < 5; ++run) {
        if (window != nullptr) {
            oursLarge.append(RecordRoad::SaveAndLoadWithAttachments(*window, project.AttachmentsIDTag));
        }
        rawLarge.append(RawSqlCipher::WriteAndReadContainer(
            db, project.AttachmentsIDTag.toUtf8(), project.AttachmentsContainer, project.AttachmentsListing.toUtf8()));
    }
    RawSqlCipher::Close(db);
    CloseProjectWindows();

    QList<Row> rows;
    const auto addRow = [&](const QString& operation, const QList<qint64>& ours, const QList<qint64>& raw, qint64 bytes,
                            double limit) {
        const QString goal = QStringLiteral("ratio ≤ %1").arg(limit);
        const qint64 rawNs = Median(raw);
        QString rawText = Milliseconds(rawNs);
        if (bytes > 0) {
            rawText += QStringLiteral(" (%1)").arg(Rate(bytes, rawNs));
        }
        if (raw.contains(-1)) {
            rows.append(FailedRow(operation, goal, QStringLiteral("plain SQLCipher failed")));
        } else if (!missing.isEmpty()) {
            rows.append({operation, QStringLiteral("not measured yet: ") + missing, rawText, QStringLiteral("—"), goal,
                         QStringLiteral("not measured")});
        } else if (ours.contains(-1)) {
            rows.append(FailedRow(operation, goal, QStringLiteral("the project window failed")));
        } else {
            Row row = RatioRow(operation, ours, raw, limit);
            row.Raw = rawText;
            rows.append(row);
        }
    };
    addRow(switchOperation + QStringLiteral(", database only"), oursSwitch, rawSwitch, 0, 2.0);
    addRow(switchOperation + QStringLiteral(", beside the raw save and load with the text read by our own RTF reader, "
                                            "set into a bare editor of the same size and painted once"),
           oursSwitch, rawShown, 0, 1.5);
    // The container is written once and read once.
    addRow(largeOperation, oursLarge, rawLarge, 2 * project.AttachmentsContainer.size(), 1.2);
    return rows;
}

Row MeasureQuickSearch(App& app, const BenchData::Project& project, int runs)
{
    const QString word = QStringLiteral("heron");
    const QString operation =
        QStringLiteral("quick search of the project of %L1 records for a word in one record in ten (the search field's "
                       "whole road: every record read and converted, the hits marked, counted and remembered)")
            .arg(project.IDTags.size());
    const QString goal = QStringLiteral("ratio ≤ 1.5");
    if (!SearchRoad::MarkRecords(project.Path, project.IDTags, word, 10)) {
        return FailedRow(operation, goal, QStringLiteral("cannot put the word into the records"));
    }
    qint64 openNs = 0;
    WProjectView* window = OpenThroughWindow(app, project.Path, openNs);
    sqlite3* db = RawSqlCipher::Open(QFile::encodeName(project.Path), MyIdentity::DefaultDatabaseKey());
    if (window == nullptr || db == nullptr) {
        RawSqlCipher::Close(db);
        CloseProjectWindows();
        return FailedRow(operation, goal, QStringLiteral("cannot open the project"));
    }
    // Ours and raw take turns; the first round warms the caches and is not counted.
    QList<qint64> ours;
    QList<qint64> raw;
    int found = 0;
    for (int run = -1; run < runs; ++run) {
        const qint64 oursNs = SearchRoad::QuickSearch(*window, word, found);
        const qint64 rawNs = SearchRoad::RawSelectAndScan(db);
        if (oursNs < 0 || rawNs < 0) {
            RawSqlCipher::Close(db);
            CloseProjectWindows();
            return FailedRow(operation, goal,
                             oursNs < 0 ? QStringLiteral("the search found nothing") : QStringLiteral("raw failed"));
        }
        if (run >= 0) {
            ours.append(oursNs);
            raw.append(rawNs);
        }
    }
    RawSqlCipher::Close(db);
    CloseProjectWindows();
    Row row = RatioRow(operation, ours, raw, 1.5);
    row.Ours += QStringLiteral(" (%L1 rows found)").arg(found);
    return row;
}

// Replaces a word that one record in a hundred holds in the stored texts of every record, on the program's road
// (`RecordReplacer`, one transaction with its commit), beside the floor of the same replacement.
Row MeasureReplace(const BenchData::Project& project, int runs)
{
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
        const qint64 rawNs = SearchRoad::RawReplaceInAllRecords(db, replacement.toUtf8(), word.toUtf8(), rawRecords);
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

// Exports every record of the open project window as RTF and as plain text through the program's own export task
// (the file name answered through the modal seam), each beside one select of all rows and a write of as many bytes.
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
    WProjectView* window = OpenThroughWindow(app, project.Path, openNs);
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
        QString failure = window == nullptr || db == nullptr ? QStringLiteral("cannot open the project") : QString();
        for (int run = -1; run < runs && failure.isEmpty(); ++run) {
            QFile::remove(target);
            ModalSeam::QueueFileName(target);
            QElapsedTimer clock;
            clock.start();
            const bool exported = ProjectTasks::ExportRecords(*window, options, true);
            const qint64 oursNs = clock.nsecsElapsed();
            const qint64 bytes = QFileInfo(target).size();
            const qint64 rawNs = RawSqlCipher::ReadAllRowsAndWrite(db, QFile::encodeName(rawTarget), bytes);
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
        row.Ours +=
            QStringLiteral(" (%1 MB written)").arg(static_cast<double>(QFileInfo(target).size()) / 1e6, 0, 'f', 1);
        row.Goal = goalOf(format);
        row.Result = MetText(row.Result == QLatin1String("met") && Median(ours) <= 2000000000);
        rows.append(row);
        QFile::remove(target);
        QFile::remove(rawTarget);
    }
    RawSqlCipher::Close(db);
    CloseProjectWindows();
    return rows;
}

QList<QByteArray> LoadTexts(const QString& path)
{
    QList<QByteArray> texts;
    Database database;
    if (!database.Connect(path, MyIdentity::DefaultDatabaseKey())) {
        return texts;
    }
    Statement select(database, QStringLiteral("SELECT Text FROM Data"));
    while (select.Step() == Statement::StepResult::Row) {
        texts.append(select.ColumnBytes(0));
    }
    return texts;
}

QList<Row> MeasureRtf(const BenchData::Project& project, int runs)
{
    const QString plainOperation =
        QStringLiteral("RTF of all %L1 records to plain text (`RtfReader::ReadPlainText`)").arg(project.IDTags.size());
    const QList<QByteArray> texts = LoadTexts(project.Path);
    qint64 bytes = 0;
    for (const QByteArray& text : texts) {
        bytes += text.size();
    }
    if (texts.size() != project.IDTags.size()) {
        return {FailedRow(plainOperation, QStringLiteral("≥ 100 MB/s"), QStringLiteral("cannot read the texts"))};
    }

    QList<qint64> plain;
    QList<qint64> scan;
    QList<qint64> styled;
    QList<qint64> written;
    qint64 plainCharacters = 0;
    qint64 writtenBytes = 0;
    quint64 scanResult = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        plainCharacters = 0;
        for (const QByteArray& text : texts) {
            plainCharacters += RtfReader::ReadPlainText(text).size();
        }
        plain.append(clock.nsecsElapsed());

        clock.restart();
        for (const QByteArray& text : texts) {
            scanResult += RawSqlCipher::ScanBytes(text.constData(), text.size());
        }
        scan.append(clock.nsecsElapsed());

        // Reading to styled text and writing it back, each timed on its own.
        qint64 readNs = 0;
        qint64 writeNs = 0;
        writtenBytes = 0;
        for (const QByteArray& text : texts) {
            clock.restart();
            const StyledText styledText = RtfReader::Read(text);
            readNs += clock.nsecsElapsed();
            clock.restart();
            writtenBytes += RtfWriter::Write(styledText).size();
            writeNs += clock.nsecsElapsed();
        }
        styled.append(readNs);
        written.append(writeNs);
    }
    if (plainCharacters < bytes / 2 || scanResult == 0) {
        return {FailedRow(plainOperation, QStringLiteral("≥ 100 MB/s"), QStringLiteral("the texts read as empty"))};
    }
    const qint64 plainNs = Median(plain);
    const qint64 scanNs = Median(scan);
    const qint64 styledNs = Median(styled);
    const qint64 writtenNs = Median(written);
    const QString scanText = QStringLiteral("%1 (%2)").arg(Milliseconds(scanNs), Rate(bytes, scanNs));
    const auto ofScan = [scanNs](qint64 ns) {
        return QStringLiteral("%1× the scan's time")
            .arg(static_cast<double>(ns) / static_cast<double>(scanNs), 0, 'f', 1);
    };
    return {
        {plainOperation, QStringLiteral("%1 (%2)").arg(Milliseconds(plainNs), Rate(bytes, plainNs)), scanText,
         ofScan(plainNs), QStringLiteral("≥ 100 MB/s"), MetText(MegabytesPerSecond(bytes, plainNs) >= 100.0)},
        {QStringLiteral("RTF of all records to styled text (`RtfReader::Read`)"),
         QStringLiteral("%1 (%2)").arg(Milliseconds(styledNs), Rate(bytes, styledNs)), scanText, ofScan(styledNs),
         QStringLiteral("report"), QStringLiteral("reported")},
        {QStringLiteral("styled text of all records to RTF (`RtfWriter::Write`)"),
         QStringLiteral("%1 (%2 written)").arg(Milliseconds(writtenNs), Rate(writtenBytes, writtenNs)), scanText,
         ofScan(writtenNs), QStringLiteral("report"), QStringLiteral("reported")},
    };
}

struct ChildResult
{
    bool Ok = false;
    QMap<QString, qint64> Values;
    QString Error;
};

ChildResult RunChild(const QStringList& arguments, const QProcessEnvironment& environment, qint64* startedAt)
{
    ChildResult result;
    QProcess process;
    process.setProgram(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bwk_bench_process")));
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    if (startedAt != nullptr) {
        *startedAt = MonotonicNanoseconds();
    }
    process.start();
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        result.Error = QStringLiteral("the process did not finish");
        return result;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        result.Error = QStringLiteral("the process ended with %1: %2")
                           .arg(process.exitCode())
                           .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed().right(200));
        return result;
    }
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2) {
            result.Values.insert(QString::fromLatin1(parts.at(0)), parts.at(1).toLongLong());
        }
    }
    result.Ok = true;
    return result;
}

// The whole process from its start to the first drawing of the project given on its command line: the record list
// and the first text the record editor shows by itself. Timed from the parent's clock before the child starts.
Row MeasureFirstText(const QString& programFolder, const QProcessEnvironment& environment,
                     const BenchData::Project& project, int runs)
{
    const QString operation = QStringLiteral("start the program with the %L1-record project on its command line, to "
                                             "the record list and the record editor's first text drawn, warm (whole "
                                             "process)")
                                  .arg(project.IDTags.size());
    const QString goal = QStringLiteral("≤ 0.40 s");
    QList<qint64> times;
    qint64 selected = -1;
    qint64 textCharacters = -1;
    // The first run warms the file cache and the settings; it is not counted.
    for (int run = -1; run < runs; ++run) {
        qint64 startedAt = 0;
        const ChildResult child =
            RunChild({QStringLiteral("first-text"), programFolder, project.Path}, environment, &startedAt);
        if (!child.Ok) {
            return FailedRow(operation, goal, child.Error);
        }
        if (child.Values.value(QStringLiteral("rows"), -1) != project.IDTags.size() ||
            child.Values.value(QStringLiteral("text-chars"), -1) <= 0) {
            return FailedRow(operation, goal,
                             QStringLiteral("the window listed %1 records and showed %2 characters")
                                 .arg(child.Values.value(QStringLiteral("rows"), -1))
                                 .arg(child.Values.value(QStringLiteral("text-chars"), -1)));
        }
        selected = child.Values.value(QStringLiteral("selected"));
        textCharacters = child.Values.value(QStringLiteral("text-chars"));
        if (run >= 0) {
            times.append(child.Values.value(QStringLiteral("drawn")) - startedAt);
        }
    }
    const qint64 median = Median(times);
    // No record is selected when a project opens: what the editor then shows by itself is its help text.
    const QString shown = selected == 0
                              ? QStringLiteral("no record selected on open, so the first text is the editor's help, "
                                               "%1 characters")
                                    .arg(textCharacters)
                              : QStringLiteral("%1 characters of the selected record").arg(textCharacters);
    return {operation,
            Milliseconds(median) + QStringLiteral(" (median of %1; %2)").arg(times.size()).arg(shown),
            QStringLiteral("—"),
            QStringLiteral("—"),
            goal,
            MetText(median <= 400000000)};
}

// The whole process's peak memory once the project's record list has been drawn, the median of three runs, in MB.
// Negative when a run failed; error then tells why.
double PeakMemoryOfOpen(const QString& programFolder, const QProcessEnvironment& environment,
                        const BenchData::Project& project, QString& error)
{
    QList<qint64> peaks;
    for (int run = 0; run < 3; ++run) {
        const ChildResult child = RunChild({QStringLiteral("open"), programFolder, project.Path}, environment, nullptr);
        if (!child.Ok) {
            error = child.Error;
            return -1;
        }
        if (child.Values.value(QStringLiteral("rows")) != project.IDTags.size()) {
            error = QStringLiteral("the project window listed %1 records")
                        .arg(child.Values.value(QStringLiteral("rows"), -1));
            return -1;
        }
        peaks.append(child.Values.value(QStringLiteral("peak-kb")));
    }
    // The peak is counted in kibibytes; goals are in MB.
    return static_cast<double>(Median(peaks)) * 1024.0 / 1e6;
}

// The peak memory with the large project open, and what it comes to per record beyond the start window's peak.
Row MeasureLargeOpenMemory(const QString& programRoot, const QString& temporaryFolder,
                           const BenchData::Project& project, double startWindowMegabytes)
{
    const QString operation =
        QStringLiteral("peak memory with the %L1-record project open (whole process)").arg(project.IDTags.size());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporaryFolder);
    QString error;
    const double peak =
        PeakMemoryOfOpen(QDir(programRoot).filePath(QStringLiteral("bin")), environment, project, error);
    if (peak < 0) {
        return FailedRow(operation, QStringLiteral("report"), error);
    }
    QString ours = QStringLiteral("%1 MB").arg(peak, 0, 'f', 1);
    if (startWindowMegabytes > 0) {
        ours += QStringLiteral(" (%1 KB per record beyond the start window's %2 MB)")
                    .arg((peak - startWindowMegabytes) * 1000.0 / static_cast<double>(project.IDTags.size()), 0, 'f', 2)
                    .arg(startWindowMegabytes, 0, 'f', 1);
    }
    return {operation,
            ours,
            QStringLiteral("—"),
            QStringLiteral("—"),
            QStringLiteral("report"),
            QStringLiteral("reported")};
}

QList<Row> MeasureProcesses(const QString& programRoot, const QString& temporaryFolder,
                            const BenchData::Project& project, int runs, double* startWindowMegabytes)
{
    const QString startupOperation = QStringLiteral("start the program to the start window, warm (whole process)");
    const QString memoryOperation =
        QStringLiteral("peak memory with the %L1-record project open (whole process)").arg(project.IDTags.size());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Its own temporary folder, so that the child holds the single-instance lock as a lone copy of the program does.
    environment.insert(QStringLiteral("TMPDIR"), temporaryFolder);
    const QString programFolder = QDir(programRoot).filePath(QStringLiteral("bin"));

    QList<Row> rows;
    QList<qint64> startups;
    QList<qint64> startupPeaks;
    QString startupError;
    // The first start makes the settings database; "warm" starts follow one that found everything in place.
    for (int run = -2; run < runs && startupError.isEmpty(); ++run) {
        qint64 startedAt = 0;
        const ChildResult child = RunChild({QStringLiteral("startup"), programFolder}, environment, &startedAt);
        if (!child.Ok || !child.Values.contains(QStringLiteral("shown"))) {
            startupError = child.Ok ? QStringLiteral("the start window was not reported") : child.Error;
        } else if (run >= 0) {
            startups.append(child.Values.value(QStringLiteral("shown")) - startedAt);
            startupPeaks.append(child.Values.value(QStringLiteral("peak-kb")));
        }
    }
    if (!startupError.isEmpty()) {
        rows.append(FailedRow(startupOperation, QStringLiteral("≤ 0.5 s"), startupError));
    } else {
        const qint64 startup = Median(startups);
        rows.append({startupOperation, Milliseconds(startup) + QStringLiteral(" (median of %1)").arg(startups.size()),
                     QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("report; ≤ 0.5 s"),
                     MetText(startup <= 500000000)});
    }

    rows.append(MeasureFirstText(programFolder, environment, project, runs));

    QString memoryError;
    const double peak = PeakMemoryOfOpen(programFolder, environment, project, memoryError);
    if (peak < 0) {
        rows.append(FailedRow(memoryOperation, QStringLiteral("≤ 150 MB"), memoryError));
    } else {
        QString ours = QStringLiteral("%1 MB").arg(peak, 0, 'f', 1);
        if (!startupPeaks.isEmpty()) {
            *startWindowMegabytes = static_cast<double>(Median(startupPeaks)) * 1024.0 / 1e6;
            ours += QStringLiteral(" (start window alone: %1 MB)").arg(*startWindowMegabytes, 0, 'f', 1);
        }
        rows.append({memoryOperation, ours, QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("≤ 150 MB"),
                     MetText(peak <= 150.0)});
    }
    return rows;
}

// The whole process's peak memory while it opens the project and exports every record in one format.
Row MeasureExportMemory(const QString& programRoot, const QString& temporaryFolder, const BenchData::Project& project,
                        const QString& outputFolder, const QString& format)
{
    const QString operation =
        QStringLiteral("peak memory of opening the project and exporting all %L1 records as %2 "
                       "(whole process)")
            .arg(project.IDTags.size())
            .arg(format == OutputOptionKeys::FormatRtf ? QStringLiteral("RTF") : QStringLiteral("plain text"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporaryFolder);
    const ChildResult child = RunChild({QStringLiteral("export"), QDir(programRoot).filePath(QStringLiteral("bin")),
                                        project.Path, outputFolder, format},
                                       environment, nullptr);
    if (!child.Ok || child.Values.value(QStringLiteral("exported")) <= 0) {
        return FailedRow(operation, QStringLiteral("≤ 150 MB"),
                         child.Ok ? QStringLiteral("nothing was exported") : child.Error);
    }
    const double peak = static_cast<double>(child.Values.value(QStringLiteral("peak-kb"))) * 1024.0 / 1e6;
    return {operation,
            QStringLiteral("%1 MB (%2 MB written)")
                .arg(peak, 0, 'f', 1)
                .arg(static_cast<double>(child.Values.value(QStringLiteral("exported"))) / 1e6, 0, 'f', 1),
            QStringLiteral("—"),
            QStringLiteral("—"),
            QStringLiteral("≤ 150 MB"),
            MetText(peak <= 150.0)};
}

void PrintTable(const QList<Row>& rows)
{
    QTextStream& out = Out();
    out << "| operation | ours | raw cost | ratio | goal | result |\n";
    out << "|---|---|---|---|---|---|\n";
    for (const Row& row : rows) {
        out << "| " << row.Operation << " | " << row.Ours << " | " << row.Raw << " | " << row.Ratio << " | " << row.Goal
            << " | " << row.Result << " |\n";
    }
    out.flush();
}

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform warns about every window feature it lacks; those lines would bury the progress output.
void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support"))) {
        return;
    }
    defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    defaultHandler = qInstallMessageHandler(FilterMessages);
    QTemporaryDir root;
    if (!root.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const QString resources = QStringLiteral(BWK_SOURCE_DIR "/resources");
    const QString benchRoot = QDir(root.path()).filePath(QStringLiteral("bench"));
    const QString childRoot = QDir(root.path()).filePath(QStringLiteral("process"));
    const QString benchTemporary = QDir(root.path()).filePath(QStringLiteral("tmp-bench"));
    const QString childTemporary = QDir(root.path()).filePath(QStringLiteral("tmp-process"));
    const QString dataFolder = QDir(root.path()).filePath(QStringLiteral("data"));
    if (!MakeProgramFolder(benchRoot, resources) || !MakeProgramFolder(childRoot, resources) ||
        !QDir().mkpath(benchTemporary) || !QDir().mkpath(childTemporary) || !QDir().mkpath(dataFolder)) {
        std::fprintf(stderr, "cannot lay out the program folders in %s\n", qPrintable(root.path()));
        return 1;
    }
    // The single-instance lock lives in the temporary folder: this run's own, so that programs or tests running
    // beside the benchmark neither block it nor are blocked by it.
    qputenv("TMPDIR", QFile::encodeName(benchTemporary));

    App app(argc, argv, QDir(benchRoot).filePath(QStringLiteral("bin")));
    ProgramParts::Register();
    ModalSeam::SetScripted(true);
    LocalizedText::SetTranslationFolder(QDir(app.ResourcesFolder()).filePath(QStringLiteral("translations")));
    app.Event_Open();

    QTextStream& out = Out();
    out << "Measured " << QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm")) << " UTC on "
        << QThread::idealThreadCount() << " × " << CpuModel() << ", " << SystemName() << "; Qt " << qVersion() << " ("
        << QGuiApplication::platformName() << " platform), " << CipherVersion() << ".\n\n";
    out.flush();

    // Each road has a name; --only=NAME,NAME runs just those (to measure a changed row again, or to profile one).
    QStringList only;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QLatin1String("--only="))) {
            only = argument.mid(7).split(u',', Qt::SkipEmptyParts);
        }
    }
    const auto wanted = [&only](const QStringList& roads) {
        return only.isEmpty() ||
               std::any_of(roads.cbegin(), roads.cend(), [&only](const QString& road) { return only.contains(road); });
    };
    const QStringList smallRoads = {QStringLiteral("open"),    QStringLiteral("mark"),    QStringLiteral("rtf"),
                                    QStringLiteral("record"),  QStringLiteral("search"),  QStringLiteral("export"),
                                    QStringLiteral("replace"), QStringLiteral("process"), QStringLiteral("memory")};
    const QStringList largeRoads = {QStringLiteral("large-open"),   QStringLiteral("large-mark"),
                                    QStringLiteral("large-search"), QStringLiteral("large-export"),
                                    QStringLiteral("process"),      QStringLiteral("memory")};

    QList<Row> rows;
    QString error;
    BenchData::Project project;
    if (wanted(smallRoads)) {
        Progress(QStringLiteral("Making a project of %L1 records and %2 MB of attachments…")
                     .arg(RecordCount)
                     .arg(AttachmentBytes / (1024 * 1024)));
        QElapsedTimer generation;
        generation.start();
        if (!BenchData::Generate(QDir(dataFolder).filePath(QStringLiteral("Benchmark.burrow")), RecordCount,
                                 RecordTextBytes, AttachmentBytes, project, error)) {
            std::fprintf(stderr, "cannot make the benchmark project: %s\n", qPrintable(error));
            return 1;
        }
        out << "Data: " << QLocale::system().toString(project.IDTags.size()) << " records, "
            << QString::number(static_cast<double>(project.TextBytes) / 1e6, 'f', 1) << " MB of RTF (about "
            << project.TextBytes / project.IDTags.size() << " bytes each); one record with "
            << project.AttachmentFileBytes / (1024 * 1024) << " MiB of attachments in three files; project file "
            << QString::number(static_cast<double>(QFileInfo(project.Path).size()) / 1e6, 'f', 1) << " MB, made in "
            << Milliseconds(generation.nsecsElapsed()) << ". Times are medians; MB = 10^6 bytes.\n\n";
        out.flush();
    }

    if (wanted({QStringLiteral("open")})) {
        Progress(QStringLiteral("Opening the project…"));
        rows.append(MeasureOpen(app, project, 7, 1.5));
    }
    if (wanted({QStringLiteral("mark")})) {
        Progress(QStringLiteral("Marking records…"));
        rows.append(MeasureIndexEdit(app, project, 9));
        rows.append(MeasureFirstIndexEdit(app, project, 5));
    }
    // The RTF rows read the texts as generated, before the record rows change some of them.
    QList<Row> rtfRows;
    if (wanted({QStringLiteral("rtf")})) {
        Progress(QStringLiteral("Reading and writing RTF…"));
        rtfRows = MeasureRtf(project, 3);
    }
    if (wanted({QStringLiteral("record")})) {
        Progress(QStringLiteral("Saving and loading records…"));
        rows.append(MeasureRecordRows(app, project));
    }
    if (wanted({QStringLiteral("search")})) {
        Progress(QStringLiteral("Searching the project…"));
        rows.append(MeasureQuickSearch(app, project, 5));
    }
    rows.append(rtfRows);
    if (wanted({QStringLiteral("export")})) {
        Progress(QStringLiteral("Exporting records…"));
        rows.append(
            MeasureExport(app, project, dataFolder, 5, {OutputOptionKeys::FormatRtf, OutputOptionKeys::FormatText}));
    }
    if (wanted({QStringLiteral("replace")})) {
        Progress(QStringLiteral("Replacing a word in all records…"));
        rows.append(MeasureReplace(project, 5));
    }
    if (wanted({QStringLiteral("import")})) {
        Progress(QStringLiteral("Importing a folder of %L1 text files…").arg(ImportFileCount));
        const QString textFolder = QDir(dataFolder).filePath(QStringLiteral("text-files"));
        BenchData::Project importProject;
        if (!MakeTextFolder(textFolder, ImportFileCount, ImportFileBytes) ||
            !BenchData::Generate(QDir(dataFolder).filePath(QStringLiteral("ImportInto.burrow")), 1, ImportFileBytes, 0,
                                 importProject, error)) {
            std::fprintf(stderr, "cannot make the data of the folder import: %s\n", qPrintable(error));
            return 1;
        }
        rows.append(MeasureFolderImport(app, importProject.Path, textFolder, ImportFileCount, dataFolder, 3));
    }
    BenchData::Project largeProject;
    if (wanted(largeRoads)) {
        Progress(QStringLiteral("Making a project of %L1 records…").arg(LargeRecordCount));
        if (!BenchData::Generate(QDir(dataFolder).filePath(QStringLiteral("Large.burrow")), LargeRecordCount,
                                 LargeRecordTextBytes, 0, largeProject, error)) {
            std::fprintf(stderr, "cannot make the large project: %s\n", qPrintable(error));
            return 1;
        }
    }
    if (wanted({QStringLiteral("large-open")})) {
        Progress(QStringLiteral("Opening the large project…"));
        rows.append(MeasureOpen(app, largeProject, 3, 2.0));
    }
    if (wanted({QStringLiteral("large-mark")})) {
        Progress(QStringLiteral("Marking records in the large project…"));
        rows.append(MeasureIndexEdit(app, largeProject, 7));
        rows.append(MeasureFirstIndexEdit(app, largeProject, 3));
    }
    if (wanted({QStringLiteral("large-search")})) {
        Progress(QStringLiteral("Searching the large project…"));
        rows.append(MeasureQuickSearch(app, largeProject, 3));
    }
    if (wanted({QStringLiteral("large-export")})) {
        Progress(QStringLiteral("Exporting the large project…"));
        rows.append(MeasureExport(app, largeProject, dataFolder, 3, {OutputOptionKeys::FormatText}));
    }
    if (wanted({QStringLiteral("process")})) {
        Progress(QStringLiteral("Starting the program…"));
        double startWindowMegabytes = 0;
        rows.append(MeasureProcesses(childRoot, childTemporary, project, 9, &startWindowMegabytes));
        rows.append(MeasureLargeOpenMemory(childRoot, childTemporary, largeProject, startWindowMegabytes));
    }
    if (wanted({QStringLiteral("memory")})) {
        for (const BenchData::Project* exported : {&project, &largeProject}) {
            for (const QString& format : {OutputOptionKeys::FormatRtf, OutputOptionKeys::FormatText}) {
                rows.append(MeasureExportMemory(childRoot, childTemporary, *exported, dataFolder, format));
            }
        }
    }

    PrintTable(rows);
    out << "\nOpening is measured on the program's own road for a path it is given (the open-document event: a "
           "project window connects, reads `ProjectInfo`, fills the record index list) up to the list's first "
           "drawing; its raw cost is sqlite3_open_v2, sqlite3_key_v2 and the select of the record index. The raw cost "
           "of the quick search is one select of every record's IDTag, text, attachments and hyperlinks with the text "
           "bytes scanned. The byte scan reads each byte of the same RTF once and classifies it.\n\n";
    out.flush();
    app.Event_Close();

    bool failed = false;
    for (const Row& row : rows) {
        failed = failed || row.Result == QLatin1String("**failed**");
    }
    return failed ? 1 : 0;
}
