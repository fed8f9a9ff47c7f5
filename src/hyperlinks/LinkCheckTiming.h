#pragma once

#include <QtGlobal>
#include <functional>

// The clock and the limits of a link check. The program keeps the factory values; tests put short limits and their
// own clock in their place, so that no test waits ten seconds.
struct LinkCheckTiming
{
    // A check without an answer after strictly more than this many milliseconds ends as a time-out.
    int TimeoutMilliseconds = 10000;
    // How often the watchdog looks at the clock.
    int WatchdogPeriodMilliseconds = 100;
    // Microseconds since some fixed moment; empty for the system's monotonic clock.
    std::function<qint64()> MicrosecondClock;

    qint64 Now() const;

    // The timing that new checks use.
    static LinkCheckTiming Current();
    // Replaces it; a default-made LinkCheckTiming restores the factory values.
    static void SetCurrent(const LinkCheckTiming& timing);
};
