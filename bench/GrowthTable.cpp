#include "GrowthTable.h"

#include "BenchData.h"
#include "BenchTable.h"
#include "ProcessMeasures.h"
#include "RoadMeasures.h"
#include "output/OutputOptionKeys.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <utility>

namespace GrowthTable {

using namespace BenchTable;

namespace {

// The shape of the large project: small records, so that the record count rather than the bytes decides the cost
// (the least RTF a record is written with; a record's header alone makes it about twice that).
constexpr int TextBytes = 300;
const QList<int> RecordCounts = {1000, 10000, 100000};
// The folder import makes a file per record; 100,000 files would take the road well past its share of the run.
const QList<int> ImportFileCounts = {1000, 10000};
// Fewer runs where one run takes seconds.
int RunsAt(int records)
{
    return records >= 100000 ? 3 : 5;
}
// Single rows vary by about a fifth between runs on a shared machine: a cost per record more than this factor above
// that of a smaller project is growth, not noise.
constexpr double NoiseFactor = 1.3;

enum class Measure
{
    // A time that every record adds to: judged by the time per record.
    TimePerRecord,
    // A time that must not depend on the record count at all: judged by the time itself.
    FlatTime,
    // A whole process's peak memory: judged by what each record adds beyond the smallest project's peak, since the
    // program's own memory would hide any growth in the peak per record.
    MemoryPerRecord,
};

struct Sample
{
    // Nanoseconds of ours and of the raw floor, run by run; for memory a single value in bytes.
    QList<qint64> Ours;
    QList<qint64> Raw;
    QString Failure;
};

struct Road
{
    Road(QString operation, Measure kind) : Operation(std::move(operation)), Kind(kind) {}

