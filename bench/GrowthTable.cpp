/*
 * Measures a set of operations on generated projects of increasing record counts and prints one
 * Markdown table that says whether their cost grows faster than the project does. MeasureAndPrint
 * runs MeasureRound once per round, pools the runs of the rounds by road and size, and keeps a
 * separate verdict for each round. PrintRoads then writes the pooled medians with the verdict
 * drawn from the rounds. A measurement that fails travels as text inside its Sample, so the other
 * results can still be printed, but its road gets no verdict.
 */
#include "GrowthTable.h"

#include "BenchData.h"
#include "BenchTable.h"
#include "GrowthVerdict.h"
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
// The introduction printed by MeasureAndPrint reads entries 0 to 2 of this list, so it needs at
// least three sizes and that sentence has to change with it.
const QList<int> RecordCounts = {1000, 10000, 100000};
// The folder import makes a file per record; 100,000 files would take the road well past its share of the run.
const QList<int> ImportFileCounts = {1000, 10000};
// Fewer runs where one run takes seconds.
int RunsAt(int records)
{
    return records >= 100000 ? 3 : 5;
}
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

// Holds either measured values or a failure text. The code that reads the medians relies on
// Failure being checked first, because Median gives -1 for an empty list.
struct Sample
{
    // Nanoseconds of ours and of the raw floor, run by run; for memory a single value in bytes.
    QList<qint64> Ours;
    // Empty where the measurement has no floor to compare with, as for memory and for the
    // difference of two roads.
    QList<qint64> Raw;
    QString Failure;
};

// One operation with its samples at the sizes it was measured at; a table row is printed for each
// size.
struct Road
{
    Road(QString operation, Measure kind) : Operation(std::move(operation)), Kind(kind) {}

    QString Operation;
    Measure Kind;
    // The key is the record count. QMap keeps its keys in ascending order, so firstKey is the
    // smallest project, lastKey the largest, and walking the map goes from small to large, which
    // the growth columns and the verdict depend on.
    QMap<int, Sample> BySize;
};

// Keeps the single runs rather than the row's formatted medians, so that rounds can be pooled
// later. For a failed row the Ours cell already holds the "failed: …" text, which becomes the
// failure; a row without runs is treated the same way, since it has nothing to take a median of.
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

// The part of one road that another leaves out: the difference of their medians, as a single value without a floor.
Sample Difference(const Sample& road, const Sample& without)
{
    Sample sample;
    if (!road.Failure.isEmpty() || !without.Failure.isEmpty()) {
        // One failed side is enough to make the difference meaningless; when both failed, the
        // reason of the first is shown.
        sample.Failure = road.Failure.isEmpty() ? without.Failure : road.Failure;
    } else {
        // With medians of 90 ms and 60 ms the sample holds the single value 30 ms. Noise can make
        // it negative when the two roads cost nearly the same.
        sample.Ours = {Median(road.Ours) - Median(without.Ours)};
    }
    return sample;
}

// A negative size signals a failed measurement, and error is read only then. Otherwise megabytes
// become whole bytes, at 1e6 bytes each, to fit the same integer list as the times.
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

// The time per record at a size, or for memory what each record adds beyond the smallest project's peak (negative at
// the smallest project itself, where that has no meaning).
double PerRecord(const Road& road, int records)
{
    const double ours = static_cast<double>(Median(road.BySize.value(records).Ours));
    if (road.Kind != Measure::MemoryPerRecord) {
        return ours / records;
    }
    // The smallest project's peak is the baseline for the program's own memory. With peaks of 50
    // MB at 1,000 records and 68 MB at 10,000, each added record costs 18,000,000 / 9,000 = 2,000
    // bytes. At the baseline itself the divisor would be 0, hence the early return.
    const int smallest = road.BySize.firstKey();
    if (records == smallest) {
        return -1;
    }
    return (ours - static_cast<double>(Median(road.BySize.value(smallest).Ours))) / (records - smallest);
}

// Dividing by 1e3 serves both units: nanoseconds become microseconds, and bytes become kilobytes
// of 1,000 bytes.
QString PerRecordAmount(const Road& road, double value)
{
    return road.Kind == Measure::MemoryPerRecord ? QStringLiteral("%1 KB").arg(value / 1e3, 0, 'f', 2)
                                                 : QStringLiteral("%1 µs").arg(value / 1e3, 0, 'f', 2);
}

