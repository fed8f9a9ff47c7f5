#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

// Puts the process in the named time zone while it lives and back in the one it had (or none) afterwards: for the
// faults that show only in a zone whose offset has changed over the years, whatever zone the machine runs in.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone) : m_previous(qgetenv("TZ")), m_hadZone(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }

    ~ScopedTimeZone()
    {
        if (m_hadZone) {
            qputenv("TZ", m_previous);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    QByteArray m_previous;
    bool m_hadZone;
};
