#pragma once

#include "BenchData.h"
#include "BenchTable.h"

#include <QList>
#include <QString>

// The whole-process rows: the program's own start-up road run in a separate process (bwk_bench_process) laid out
// under programRoot ("<root>/bin" beside "<root>/Resources"), with temporaryFolder as its temporary folder, timed
// from this process's clock or reporting its own peak memory.
namespace ProcessMeasures {

using BenchTable::Row;

// The start to the start window, the start with the project on the command line to the first text drawn, and the
// peak memory with the project open; startWindowMegabytes receives the start window's own peak.
QList<Row> MeasureProcesses(const QString& programRoot, const QString& temporaryFolder,
                            const BenchData::Project& project, int runs, double* startWindowMegabytes);

// The peak memory with the project open, and what it comes to per record beyond the start window's peak.
Row MeasureLargeOpenMemory(const QString& programRoot, const QString& temporaryFolder,
                           const BenchData::Project& project, double startWindowMegabytes);

// The whole process's peak memory while it opens the project and exports every record in one format.
Row MeasureExportMemory(const QString& programRoot, const QString& temporaryFolder, const BenchData::Project& project,
                        const QString& outputFolder, const QString& format);

// The whole process's peak memory once the project's record list has been drawn, the median of three runs, in MB.
// Negative when a run failed; error then tells why.
double PeakMemoryOfOpenProject(const QString& programRoot, const QString& temporaryFolder,
                               const BenchData::Project& project, QString& error);

// The whole process's peak memory, in MB, while it opens the project and exports every record in format (written
// receives the bytes of the file). Negative when it failed; error then tells why.
double PeakMemoryOfExport(const QString& programRoot, const QString& temporaryFolder, const BenchData::Project& project,
                          const QString& outputFolder, const QString& format, qint64& written, QString& error);

} // namespace ProcessMeasures