    QString Operation;
    Measure Kind;
    QMap<int, Sample> BySize;
};

Sample FromRow(const Row& row)
{
    Sample sample;
    if (IsFailed(row) || row.OursRuns.isEmpty()) {
        sample.Failure = row.Ours;
    } else {
        sample.Ours = row.OursRuns;
        sample.Raw = row.RawRuns;
    }
    return sample;
}

Sample FromMemory(double megabytes, const QString& error)
{
    Sample sample;
    if (megabytes < 0) {
        sample.Failure = QStringLiteral("failed: ") + error;
    } else {
        sample.Ours = {static_cast<qint64>(megabytes * 1e6)};
    }
    return sample;
}

// What the row is judged by at a size: nanoseconds per record, nanoseconds, or bytes per record beyond the smallest
// project's peak (negative where that has no meaning, at the smallest project itself).
double Judged(const Road& road, int records)
{
    const double ours = static_cast<double>(Median(road.BySize.value(records).Ours));
    switch (road.Kind) {
    case Measure::TimePerRecord:
        return ours / records;
    case Measure::FlatTime:
        return ours;
    case Measure::MemoryPerRecord: {
        const int smallest = road.BySize.firstKey();
        if (records == smallest) {
            return -1;
        }
        return (ours - static_cast<double>(Median(road.BySize.value(smallest).Ours))) / (records - smallest);
    }
    }
    return -1;
}

QString JudgedText(const Road& road, int records)
{
    const double value = Judged(road, records);
    switch (road.Kind) {
    case Measure::TimePerRecord:
        return QStringLiteral("%1 µs").arg(value / 1e3, 0, 'f', value < 1e4 ? 2 : 1);
    case Measure::FlatTime:
        return QStringLiteral("— (one record)");
    case Measure::MemoryPerRecord:
        return value < 0 ? QStringLiteral("—")
                         : QStringLiteral("%1 KB beyond %L2 records' peak")
                               .arg(value / 1e3, 0, 'f', 2)
                               .arg(road.BySize.firstKey());
    }
    return QString();
}

QString Amount(const Road& road, qint64 value)
{
    return road.Kind == Measure::MemoryPerRecord
               ? QStringLiteral("%1 MB").arg(static_cast<double>(value) / 1e6, 0, 'f', 1)
               : Milliseconds(value);
}

QString OursText(const Road& road, const Sample& sample)
{
    QString text = Amount(road, Median(sample.Ours));
    if (sample.Ours.size() > 1) {
        const auto [fastest, slowest] = std::minmax_element(sample.Ours.cbegin(), sample.Ours.cend());
        text += QStringLiteral(" (%1–%2, %3 runs)")
                    .arg(Amount(road, *fastest), Amount(road, *slowest))
                    .arg(sample.Ours.size());
    }
    return text;
}

QString RatioText(const Sample& sample)
{
    if (sample.Raw.isEmpty()) {
        return QStringLiteral("—");
    }
    return QString::number(static_cast<double>(Median(sample.Ours)) / static_cast<double>(Median(sample.Raw)), 'f', 2);
}

// The growth of the raw floor's median from the smaller size to the larger one; 0 where the road has no floor.
double FloorGrowth(const Road& road, int smaller, int larger)
{
    const Sample& from = road.BySize.value(smaller);
    const Sample& to = road.BySize.value(larger);
    if (from.Raw.isEmpty() || to.Raw.isEmpty()) {
        return 0;
    }
    return static_cast<double>(Median(to.Raw)) / static_cast<double>(Median(from.Raw));
}

// The growth of ours from each smaller size to this one, beside the growth of the project and of the floor.
QString GrowthText(const Road& road, int records)
{
    QStringList parts;
    const double ours = static_cast<double>(Median(road.BySize.value(records).Ours));
    for (auto it = road.BySize.cbegin(); it != road.BySize.cend() && it.key() < records; ++it) {
        if (it.value().Failure.isEmpty()) {
            const double floor = FloorGrowth(road, it.key(), records);
            parts.append(QStringLiteral("×%1 from %L2 (size ×%3%4)")
                             .arg(ours / static_cast<double>(Median(it.value().Ours)), 0, 'f', 2)
                             .arg(it.key())
                             .arg(records / it.key())
                             .arg(floor > 0 ? QStringLiteral(", floor ×%1").arg(floor, 0, 'f', 2) : QString()));
        }
    }
    return parts.isEmpty() ? QStringLiteral("—") : parts.join(QStringLiteral("; "));
}

// How much of ours growing from smaller to larger records is the machine's: what the floor's own cost grew by, where
// it grew. The floor reads the same rows with one select and writes or scans the same bytes, so its cost per record
// (for the record switch, its time itself) grows only with the machine: the engine's page cache and the processor's
// caches hold all of a small project, not of a large one. Memory has no floor.
double FloorAllowance(const Road& road, int smaller, int larger)
{
    switch (road.Kind) {
    case Measure::TimePerRecord:
        return std::max(1.0, FloorGrowth(road, smaller, larger) * smaller / larger);
    case Measure::FlatTime:
        return std::max(1.0, FloorGrowth(road, smaller, larger));
    case Measure::MemoryPerRecord:
        return 1.0;
    }
    return 1.0;
}

// At the largest size: linear (or flat) when what the row is judged by there is within the noise of what it is at
// every smaller size where it has a meaning, beyond what the floor's own growth allows; only what ours grows beyond
// its floor is ours.
QString ResultText(const Road& road)
{
    const int largest = road.BySize.lastKey();
    const double atLargest = Judged(road, largest);
    bool grows = false;
    for (auto it = road.BySize.cbegin(); it != road.BySize.cend() && it.key() < largest; ++it) {
        const double smaller = Judged(road, it.key());
        grows = grows || (smaller > 0 && atLargest > NoiseFactor * FloorAllowance(road, it.key(), largest) * smaller);
    }
    if (grows) {
        return QStringLiteral("**grows**");
    }
    return road.Kind == Measure::FlatTime ? QStringLiteral("flat") : QStringLiteral("linear");
}

// The verdicts of one road over the rounds: one verdict where every round gave it, otherwise within the noise, with
// how many rounds gave each.
QString VerdictText(const QStringList& verdicts)
{
    QMap<QString, int> counts;
    for (const QString& verdict : verdicts) {
        ++counts[verdict];
    }
    if (counts.size() == 1) {
        return verdicts.size() == 1
                   ? verdicts.constFirst()
                   : QStringLiteral("%1 (%2 of %2 rounds)").arg(verdicts.constFirst()).arg(verdicts.size());
    }
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        parts.append(QStringLiteral("%1 in %2").arg(it.key()).arg(it.value()));
    }
    return QStringLiteral("within the noise (%1 of %2 rounds)")
        .arg(parts.join(QStringLiteral(", ")))
        .arg(verdicts.size());
}

void PrintRoads(const QList<Road>& roads, const QList<QStringList>& verdicts)
{
    QTextStream& out = Out();
    out << "| operation | records | ours (median, fastest–slowest) | raw floor | ratio | per record | growth of ours "
           "| result |\n";
    out << "|---|---|---|---|---|---|---|---|\n";
    for (qsizetype index = 0; index < roads.size(); ++index) {
        const Road& road = roads.at(index);
        bool failed = false;
        for (const Sample& sample : road.BySize) {
            failed = failed || !sample.Failure.isEmpty();
        }
        for (auto it = road.BySize.cbegin(); it != road.BySize.cend(); ++it) {
            const Sample& sample = it.value();
            const bool first = it == road.BySize.cbegin();
            const bool last = it.key() == road.BySize.lastKey();
            out << "| " << (first ? road.Operation : QString()) << " | " << QStringLiteral("%L1").arg(it.key())
                << " | ";
            if (!sample.Failure.isEmpty()) {
                out << sample.Failure << " | — | — | — | — | **failed** |\n";
                continue;
            }
            out << OursText(road, sample) << " | "
                << (sample.Raw.isEmpty() ? QStringLiteral("—") : Milliseconds(Median(sample.Raw))) << " | "
                << RatioText(sample) << " | " << JudgedText(road, it.key()) << " | "
                << (first ? QStringLiteral("—") : GrowthText(road, it.key())) << " | "
                << (last && !failed ? VerdictText(verdicts.at(index)) : QString()) << " |\n";
        }
    }
    out.flush();
}

bool AnyFailed(const QList<Road>& roads)
{
    return std::any_of(roads.cbegin(), roads.cend(), [](const Road& road) {
        return std::any_of(road.BySize.cbegin(), road.BySize.cend(),
                           [](const Sample& sample) { return !sample.Failure.isEmpty(); });
    });
}

// One round: every road at every size, each project made afresh. Empty when a project cannot be made; recordSize
// receives the mean size of a record.
QList<Road> MeasureRound(App& app, const QString& dataFolder, const QString& programRoot,
                         const QString& temporaryFolder, QString& recordSize)
{
    Road open{QStringLiteral("open the project (to the record index list's first drawing)"), Measure::TimePerRecord};
    Road mark{QStringLiteral("mark one record (the whole index stored), a later edit"), Measure::TimePerRecord};
    Road firstMark{QStringLiteral("mark one record, the first edit after opening (every listed record's `Data` row "
                                  "checked once)"),
                   Measure::TimePerRecord};
    Road recordSwitch{QStringLiteral("switch records: save a modified record and load the next, database only"),
                      Measure::FlatTime};
    Road search{QStringLiteral("quick search for a word in one record in ten"), Measure::TimePerRecord};
    Road exportText{QStringLiteral("export all records as plain text"), Measure::TimePerRecord};
    Road exportRtf{QStringLiteral("export all records as RTF"), Measure::TimePerRecord};
    Road replace{QStringLiteral("replace a word in all records, one record in a hundred hit"), Measure::TimePerRecord};
    Road import{QStringLiteral("import a folder of small text files (one file per record)"), Measure::TimePerRecord};
    Road openMemory{QStringLiteral("peak memory with the project open (whole process)"), Measure::MemoryPerRecord};
    Road exportMemory{QStringLiteral("peak memory of opening the project and exporting all records as plain text "
                                     "(whole process)"),
                      Measure::MemoryPerRecord};

    for (const int records : RecordCounts) {
        const int runs = RunsAt(records);
        Progress(QStringLiteral("Growth: making a project of %L1 records…").arg(records));
        BenchData::Project project;
        QString error;
        if (!BenchData::Generate(QDir(dataFolder).filePath(QStringLiteral("Growth-%1.burrow").arg(records)), records,
                                 TextBytes, 0, project, error)) {
            std::fprintf(stderr, "cannot make the project of %d records: %s\n", records, qPrintable(error));
            return {};
        }
        recordSize = BenchData::MeanRecordSize(project);
        Progress(QStringLiteral("Growth: measuring the project of %L1 records…").arg(records));
        open.BySize.insert(records, FromRow(RoadMeasures::MeasureOpen(app, project, runs, 2.0)));
        mark.BySize.insert(records, FromRow(RoadMeasures::MeasureIndexEdit(app, project, runs)));
        firstMark.BySize.insert(records, FromRow(RoadMeasures::MeasureFirstIndexEdit(app, project, runs)));
        recordSwitch.BySize.insert(records,
                                   FromRow(RoadMeasures::MeasureRecordRows(app, project, TextBytes).constFirst()));
        search.BySize.insert(records, FromRow(RoadMeasures::MeasureQuickSearch(app, project, runs)));
        const QList<Row> exports = RoadMeasures::MeasureExport(
            app, project, dataFolder, runs, {OutputOptionKeys::FormatText, OutputOptionKeys::FormatRtf});
        exportText.BySize.insert(records, FromRow(exports.at(0)));
        exportRtf.BySize.insert(records, FromRow(exports.at(1)));
        replace.BySize.insert(records, FromRow(RoadMeasures::MeasureReplace(project, runs)));
        openMemory.BySize.insert(
            records,
            FromMemory(ProcessMeasures::PeakMemoryOfOpenProject(programRoot, temporaryFolder, project, error), error));
        qint64 written = 0;
        exportMemory.BySize.insert(
            records, FromMemory(ProcessMeasures::PeakMemoryOfExport(programRoot, temporaryFolder, project, dataFolder,
                                                                    OutputOptionKeys::FormatText, written, error),
                                error));
        QFile::remove(project.Path);
    }

    BenchData::Project importInto;
    QString error;
    if (!BenchData::Generate(QDir(dataFolder).filePath(QStringLiteral("GrowthImportInto.burrow")), 1, TextBytes, 0,
                             importInto, error)) {
        std::fprintf(stderr, "cannot make the project to import into: %s\n", qPrintable(error));
        return {};
    }
    for (const int files : ImportFileCounts) {
        Progress(QStringLiteral("Growth: importing a folder of %L1 text files…").arg(files));
        const QString textFolder = QDir(dataFolder).filePath(QStringLiteral("growth-files-%1").arg(files));
        if (!RoadMeasures::MakeTextFolder(textFolder, files, TextBytes)) {
            std::fprintf(stderr, "cannot make a folder of %d text files\n", files);
            return {};
        }
        import.BySize.insert(files, FromRow(RoadMeasures::MeasureFolderImport(app, importInto.Path, textFolder, files,
                                                                              dataFolder, RunsAt(files))));
        QDir(textFolder).removeRecursively();
    }
    QFile::remove(importInto.Path);

    return {open,      mark,    firstMark, recordSwitch, search,      exportText,
            exportRtf, replace, import,    openMemory,   exportMemory};
}

} // namespace

