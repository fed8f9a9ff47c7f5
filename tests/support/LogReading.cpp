#include "LogReading.h"

#include "core/MyLog.h"

#include <QFile>
#include <memory>

namespace {

// Each line of the current log from its given " | "-separated field on (0 date-time, 1 level, 2 message).
QStringList LogLinesFrom(int field)
{
    QStringList lines;
    const std::unique_ptr<QFile> log = MyLog::OpenLogFile(0);
    if (log == nullptr) {
        return lines;
    }
    for (const QString& line : QString::fromUtf8(log->readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        lines.append(line.section(QStringLiteral(" | "), field));
    }
    return lines;
}

} // namespace

QStringList LogMessages()
{
    return LogLinesFrom(2);
}

QStringList LogLevelsAndMessages()
{
    return LogLinesFrom(1);
}
