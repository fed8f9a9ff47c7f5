#pragma once

#include "BenchData.h"
#include "BenchTable.h"

#include <QList>
#include <QString>
#include <QStringList>

class App;

// The program's roads measured in this process through a project window (or, for the replacement, on its database),
// each beside its raw floor: every function takes the project it runs on, so that the same road can be measured on
// projects of any size, and returns its table rows.
namespace RoadMeasures {

using BenchTable::Row;

// Opening the project on the program's road to the record index list's first drawing, beside opening the file,
// setting the key and reading the record index with plain SQLCipher calls.
Row MeasureOpen(App& app, const BenchData::Project& project, int runs, double limit);

// One edit of the record index (one record marked) on the program's road, beside the floor of any such edit: one
// update of the stored index text with its commit.
Row MeasureIndexEdit(App& app, const BenchData::Project& project, int runs);

// The first edit of the record index after the project is opened, on its own: it also checks once that every listed
// record has its Data row, which later edits do not. Each run opens the project afresh; the floor is the same update
// of the stored index text with its commit.
Row MeasureFirstIndexEdit(App& app, const BenchData::Project& project, int runs);

// A folder of small text files for the import: count files of about bytes each, named in the order they are made.
bool MakeTextFolder(const QString& folder, int count, int bytes);

// The folder import on the program's road (the folder chosen through the file dialogue's seam, the files read and
// stored in timed batches with the progress window), each run into a fresh copy of a project of one record, beside the
// floor: the same files read and their rows inserted in one transaction, with the record index stored once.
Row MeasureFolderImport(App& app, const QString& templatePath, const QString& textFolder, int fileCount,
                        const QString& folder, int runs);

// The record switch (a modified record of about textBytes of RTF saved, the next loaded and shown) beside the raw
// save and load alone and beside the raw save and load with the text shown in a bare editor; then, when the project
// has a record with attachments, saving and loading that record beside writing and reading its container.
QList<Row> MeasureRecordRows(App& app, const BenchData::Project& project, int textBytes);

// The quick search for a word put into one record in ten (not timed), beside one select and scan of the same rows.
Row MeasureQuickSearch(App& app, const BenchData::Project& project, int runs);

// Replaces a word that one record in a hundred holds in the stored texts of every record, on the program's road
// (`RecordReplacer`, one transaction with its commit), beside the floor of the same replacement.
Row MeasureReplace(const BenchData::Project& project, int runs);

// Exports every record of the open project window in each of formats through the program's own export task (the
// file name answered through the modal seam), each beside one select of all rows and a write of as many bytes.
QList<Row> MeasureExport(App& app, const BenchData::Project& project, const QString& folder, int runs,
                         const QStringList& formats);

} // namespace RoadMeasures
