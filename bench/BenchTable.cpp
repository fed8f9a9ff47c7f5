/*
 * Turns benchmark timings into the text cells of a Markdown table and writes that table to
 * standard output. The list form of RatioRow takes the medians of two run lists, lets the plain
 * form build the row with its verdict, then adds the spread of the single runs. FailedRow makes a
 * row of the same shape for a measurement without numbers, and IsFailed knows it again by its
 * result text.
 */
#include "BenchTable.h"

#include <algorithm>
#include <cstdio>

namespace BenchTable {

QTextStream& Out()
{
    // One shared stream keeps text from different callers in the order it was written, since they
    // all fill the same buffer.
    static QTextStream out(stdout);
    return out;
}

void Progress(const QString& text)
{
    // Progress goes to the error stream so that standard output holds only the results.
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

qint64 Median(QList<qint64> values)
{
    // Elapsed times are not negative, so -1 marks an empty list.
    if (values.isEmpty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    // An even count averages the two middle values in whole nanoseconds: 10, 20, 31, 40 gives (20
    // + 31) / 2 = 25.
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

Row RatioRow(const QString& operation, const QList<qint64>& ours, const QList<qint64>& raw, double limit)
{
    Row row = RatioRow(operation, Median(ours), Median(raw), limit);
    if (!ours.isEmpty()) {
        const auto [fastest, slowest] = std::minmax_element(ours.cbegin(), ours.cend());
        row.Ours += QStringLiteral(" (runs %1–%2)").arg(Milliseconds(*fastest), Milliseconds(*slowest));
    }
    double least = 0;
    double most = 0;
    // Runs are paired by index; the surplus runs of a longer list have no partner and stay out of
    // the spread.
    for (qsizetype i = 0; i < ours.size() && i < raw.size(); ++i) {
        const double ratio = static_cast<double>(ours.at(i)) / static_cast<double>(raw.at(i));
        least = i == 0 ? ratio : std::min(least, ratio);
        most = i == 0 ? ratio : std::max(most, ratio);
    }
    row.Ratio += QStringLiteral(" (runs %1–%2, %3 runs)").arg(least, 0, 'f', 2).arg(most, 0, 'f', 2).arg(ours.size());
    row.OursRuns = ours;
    row.RawRuns = raw;
    return row;
}

Row FailedRow(const QString& operation, const QString& goal, const QString& why)
{
    return {operation, QStringLiteral("failed: ") + why, QStringLiteral("—"), QStringLiteral("—"),
            goal,      QStringLiteral("**failed**")};
}

bool IsFailed(const Row& row)
{
    // This text must stay the same as the one FailedRow writes, or failed rows would count as
    // measured.
    return row.Result == QLatin1String("**failed**");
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

} // namespace BenchTable
