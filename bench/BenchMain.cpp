// The benchmark: makes a large project with the program's own store code, then measures each operation of the main
// road beside the raw cost of the same bytes (plain SQLCipher calls, a plain byte scan) in the same run, and prints
// one Markdown table. Ratios, not absolute times, are the goals, because the machines it runs on are noisy.
//
//   bwk_bench            (scripts/bench builds it in Release and runs it)
//   bwk_bench --only=search,large-search     (just those roads: open, mark, rtf, record, search, export, replace,
//                                             import, large-open, large-mark, large-search, large-export, process,
//                                             memory, growth)
//
// growth runs only when it is named: its own table of the roads that read or rewrite every record, on projects of
// 1,000, 10,000 and 100,000 records, in three rounds whose verdicts must agree (--growth-rounds=N for another count;
// scripts/bench runs it offscreen).

#include "BenchData.h"
#include "BenchTable.h"
#include "GrowthTable.h"
#include "LoadAverage.h"
#include "ProcessMeasures.h"
#include "RawSqlCipher.h"
#include "RoadMeasures.h"
#include "TimedBackups.h"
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

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <sqlcipher/sqlite3.h>

namespace {

using namespace BenchTable;
using namespace ProcessMeasures;
using namespace RoadMeasures;

// With RecordTextBytes this makes at least 50 MB of RTF, since 10,000 records have 5,000 bytes or
// more each.
constexpr int RecordCount = 10000;
// The large project for the rows that must stay flat as the record index grows.
constexpr int LargeRecordCount = 100000;
// The least RTF a record of the large project is written with; with its header a record comes to about twice that.
constexpr int LargeRecordTextBytes = 300;
// A lower bound, not an exact size: RecordRtf stops at the first paragraph that reaches it.
constexpr int RecordTextBytes = 5000;
// Counted in binary units, 20,971,520 bytes, while the table's MB are 10^6 bytes. A whole number
// of MiB keeps the printed size exact, as it is found by integer division.
constexpr qint64 AttachmentBytes = 20 * 1024 * 1024;
// The folder import: many small plain-text files.
constexpr int ImportFileCount = 10000;
// Also the text size of the single record in the project that the files are imported into.
constexpr int ImportFileBytes = 300;

// Copies the files and folders below one folder into another, which is made if needed. It stops at
// the first failure and leaves what was copied so far. Hidden entries are not copied, as the
// filter does not ask for them.
bool CopyTree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to)) {
        return false;
    }
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        // An existing folder is accepted, but QFile::copy refuses to overwrite a file, so the
        // target must not hold any of these files yet.
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

// A program layout like the bundle's: "<root>/bin" for the program file's folder, "<root>/Resources" beside it.
bool MakeProgramFolder(const QString& root, const QString& resources)
{
    // The bin folder stays empty here; main passes its path to App as the place of the program
    // file.
    return QDir().mkpath(QDir(root).filePath(QStringLiteral("bin"))) &&
           CopyTree(resources, QDir(root).filePath(QStringLiteral("Resources")));
}

// Takes the first "model name" line, since Linux repeats it for each logical processor. Where the
// file or the line is absent, as on some architectures, the fallback text is returned.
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
                // The prefix PRETTY_NAME= is 12 characters long; the quotes around the value are
                // dropped.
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
            // The text belongs to the statement and is gone once that is finalised, so it is
            // copied into the QString first.
            version = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
    }
    // Runs after a failed open too, because sqlite3_open can hand out a handle that still has to
    // be closed.
    sqlite3_close(db);
    return QStringLiteral("SQLCipher %1 (SQLite %2)").arg(version, QString::fromUtf8(sqlite3_libversion()));
}

// Reads all texts into memory. A failed connection gives an empty list, and a failed step ends the
// loop early with a shorter one; neither is reported here, so the caller has to compare the count.
// The order of the rows is not fixed.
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

