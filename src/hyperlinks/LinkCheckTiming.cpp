/*
 * Gives link checks their time source and the one process-wide set of limits.
 */
#include "LinkCheckTiming.h"

#include <QElapsedTimer>

namespace {

LinkCheckTiming& Stored()
{
    static LinkCheckTiming timing;
    return timing;
}

qint64 MonotonicMicroseconds()
{
    // The first call starts the clock, so readings count from about zero and only differences
    // between them mean anything.
    static QElapsedTimer clock;
    if (!clock.isValid()) {
        clock.start();
    }
    return clock.nsecsElapsed() / 1000;
}

} // namespace

qint64 LinkCheckTiming::Now() const
{
    return MicrosecondClock ? MicrosecondClock() : MonotonicMicroseconds();
}

LinkCheckTiming LinkCheckTiming::Current()
{
    return Stored();
}

void LinkCheckTiming::SetCurrent(const LinkCheckTiming& timing)
{
    Stored() = timing;
}
