/*
 * Runs the helper program bwk_bench_process in separate processes and turns what it prints into
 * table rows or peaks in MB. RunChild starts it with a mode word (startup, first-text, open or
 * export) and collects its output as names with numbers. Times are the difference between a clock
 * reading taken here before the start and one the child reports, so both sides must use the same
 * clock. MeasureProcesses also hands out the start window's peak, the figure
 * MeasureLargeOpenMemory takes to work out a cost per record.
 */
#include "ProcessMeasures.h"

#include "output/OutputOptionKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <ctime>

namespace ProcessMeasures {

using namespace BenchTable;

namespace {

qint64 MonotonicNanoseconds()
{
    // The monotonic clock is common to the processes of one machine and is not moved when the wall
    // clock is set, so a reading from a child can be set against one taken here.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The environment of a child: its own temporary folder, so that it holds the single-instance lock as a lone copy of
// the program does.
QProcessEnvironment ChildEnvironment(const QString& temporaryFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Replaces a TMPDIR inherited from the parent; the other variables pass through unchanged.
    environment.insert(QStringLiteral("TMPDIR"), temporaryFolder);
    return environment;
}

// What one child reported. Values is filled only on success and Error only on failure, so a lookup
// after a failure gives the default, not a half-read figure.
struct ChildResult
{
    bool Ok = false;
    QMap<QString, qint64> Values;
    QString Error;
};

// Blocks until the child has ended. startedAt receives the clock just before the start, so the
// time counts the creation of the process too; callers that want only memory pass null.
ChildResult RunChild(const QStringList& arguments, const QProcessEnvironment& environment, qint64* startedAt)
{
    ChildResult result;
    QProcess process;
    process.setProgram(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bwk_bench_process")));
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    // Standard output carries the figures and is parsed, so error messages must not mix with it;
    // they are read separately for the failure text.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    if (startedAt != nullptr) {
        *startedAt = MonotonicNanoseconds();
    }
    process.start();
    // Waits up to three minutes. A helper that cannot be started also gives false here and gets
    // the same message. The second wait lets the killed process end before the QProcess is
    // destroyed.
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        result.Error = QStringLiteral("the process did not finish");
        return result;
    }
    // A crash is tested apart from the exit code, since the code means nothing after one.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        result.Error = QStringLiteral("the process ended with %1: %2")
                           .arg(process.exitCode())
                           .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed().right(200));
        return result;
    }
    // Only lines of exactly two words count: "peak-kb 51200" is stored as 51200 under peak-kb, and
    // other output is passed over. A name printed twice keeps its last number.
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
        // The default of -1 makes a missing figure fail the test. A time is of use only if the
        // window listed the whole project and drew some text.
        if (child.Values.value(QStringLiteral("rows"), -1) != project.IDTags.size() ||
            child.Values.value(QStringLiteral("text-chars"), -1) <= 0) {
            return FailedRow(operation, goal,
                             QStringLiteral("the window listed %1 records and showed %2 characters")
                                 .arg(child.Values.value(QStringLiteral("rows"), -1))
                                 .arg(child.Values.value(QStringLiteral("text-chars"), -1)));
        }
        selected = child.Values.value(QStringLiteral("selected"));
        textCharacters = child.Values.value(QStringLiteral("text-chars"));
        // With runs = 5 six children start and five times are kept. At least one run is needed, or
        // the median below has nothing to work on.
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
    // The 400,000,000 nanoseconds are the 0.40 s of the goal text; the two must be changed
    // together.
    return {operation,
            Milliseconds(median) + QStringLiteral(" (median of %1; %2)").arg(times.size()).arg(shown),
            QStringLiteral("—"),
            QStringLiteral("—"),
            goal,
            MetText(median <= 400000000)};
}