// Times three conversions and a plain byte scan over the same texts, which are loaded before any
// clock starts, so that reading and decrypting the database stay out of the figures. Only the
// conversion to plain text has a goal; the other two rows are just reported. A failure gives one
// row in place of the three.
QList<Row> MeasureRtf(const BenchData::Project& project, int runs)
{
    // Named up front because the failure rows below carry the same name.
    const QString plainOperation =
        QStringLiteral("RTF of all %L1 records to plain text (`RtfReader::ReadPlainText`)").arg(project.IDTags.size());
    const QList<QByteArray> texts = LoadTexts(project.Path);
    qint64 bytes = 0;
    for (const QByteArray& text : texts) {
        bytes += text.size();
    }
    // LoadTexts reports no error itself; a count that differs from the project's keys shows that
    // something was not read.
    if (texts.size() != project.IDTags.size()) {
        return {FailedRow(plainOperation, QStringLiteral("≥ 100 MB/s"), QStringLiteral("cannot read the texts"))};
    }

    QList<qint64> plain;
    QList<qint64> scan;
    QList<qint64> styled;
    QList<qint64> written;
    qint64 plainCharacters = 0;
    qint64 writtenBytes = 0;
    // Summed over all rounds and checked after the loop, so the scan has a result that is used and
    // its work cannot be optimised away.
    quint64 scanResult = 0;
    // The first round warms the caches and is not counted, as for every other row.
    for (int run = -1; run < runs; ++run) {
        // The loop starts at -1, so runs = 3 makes four rounds and three samples.
        const bool counted = run >= 0;
        QElapsedTimer clock;
        clock.start();
        // Reset in each round, so that after the loop it holds one round's characters and can be
        // compared with the bytes of one pass.
        plainCharacters = 0;
        for (const QByteArray& text : texts) {
            plainCharacters += RtfReader::ReadPlainText(text).size();
        }
        if (counted) {
            plain.append(clock.nsecsElapsed());
        }

        clock.restart();
        for (const QByteArray& text : texts) {
            scanResult += RawSqlCipher::ScanBytes(text.constData(), text.size());
        }
        if (counted) {
            scan.append(clock.nsecsElapsed());
        }

        // Reading to styled text and writing it back, each timed on its own.
        qint64 readNs = 0;
        // Reading and writing alternate text by text, so each has its own sum. This way only one
        // StyledText is alive at a time, not one for each record.
        qint64 writeNs = 0;
        writtenBytes = 0;
        for (const QByteArray& text : texts) {
            clock.restart();
            // It is destroyed at the end of the pass, after the writing time has been taken and
            // before the clock restarts, so freeing it counts for neither side.
            const StyledText styledText = RtfReader::Read(text);
            readNs += clock.nsecsElapsed();
            clock.restart();
            writtenBytes += RtfWriter::Write(styledText).size();
            writeNs += clock.nsecsElapsed();
        }
        if (counted) {
            styled.append(readNs);
            written.append(writeNs);
        }
    }
    // Guards against a fast but useless result: 50,000,000 bytes of RTF must give at least
    // 25,000,000 plain characters. Without this a reader that returned nothing would easily meet
    // the goal.
    if (plainCharacters < bytes / 2 || scanResult == 0) {
        return {FailedRow(plainOperation, QStringLiteral("≥ 100 MB/s"), QStringLiteral("the texts read as empty"))};
    }
    const qint64 plainNs = Median(plain);
    const qint64 scanNs = Median(scan);
    const qint64 styledNs = Median(styled);
    const qint64 writtenNs = Median(written);
    const QString scanText = QStringLiteral("%1 (%2)").arg(Milliseconds(scanNs), Rate(bytes, scanNs));
    // Example: 400 ms against a scan of 50 ms gives "8.0× the scan's time".
    const auto ofScan = [scanNs](qint64 ns) {
        return QStringLiteral("%1× the scan's time")
            .arg(static_cast<double>(ns) / static_cast<double>(scanNs), 0, 'f', 1);
    };
    // The values of a row are the operation, the program's time, the raw cost, their ratio, the
    // goal and the verdict. The reading rows take their rate from the RTF read, the writing row
    // from the RTF it produced.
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

// The handler that was installed before FilterMessages. It is set at the start of main, and
// FilterMessages passes on to it whatever it does not drop.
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

// Lays out temporary program folders, starts the App in this process, runs the wanted roads one
// after another and prints their rows as one table at the end. Data that cannot be made ends the
// run at once with 1; a failed measurement only becomes a row, and the roads after it still run.
int main(int argc, char** argv)
{
    defaultHandler = qInstallMessageHandler(FilterMessages);
    // Holds everything the run writes and is deleted with its content when main returns. It is
    // declared before the App, so it is destroyed after it.
    QTemporaryDir root;
    if (!root.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const QString resources = QStringLiteral(BWK_SOURCE_DIR "/resources");
    // This process and the processes it starts get separate program and temporary folders. With a
    // shared temporary folder a child would meet the single-instance lock that this process holds.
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

    // Must come after TMPDIR is set, or the lock would be looked for in the common temporary
    // folder.
    App app(argc, argv, QDir(benchRoot).filePath(QStringLiteral("bin")));
    ProgramParts::Register();
    // No one is there to answer a dialogue, so one that appears unexpectedly must not block the
    // run.
    ModalSeam::SetScripted(true);
    LocalizedText::SetTranslationFolder(QDir(app.ResourcesFolder()).filePath(QStringLiteral("translations")));
    app.Event_Open();
    TimedBackups::TurnOff(app);

    QTextStream& out = Out();
    out << "Measured " << QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm")) << " UTC on "
        << QThread::idealThreadCount() << " × " << CpuModel() << ", " << SystemName() << "; Qt " << qVersion() << " ("
        << QGuiApplication::platformName() << " platform), " << CipherVersion() << ".\n\n";
    // Flushed so that the heading can be read while the long measurements still run.
    out.flush();

    // Each road has a name; --only=NAME,NAME runs just those (to measure a changed row again, or to profile one).
    QStringList only;
    int growthRounds = 3;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QLatin1String("--only="))) {
            // The prefix is 7 characters long. Empty names are dropped, so a bare "--only=" leaves
            // the list empty and selects the same roads as no option. A second "--only=" replaces
            // the first.
            only = argument.mid(7).split(u',', Qt::SkipEmptyParts);
        } else if (argument.startsWith(QLatin1String("--growth-rounds="))) {
            // Text that is not a number converts to 0, which is raised to 1, so at least one round
            // is made.
            growthRounds = std::max(1, argument.mid(16).toInt());
        }
    }
    // True if no names were given or if one of the roads is among them. A misspelt name matches
    // nothing, so its road is skipped without a message.
    const auto wanted = [&only](const QStringList& roads) {
        return only.isEmpty() ||
               std::any_of(roads.cbegin(), roads.cend(), [&only](const QString& road) { return only.contains(road); });
    };
    // The roads that read the small project; if none is wanted, it is not made. A new road that
    // uses it must be added here, or it would get an empty Project when named alone. "process" and
    // "memory" stand in both lists because they use both projects, and "import" in neither because
    // it makes its own.
    const QStringList smallRoads = {QStringLiteral("open"),    QStringLiteral("mark"),    QStringLiteral("rtf"),
                                    QStringLiteral("record"),  QStringLiteral("search"),  QStringLiteral("export"),
                                    QStringLiteral("replace"), QStringLiteral("process"), QStringLiteral("memory")};
    const QStringList largeRoads = {QStringLiteral("large-open"),   QStringLiteral("large-mark"),
                                    QStringLiteral("large-search"), QStringLiteral("large-export"),
                                    QStringLiteral("process"),      QStringLiteral("memory")};

    bool failed = false;
    // Looks in the list directly instead of calling wanted, which would be true for an empty list
    // and start this long road in every plain run.
    if (only.contains(QStringLiteral("growth"))) {
        Progress(QStringLiteral("Measuring the growth from 1,000 to 100,000 records…"));
        const QString loadBefore = LoadAverage::Now();
        // Starts the exit code with the verdict of the growth table, whose rows are not among
        // those checked at the end.
        failed = !GrowthTable::MeasureAndPrint(app, dataFolder, childRoot, childTemporary, growthRounds);
        out << LoadAverage::Line(loadBefore, LoadAverage::Now()) << "\n";
        out.flush();
    }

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
        // The division needs at least one record, which RecordCount guarantees once Generate has
        // succeeded.
        out << "Data: " << QLocale::system().toString(project.IDTags.size()) << " records, "
            << QString::number(static_cast<double>(project.TextBytes) / 1e6, 'f', 1) << " MB of RTF (about "
            << project.TextBytes / project.IDTags.size() << " bytes each); one record with "
            << project.AttachmentFileBytes / (1024 * 1024) << " MiB of attachments in three files; project file "
            << QString::number(static_cast<double>(QFileInfo(project.Path).size()) / 1e6, 'f', 1) << " MB, made in "
            << Milliseconds(generation.nsecsElapsed()) << ". Times are medians; MB = 10^6 bytes.\n\n";
        out.flush();
    }

    // Read after the small project is made, so that the two load figures enclose the measured
    // roads and not that work. Making the import and large projects does fall between them.
    const QString loadBefore = LoadAverage::Now();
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
        rows.append(MeasureRecordRows(app, project, RecordTextBytes));
    }
    if (wanted({QStringLiteral("search")})) {
        Progress(QStringLiteral("Searching the project…"));
        rows.append(MeasureQuickSearch(app, project, 5));
    }
    // Measured before the record rows but added here, so that the table shows them after the
    // search.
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
        // The target of the import starts with one small record; with 0 attachment bytes Generate
        // skips the attachments altogether.
        BenchData::Project importProject;
        if (!MakeTextFolder(textFolder, ImportFileCount, ImportFileBytes) ||
            !BenchData::Generate(QDir(dataFolder).filePath(QStringLiteral("ImportInto.burrow")), 1, ImportFileBytes, 0,
                                 importProject, error)) {
            std::fprintf(stderr, "cannot make the data of the folder import: %s\n", qPrintable(error));
            return 1;
        }
        rows.append(MeasureFolderImport(app, importProject.Path, textFolder, ImportFileCount, dataFolder, 3));
    }
    // Declared outside the block because the large, process and memory roads below share it. It
    // stays empty when none of them is wanted.
    BenchData::Project largeProject;
    if (wanted(largeRoads)) {
        Progress(QStringLiteral("Making a project of %L1 records…").arg(LargeRecordCount));
        if (!BenchData::Generate(QDir(dataFolder).filePath(QStringLiteral("Large.burrow")), LargeRecordCount,
                                 LargeRecordTextBytes, 0, largeProject, error)) {
            std::fprintf(stderr, "cannot make the large project: %s\n", qPrintable(error));
            return 1;
        }
        // MeanRecordSize words the mean here, since records this small can fall below 1,000 bytes,
        // where it switches from KB to bytes.
        out << "Large project: " << QLocale::system().toString(largeProject.IDTags.size()) << " records, "
            << QString::number(static_cast<double>(largeProject.TextBytes) / 1e6, 'f', 1) << " MB of RTF ("
            << BenchData::MeanRecordSize(largeProject) << " each); project file "
            << QString::number(static_cast<double>(QFileInfo(largeProject.Path).size()) / 1e6, 'f', 1) << " MB.\n\n";
        out.flush();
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
        // Passed by address to the first call and by value to the second, so the two calls must
        // keep this order.
        double startWindowMegabytes = 0;
        rows.append(MeasureProcesses(childRoot, childTemporary, project, 9, &startWindowMegabytes));
        rows.append(MeasureLargeOpenMemory(childRoot, childTemporary, largeProject, startWindowMegabytes));
    }
    if (wanted({QStringLiteral("memory")})) {
        // Two projects in two formats make four rows. The list holds pointers, so the projects are
        // not copied into it.
        for (const BenchData::Project* exported : {&project, &largeProject}) {
            for (const QString& format : {OutputOptionKeys::FormatRtf, OutputOptionKeys::FormatText}) {
                rows.append(MeasureExportMemory(childRoot, childTemporary, *exported, dataFolder, format));
            }
        }
    }

    const QString loadAfter = LoadAverage::Now();
    // Without rows, as when only growth was named, the table, its notes and the load line are left
    // out.
    if (!rows.isEmpty()) {
        PrintTable(rows);
        // These notes describe what the road measurements do, so they have to change together with
        // them.
        out << "\nOpening is measured on the program's own road for a path it is given (the open-document event: "
               "a project window connects, reads `ProjectInfo`, fills the record index list) up to the list's first "
               "drawing; its raw cost is sqlite3_open_v2, sqlite3_key_v2 and the select of the record index. The raw "
               "cost of the quick search is one select of every record's IDTag, text, attachments and hyperlinks with "
               "the text bytes scanned, and the search history written with its commit into a ProjectInfo row that "
               "holds no record index (what writing the history's own bytes costs); every run searches a word no "
               "earlier run searched, so that each query is new to the history. The byte scan reads each byte of the "
               "same RTF once and classifies it. Every road and its floor first run one round that is not counted.\n\n"
            << LoadAverage::Line(loadBefore, loadAfter) << "\n";
        out.flush();
    }
    app.Event_Close();

    // One failed row is enough for exit code 1, and a failure already noted by the growth table is
    // kept.
    for (const Row& row : rows) {
        failed = failed || IsFailed(row);
    }
    return failed ? 1 : 0;
}