QString PerRecordText(const Road& road, int records)
{
    switch (road.Kind) {
    case Measure::TimePerRecord:
        return PerRecordAmount(road, PerRecord(road, records));
    case Measure::FlatTime:
        // The operation handles one record whatever the project's size, so dividing its time by
        // the record count would say nothing.
        return QStringLiteral("— (one record)");
    case Measure::MemoryPerRecord: {
        const double value = PerRecord(road, records);
        // The dash covers the smallest size, where PerRecord returns -1, and also a larger project
        // whose peak came out below the smallest one's.
        return value < 0 ? QStringLiteral("—")
                         : QStringLiteral("%1 beyond %L2 records' peak")
                               .arg(PerRecordAmount(road, value))
                               .arg(road.BySize.firstKey());
    }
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
    // A single value has no range to show. Memory and difference samples hold one value per round,
    // so they get a range only after several rounds have been pooled.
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
    // Without a floor there is no ratio; this also keeps Median's -1 for an empty list from being
    // used as a divisor.
    if (sample.Raw.isEmpty()) {
        return QStringLiteral("—");
    }
    return QString::number(static_cast<double>(Median(sample.Ours)) / static_cast<double>(Median(sample.Raw)), 'f', 2);
}

// The medians of the road at each size, as the verdict takes them.
QList<GrowthVerdict::Point> Points(const Road& road)
{
    QList<GrowthVerdict::Point> points;
    for (auto it = road.BySize.cbegin(); it != road.BySize.cend(); ++it) {
        // A failed size is left out rather than passed on as a false number, so neighbouring
        // points may be further apart than the neighbouring sizes in the table. A floor of -1
        // tells the reader of a point that none was measured.
        if (it.value().Failure.isEmpty()) {
            points.append({it.key(), static_cast<double>(Median(it.value().Ours)),
                           it.value().Raw.isEmpty() ? -1.0 : static_cast<double>(Median(it.value().Raw))});
        }
    }
    return points;
}

// What each record added from the next smaller size to this one costs, beside the same for the floor: what the
// per-record verdict compares.
QString AddedPerRecordText(const Road& road, int records)
{
    const QList<GrowthVerdict::Point> points = Points(road);
    if (road.Kind == Measure::FlatTime) {
        return QStringLiteral("—");
    }
    // Starts at the second point because the first has no smaller one to be compared with; the
    // smallest size falls through to the dash below. With 20 ms at 1,000 records and 200 ms at
    // 10,000, the slope is 180 ms / 9,000 = 20 µs per added record.
    for (qsizetype i = 1; i < points.size(); ++i) {
        if (points.at(i).Records == records) {
            const double floor = GrowthVerdict::FloorSlope(points.at(i - 1), points.at(i));
            // The floor's share is written only when both points have a floor, since a slope taken
            // from the -1 marker would be meaningless.
            return QStringLiteral("%1 from %L2%3")
                .arg(PerRecordAmount(road, GrowthVerdict::Slope(points.at(i - 1), points.at(i))))
                .arg(points.at(i - 1).Records)
                .arg(points.at(i - 1).Floor < 0 || points.at(i).Floor < 0
                         ? QString()
                         : QStringLiteral(" (floor %1)").arg(PerRecordAmount(road, floor)));
        }
    }
    return QStringLiteral("—");
}

// The growth of ours from each smaller size to this one, beside the growth of the project and the time the floor
// added.
QString GrowthText(const Road& road, int records)
{
    QStringList parts;
    // QMap::value returns a copy; binding it to a const reference keeps that temporary alive until
    // the end of the function.
    const Sample& at = road.BySize.value(records);
    const double ours = static_cast<double>(Median(at.Ours));
    for (auto it = road.BySize.cbegin(); it != road.BySize.cend() && it.key() < records; ++it) {
        if (it.value().Failure.isEmpty()) {
            // The change of the floor can be told only if both sizes have one.
            const bool floored = !it.value().Raw.isEmpty() && !at.Raw.isEmpty();
            const qint64 added = floored ? Median(at.Raw) - Median(it.value().Raw) : 0;
            // For example, 20 ms at 1,000 records and 210 ms at 10,000, with floors of 5 ms and 45
            // ms, reads "×10.50 from 1,000 (size ×10, floor +40.0 ms)". The size factor is an
            // integer division, exact here because each listed size is a multiple of the smaller
            // ones. The sign is written separately, so Milliseconds gets the absolute value.
            parts.append(QStringLiteral("×%1 from %L2 (size ×%3%4)")
                             .arg(ours / static_cast<double>(Median(it.value().Ours)), 0, 'f', 2)
                             .arg(it.key())
                             .arg(records / it.key())
                             .arg(floored ? QStringLiteral(", floor %1%2")
                                                .arg(added < 0 ? QStringLiteral("−") : QStringLiteral("+"),
                                                     Milliseconds(added < 0 ? -added : added))
                                          : QString()));
        }
    }
    return parts.isEmpty() ? QStringLiteral("—") : parts.join(QStringLiteral("; "));
}

// The verdict of one round's medians.
QString ResultText(const Road& road)
{
    // Only the flat road is judged by its time itself. Memory shares the per-record rule with the
    // ordinary times, because that rule compares the cost of added records and the program's fixed
    // memory drops out of the difference.
    const GrowthVerdict::Kind kind =
        road.Kind == Measure::FlatTime ? GrowthVerdict::Kind::Flat : GrowthVerdict::Kind::PerRecord;
    return GrowthVerdict::Text(kind, GrowthVerdict::Grows(kind, Points(road)));
}

// Writes one line per size, with the operation named on its first line only. The two lists run in
// parallel: verdicts.at(index) holds the round verdicts of roads.at(index).
void PrintRoads(const QList<Road>& roads, const QList<QStringList>& verdicts)
{
    QTextStream& out = Out();
    out << "| operation | records | ours (median, fastest–slowest) | raw floor | ratio | per record | per added record "
           "| growth of ours | result |\n";
    out << "|---|---|---|---|---|---|---|---|---|\n";
    for (qsizetype index = 0; index < roads.size(); ++index) {
        const Road& road = roads.at(index);
        bool failed = false;
        // The whole road is checked before its first line is written, because a failure at any
        // size withholds the verdict on the last line.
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
                // The failure text takes the place of our time, and five dashes fill the columns
                // up to the result, so the line keeps the header's nine columns.
                out << sample.Failure << " | — | — | — | — | — | **failed** |\n";
                continue;
            }
            out << OursText(road, sample) << " | "
                << (sample.Raw.isEmpty() ? QStringLiteral("—") : Milliseconds(Median(sample.Raw))) << " | "
                << RatioText(sample) << " | " << PerRecordText(road, it.key()) << " | "
                << AddedPerRecordText(road, it.key()) << " | "
                << (first ? QStringLiteral("—") : GrowthText(road, it.key())) << " | "
                << (last && !failed ? GrowthVerdict::OverRounds(verdicts.at(index)) : QString()) << " |\n";
        }
    }
    out.flush();
}

