#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QtGlobal>
#include <ctime>

// Puts the process in the named time zone while it lives and back in the one it had (or none) afterwards: for the
// faults that show only in a zone whose offset has changed over the years, whatever zone the machine runs in. A
// machine without the zone's data would silently run the test in UTC, so a test checks Problem() before relying on it:
//     const ScopedTimeZone zone("Pacific/Kiritimati");
//     QVERIFY2(zone.Problem().isEmpty(), qPrintable(zone.Problem()));
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone) : m_previous(qgetenv("TZ")), m_hadZone(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
        // The C library falls back to UTC for a zone it cannot load: its offset must be the zone's own, now and at
        // the start of 1980 (before many zones last changed theirs).
        const QTimeZone expected{QByteArray(zone)};
        if (!expected.isValid()) {
            m_problem = QStringLiteral("the time zone %1 is not known on this machine").arg(QLatin1String(zone));
            return;
        }
        for (const time_t moment : {std::time(nullptr), time_t{315532800}}) {
            struct tm local = {};
            const int offset = expected.offsetFromUtc(QDateTime::fromSecsSinceEpoch(moment, QTimeZone::utc()));
            if (localtime_r(&moment, &local) == nullptr || local.tm_gmtoff != offset) {
                m_problem = QStringLiteral("the process did not take the time zone %1 (offset %2 s, expected %3 s)")
                                .arg(QLatin1String(zone))
                                .arg(static_cast<long>(local.tm_gmtoff))
                                .arg(offset);
                return;
            }
        }
    }

    // Why the zone is not in effect; empty when it is.
    const QString& Problem() const { return m_problem; }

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
    QString m_problem;
};
