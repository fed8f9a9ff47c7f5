#pragma once

#include <QString>

class App;

// How the roads that read or rewrite every record grow with the project: the same roads measured on projects of the
// same shape at 1,000, 10,000 and 100,000 records, each beside its raw floor, with the time (or memory) per record
// and its growth against the growth of the project.
namespace GrowthTable {

// Makes the projects in dataFolder, measures the roads (whole-process rows in a program laid out under programRoot,
// with temporaryFolder as its temporary folder) in the given number of rounds and prints the table. False when a row
// failed.
bool MeasureAndPrint(App& app, const QString& dataFolder, const QString& programRoot, const QString& temporaryFolder,
                     int rounds);

} // namespace GrowthTable