// Used on a single round to decide whether to go on, and on the pooled roads to give the final
// return value.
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
    Road firstMarkCheck{QStringLiteral("the first edit's own part: the check of every listed record's `Data` row (the "
                                       "first edit's median less a later edit's)"),
                        Measure::TimePerRecord};
    Road recordSwitch{QStringLiteral("switch records: save a modified record and load the next, database only"),
                      Measure::FlatTime};
    Road search{QStringLiteral("quick search for a new word in one record in ten"), Measure::TimePerRecord};
    Road exportText{QStringLiteral("export all records as plain text"), Measure::TimePerRecord};
    Road exportRtf{QStringLiteral("export all records as RTF"), Measure::TimePerRecord};
    Road replace{QStringLiteral("replace a word in all records, one record in a hundred hit"), Measure::TimePerRecord};
    Road import{QStringLiteral("import a folder of small text files (one file per record)"), Measure::TimePerRecord};
    Road openMemory{QStringLiteral("peak memory with the project open (whole process)"), Measure::MemoryPerRecord};
    Road exportMemory{QStringLiteral("peak memory of opening the project and exporting all records as plain text "
                                     "(whole process)"),
                      Measure::MemoryPerRecord};

    // The sizes are worked through one at a time: make the project, measure every road but the
    // import on it, then delete it.
    for (const int records : RecordCounts) {
        const int runs = RunsAt(records);
        Progress(QStringLiteral("Growth: making a project of %L1 records…").arg(records));
        BenchData::Project project;
        QString error;
        if (!BenchData::Generate(QDir(dataFolder).filePath(QStringLiteral("Growth-%1.burrow").arg(records)), records,
                                 TextBytes, 0, project, error)) {
            std::fprintf(stderr, "cannot make the project of %d records: %s\n", records, qPrintable(error));
            // An empty list tells MeasureAndPrint that the round could not be set up, unlike a
            // failed measurement, which is kept in its Sample.
            return {};
        }
        // Overwritten at each size, so the caller ends up with the figure of the largest project
        // of the last round.
        recordSize = BenchData::MeanRecordSize(project);
        Progress(QStringLiteral("Growth: measuring the project of %L1 records…").arg(records));
        open.BySize.insert(records, FromRow(RoadMeasures::MeasureOpen(app, project, runs, 2.0)));
        mark.BySize.insert(records, FromRow(RoadMeasures::MeasureIndexEdit(app, project, runs)));
        firstMark.BySize.insert(records, FromRow(RoadMeasures::MeasureFirstIndexEdit(app, project, runs)));
        // Both edits must already be stored at this size. QMap::value would give an empty Sample
        // for a missing one, without a failure text, and the difference would then be computed
        // from Median's -1 markers.
        firstMarkCheck.BySize.insert(records, Difference(firstMark.BySize.value(records), mark.BySize.value(records)));
        recordSwitch.BySize.insert(records,
                                   FromRow(RoadMeasures::MeasureRecordRows(app, project, TextBytes).constFirst()));
        search.BySize.insert(records, FromRow(RoadMeasures::MeasureQuickSearch(app, project, runs)));
        // The rows are taken by position, the first as plain text and the second as RTF, so the
        // order of the formats passed here must match the two inserts below.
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
        // Frees the disk space before the next, larger project is made, and clears the file name,
        // which the next round uses again.
        QFile::remove(project.Path);
    }

    // One small project of a single record is used for both folder sizes, so the number of files
    // is what changes between the two measurements.
    BenchData::Project importInto;
    QString error;
    if (!BenchData::Generate(QDir(dataFolder).filePath(QStringLiteral("GrowthImportInto.burrow")), 1, TextBytes, 0,
                             importInto, error)) {
        std::fprintf(stderr, "cannot make the project to import into: %s\n", qPrintable(error));
        return {};
    }
    // This road has its own list of sizes and ends at 10,000, so its verdict stands on that line
    // and rests on two sizes instead of three.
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

    // Each round must return the same roads in the same order, because MeasureAndPrint matches
    // roads and verdicts between rounds by index alone.
    return {open,       mark,      firstMark, firstMarkCheck, recordSwitch, search,
            exportText, exportRtf, replace,   import,         openMemory,   exportMemory};
}

} // namespace

