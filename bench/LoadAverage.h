#pragma once

#include <QFile>
#include <QString>

// The system's load average over 1, 5 and 15 minutes, as /proc/loadavg gives it: beside each table, so that a reader
// can see whether anything else ran on the machine while it was measured.
namespace LoadAverage {

inline QString Now()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("unknown");
    }
    const QList<QByteArray> fields = file.readLine().split(' ');
    return fields.size() >= 3 ? QStringLiteral("%1, %2, %3")
                                    .arg(QString::fromLatin1(fields.at(0)), QString::fromLatin1(fields.at(1)),
                                         QString::fromLatin1(fields.at(2)))
                              : QStringLiteral("unknown");
}

// The line printed under a table: the load before its first measurement and after its last.
inline QString Line(const QString& before, const QString& after)
{
    return QStringLiteral("Load average (1, 5 and 15 minutes, /proc/loadavg) before this table's measurements: %1; "
                          "after them: %2.\n")
        .arg(before, after);
}

} // namespace LoadAverage
