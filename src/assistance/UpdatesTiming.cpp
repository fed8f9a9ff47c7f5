/*
 * Keeps one process-wide clock function and two limits in milliseconds, which the getters read on
 * every call, so a replaced value counts from the next read on.
 */
#include "UpdatesTiming.h"

#include <atomic>

namespace UpdatesTiming {

namespace {

std::function<QDateTime()>& Clock()
{
    // Built on the first call, so SetClock works even during static initialisation.
    static std::function<QDateTime()> clock;
    return clock;
}

std::atomic<int> checkLimit{45000};
std::atomic<int> downloadStall{60000};

} // namespace

QDateTime Now()
{
    return Clock() ? Clock()() : QDateTime::currentDateTime();
}

void SetClock(std::function<QDateTime()> clock)
{
    Clock() = std::move(clock);
}

int CheckLimitMilliseconds()
{
    return checkLimit;
}

void SetCheckLimitMilliseconds(int milliseconds)
{
    checkLimit = milliseconds;
}

int DownloadStallMilliseconds()
{
    return downloadStall;
}

void SetDownloadStallMilliseconds(int milliseconds)
{
    downloadStall = milliseconds;
}

} // namespace UpdatesTiming