// Returns false when a round's projects cannot be made, in which case no table is printed, and
// also when a measurement failed, in which case the table is printed with the failure in it.
// rounds must be at least 1, since the introduction reads the first road's verdicts.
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
            // The first round is taken over whole and fixes the number of roads, for which one
            // empty verdict list each is set up.
            roads = measured;
            verdicts.resize(roads.size());
        } else {
            for (qsizetype index = 0; index < roads.size(); ++index) {
                for (auto it = measured.at(index).BySize.cbegin(); it != measured.at(index).BySize.cend(); ++it) {
                    Sample& sample = roads[index].BySize[it.key()];
                    // The single runs are pooled, not the rounds' medians: three rounds of 5 runs
                    // give a median over 15 values, and at 100,000 records three rounds of 3 runs
                    // give one over 9.
                    sample.Ours.append(it.value().Ours);
                    sample.Raw.append(it.value().Raw);
                    // The earliest failure text is kept; a later round cannot replace or clear it.
                    sample.Failure = sample.Failure.isEmpty() ? it.value().Failure : sample.Failure;
                }
            }
        }
        for (qsizetype index = 0; index < roads.size(); ++index) {
            // Judges this round's own samples, not the pooled ones in roads, so that the verdicts
            // stay independent of each other and can be counted against one another.
            verdicts[index].append(ResultText(measured.at(index)));
        }
        if (AnyFailed(measured)) {
            // A failure stays in the pooled sample and withholds the road's verdict, so further
            // rounds could not complete the table. What has been measured so far is still printed.
            break;
        }
    }

    // The number of rounds is taken from the verdicts collected, not from the parameter, so it
    // stays right when a failure ended the loop early.
    Out() << "Projects of records of " << recordSize << " of RTF each (the large project's shape) at "
          << QStringLiteral("%L1, %L2 and %L3").arg(RecordCounts.at(0)).arg(RecordCounts.at(1)).arg(RecordCounts.at(2))
          << " records, each road beside its raw floor, in " << verdicts.constFirst().size()
          << " rounds; each round makes its projects afresh and measures every road at every size, and the runs of "
             "all rounds make the medians. Per record: the median time divided by the record count (for memory, what "
             "each record adds beyond the smallest project's peak). Per added record: what ours grew by from the next "
             "smaller size divided by the records added, beside the same for the floor; it leaves out the fixed part "
             "that every project pays alike. Growth: the median at this size against the median at each smaller "
             "size, beside the growth of the project and the time the floor added. Result, judged at the largest "
             "size in each round: linear when the cost per added record into the largest size is at most "
          << GrowthVerdict::NoiseFactor
          << " × that between the smaller sizes plus what the floor's cost per added record grew by (a road of two "
             "sizes: its cost per record against the smaller size's, plus what the floor's grew by); for the record "
             "switch flat when its time is at most "
          << GrowthVerdict::NoiseFactor
          << " × its time at each smaller size plus the milliseconds its floor's time grew by; grows otherwise. The "
             "result is the verdict most rounds gave; where none has a majority, within the noise.\n\n";
    PrintRoads(roads, verdicts);
    Out() << "\n";
    Out().flush();
    return !AnyFailed(roads);
}

} // namespace GrowthTable
