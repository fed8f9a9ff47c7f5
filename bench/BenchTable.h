#pragma once

#include <QList>
#include <QString>
#include <QTextStream>
#include <utility>

// One row of a benchmark table, and how the tables write their numbers: times as medians of paired runs, ratios
// against the raw cost measured in the same run, goals met or missed.
namespace BenchTable {

struct Row
{
    Row() = default;
    Row(QString operation, QString ours, QString raw, QString ratio, QString goal, QString result)
        : Operation(std::move(operation)), Ours(std::move(ours)), Raw(std::move(raw)), Ratio(std::move(ratio)),
          Goal(std::move(goal)), Result(std::move(result))
    {
    }

    QString Operation;
    QString Ours;
    QString Raw;
    QString Ratio;
    QString Goal;
    QString Result;
    // The single runs behind a ratio row (nanoseconds), for tables that compare rows with each other.
    QList<qint64> OursRuns;
    QList<qint64> RawRuns;
};

// Standard output: the results alone.
QTextStream& Out();
// What the benchmark is doing, on the error stream.
void Progress(const QString& text);

qint64 Median(QList<qint64> values);
QString Milliseconds(qint64 ns);
double MegabytesPerSecond(qint64 bytes, qint64 ns);
QString Rate(qint64 bytes, qint64 ns);
QString MetText(bool met);

// A ratio row: ours against the raw cost, goal "ratio <= limit".
Row RatioRow(const QString& operation, qint64 ours, qint64 raw, double limit);
// The same from the paired runs: the medians as above, the least and greatest of our runs beside our median, and
// the spread of the runs' own ratios beside the ratio, so that a table shows how far a single run may stray.
Row RatioRow(const QString& operation, const QList<qint64>& ours, const QList<qint64>& raw, double limit);
Row FailedRow(const QString& operation, const QString& goal, const QString& why);
bool IsFailed(const Row& row);

void PrintTable(const QList<Row>& rows);

} // namespace BenchTable