// The peak of a child that opens the project, the median of three runs, in MB; negative on failure.
double PeakMemoryOfOpen(const QString& programFolder, const QProcessEnvironment& environment,
                        const BenchData::Project& project, QString& error)
{
    QList<qint64> peaks;
    // Unlike the timed runs, the first one counts here as well.
    for (int run = 0; run < 3; ++run) {
        const ChildResult child = RunChild({QStringLiteral("open"), programFolder, project.Path}, environment, nullptr);
        if (!child.Ok) {
            error = child.Error;
            return -1;
        }
        // A window that listed fewer records would give a peak for a smaller project, so a single
        // wrong count ends the whole measurement.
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

} // namespace

// Works out the program folder and the child environment for callers that hold only the two roots.
// The error text is set only when the result is negative.
double PeakMemoryOfOpenProject(const QString& programRoot, const QString& temporaryFolder,
                               const BenchData::Project& project, QString& error)
{
    return PeakMemoryOfOpen(QDir(programRoot).filePath(QStringLiteral("bin")), ChildEnvironment(temporaryFolder),
                            project, error);
}

Row MeasureLargeOpenMemory(const QString& programRoot, const QString& temporaryFolder,
                           const BenchData::Project& project, double startWindowMegabytes)
{
    const QString operation =
        QStringLiteral("peak memory with the %L1-record project open (whole process)").arg(project.IDTags.size());
    QString error;
    const double peak = PeakMemoryOfOpenProject(programRoot, temporaryFolder, project, error);
    // Failure is told by the sign alone, and error then holds the reason.
    if (peak < 0) {
        return FailedRow(operation, QStringLiteral("report"), error);
    }
    QString ours = QStringLiteral("%1 MB").arg(peak, 0, 'f', 1);
    // Zero or less means that the start window's peak is not known, and the cost per record is
    // left out.
    if (startWindowMegabytes > 0) {
        // MB times 1000 gives KB: a peak of 250 MB over a start window of 50 MB with 100,000
        // records is 200 * 1000 / 100,000 = 2.00 KB per record.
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

// Gives three rows in a fixed order: startup, first text, memory. A failure in one does not keep
// the others from being measured. startWindowMegabytes must not be null, and it is written only
// when both the open project's peak and a start window's peak were obtained, so the caller has to
// set it beforehand.
QList<Row> MeasureProcesses(const QString& programRoot, const QString& temporaryFolder,
                            const BenchData::Project& project, int runs, double* startWindowMegabytes)
{
    const QString startupOperation = QStringLiteral("start the program to the start window, warm (whole process)");
    const QString memoryOperation =
        QStringLiteral("peak memory with the %L1-record project open (whole process)").arg(project.IDTags.size());
    const QProcessEnvironment environment = ChildEnvironment(temporaryFolder);
    const QString programFolder = QDir(programRoot).filePath(QStringLiteral("bin"));

    QList<Row> rows;
    QList<qint64> startups;
    QList<qint64> startupPeaks;
    QString startupError;
    // The first start makes the settings database; "warm" starts follow one that found everything in place.
    for (int run = -2; run < runs && startupError.isEmpty(); ++run) {
        // Runs -2 and -1 are not counted, so runs = 5 means seven starts. The first error ends the
        // loop.
        qint64 startedAt = 0;
        const ChildResult child = RunChild({QStringLiteral("startup"), programFolder}, environment, &startedAt);
        // A child can end well and still not report the window; without this test the missing
        // reading would count as 0 and give a negative time.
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
        // Peaks gathered before a failed start still serve here; the list is empty if no counted
        // start succeeded.
        if (!startupPeaks.isEmpty()) {
            *startWindowMegabytes = static_cast<double>(Median(startupPeaks)) * 1024.0 / 1e6;
            ours += QStringLiteral(" (start window alone: %1 MB)").arg(*startWindowMegabytes, 0, 'f', 1);
        }
        rows.append({memoryOperation, ours, QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("≤ 150 MB"),
                     MetText(peak <= 150.0)});
    }
    return rows;
}

// Takes its figure from a single child, not from a median. The result is negative on failure, with
// the reason in error.
double PeakMemoryOfExport(const QString& programRoot, const QString& temporaryFolder, const BenchData::Project& project,
                          const QString& outputFolder, const QString& format, qint64& written, QString& error)
{
    const ChildResult child = RunChild({QStringLiteral("export"), QDir(programRoot).filePath(QStringLiteral("bin")),
                                        project.Path, outputFolder, format},
                                       ChildEnvironment(temporaryFolder), nullptr);
    // Set before the test, so that written is 0 and not left unset when the child failed.
    written = child.Values.value(QStringLiteral("exported"));
    if (!child.Ok || written <= 0) {
        error = child.Ok ? QStringLiteral("nothing was exported") : child.Error;
        return -1;
    }
    // The child counts in kibibytes: 102,400 of them become 102,400 * 1024 / 1e6, about 104.9 MB.
    return static_cast<double>(child.Values.value(QStringLiteral("peak-kb"))) * 1024.0 / 1e6;
}

Row MeasureExportMemory(const QString& programRoot, const QString& temporaryFolder, const BenchData::Project& project,
                        const QString& outputFolder, const QString& format)
{
    // Any format other than FormatRtf is labelled plain text, so a further format would need its
    // own name here.
    const QString operation =
        QStringLiteral("peak memory of opening the project and exporting all %L1 records as %2 "
                       "(whole process)")
            .arg(project.IDTags.size())
            .arg(format == OutputOptionKeys::FormatRtf ? QStringLiteral("RTF") : QStringLiteral("plain text"));
    qint64 written = 0;
    QString error;
    const double peak = PeakMemoryOfExport(programRoot, temporaryFolder, project, outputFolder, format, written, error);
    if (peak < 0) {
        return FailedRow(operation, QStringLiteral("≤ 150 MB"), error);
    }
    // The peak covers opening the project as well as the export, and the size written stands
    // beside it to show how much output that peak paid for.
    return {
        operation,
        QStringLiteral("%1 MB (%2 MB written)").arg(peak, 0, 'f', 1).arg(static_cast<double>(written) / 1e6, 0, 'f', 1),
        QStringLiteral("—"),
        QStringLiteral("—"),
        QStringLiteral("≤ 150 MB"),
        MetText(peak <= 150.0)};
}

} // namespace ProcessMeasures
