#pragma once

#include <QDateTime>
#include <functional>

// The clock and the time limits of the update check and the package download. Tests replace them, so that no test
// waits for a real limit.
namespace UpdatesTiming {

QDateTime Now();
// An empty function restores the system clock.
void SetClock(std::function<QDateTime()> clock);

// The whole request for the product page, from sending to the last byte of the answer: 45 seconds.
int CheckLimitMilliseconds();
void SetCheckLimitMilliseconds(int milliseconds);

// How long the download may go without receiving a byte before it is given up: 60 seconds.
int DownloadStallMilliseconds();
void SetDownloadStallMilliseconds(int milliseconds);

} // namespace UpdatesTiming