bool MeasureAndPrint(App& app, const QString& dataFolder, const QString& programRoot, const QString& temporaryFolder,
                     int rounds)
{
    // The runs of every round together make each size's median; each round also gives its own verdict, since a
    // verdict that one run of the whole table gives and the next does not is noise, not growth.
    QList<Road> roads;
    QList<QStringList> verdicts;
    QString recordSize;
    for (int round = 1; round <= rounds; ++round) {
        Progress(QStringLiteral("Growth: round %1 of %2…").arg(round).arg(rounds));
        const QList<Road> measured = MeasureRound(app, dataFolder, programRoot, temporaryFolder, recordSize);
        if (measured.isEmpty()) {
            return false;
        }
        if (roads.isEmpty()) {
            roads = measured;
            verdicts.resize(roads.size());
        } else {
            for (qsizetype index = 0; index < roads.size(); ++index) {
                for (auto it = measured.at(index).BySize.cbegin(); it != measured.at(index).BySize.cend(); ++it) {
                    Sample& sample = roads[index].BySize[it.key()];
                    sample.Ours.append(it.value().Ours);
                    sample.Raw.append(it.value().Raw);
                    sample.Failure = sample.Failure.isEmpty() ? it.value().Failure : sample.Failure;
                }
            }
        }
        for (qsizetype index = 0; index < roads.size(); ++index) {
            verdicts[index].append(ResultText(measured.at(index)));
        }
        if (AnyFailed(measured)) {
            break;
        }
    }

    Out() << "Projects of records of " << recordSize << " of RTF each (the large project's shape) at "
          << QStringLiteral("%L1, %L2 and %L3").arg(RecordCounts.at(0)).arg(RecordCounts.at(1)).arg(RecordCounts.at(2))
          << " records, each road beside its raw floor, in " << verdicts.constFirst().size()
          << " rounds; each round makes its projects afresh and measures every road at every size, and the runs of "
             "all rounds make the medians. Per record: the median time divided by the record count (for memory, what "
             "each record adds beyond the smallest project's peak). Growth: the median at this size against the "
             "median at each smaller size, beside the growth of the project and of the floor. Result, judged at the "
             "largest size in each round: linear when the time per record there is at most "
          << NoiseFactor
          << " × that at every smaller size, times what the floor's own time per record grew by where it grew (for "
             "memory, what each record adds at most "
          << NoiseFactor
          << " × what it adds at the middle size; for the record switch, the time itself, times what the floor's "
             "time grew by); grows otherwise; a road whose rounds disagree is within the noise.\n\n";
    PrintRoads(roads, verdicts);
    Out() << "\n";
    Out().flush();
    return !AnyFailed(roads);
}

} // namespace GrowthTable
