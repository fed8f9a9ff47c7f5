/*
 * Turns the byte counts of a running download into the counter's text and the bar's position.
 */
#include "UpdateDownloadFigures.h"

#include <algorithm>

namespace UpdateDownloadFigures {

QString Megabytes(qint64 bytes)
{
    QString text = QString::number(static_cast<double>(bytes) / 1024.0 / 1024.0, 'f', 1);
    // 524,288 bytes format as "0.5" and become ".5"; zero bytes become ".0".
    if (text.startsWith(QLatin1String("0."))) {
        text.remove(0, 1);
    }
    return text;
}

QString CounterText(qint64 received, qint64 total)
{
    if (total <= 0) {
        return Megabytes(received) + QStringLiteral(" MB");
    }
    return Megabytes(received) + QStringLiteral(" MB / ") + Megabytes(total) + QStringLiteral(" MB");
}

int BarValue(qint64 received, qint64 total)
{
    if (total <= 0) {
        return 0;
    }
    const double share = static_cast<double>(received) * 100.0 / static_cast<double>(total);
    // The cast cuts off the fraction, so 999 of 1000 bytes still show 99; the clamp holds the bar
    // at 100 when more arrives than was announced.
    return std::clamp(static_cast<int>(share), 0, 100);
}

} // namespace UpdateDownloadFigures
