#pragma once

#include <QString>

// What the update window's counter and bar show of a running download (megabytes of 1,048,576 bytes).
namespace UpdateDownloadFigures {

// One digit after the point and none before it below 1: ".5", "1.5", "10.0".
QString Megabytes(qint64 bytes);

// "<received> MB / <total> MB"; without a known total (0 or less) only "<received> MB".
QString CounterText(qint64 received, qint64 total);

// The whole percentage of total received, 0 to 100; 0 without a known total.
int BarValue(qint64 received, qint64 total);

} // namespace UpdateDownloadFigures
