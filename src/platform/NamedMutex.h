#pragma once

#include <QString>

// A lock shared by every process of this user's machine under one name, as a named system mutex is. The operating
// system releases it when the holding process ends in any way, so a crashed instance never leaves it taken.
class NamedMutex
{
public:
    explicit NamedMutex(const QString& name);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // Tries once, without waiting. True when this object now holds the lock.
    bool TryLock();
    // Releases the lock when this object holds it; harmless otherwise.
    void Release();
    bool IsHeld() const { return m_held; }
    QString Name() const { return m_name; }
    // The file that carries the lock.
    QString LockFilePath() const;

private:
    QString m_name;
    int m_fd = -1;
    bool m_held = false;
};

#include <QMetaType>
Q_DECLARE_METATYPE(NamedMutex*)
