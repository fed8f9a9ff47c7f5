#pragma once

#include <QString>

// A lock shared by every process of this user under one name, as a named system mutex is. The operating system
// releases it when the holding process ends in any way, so a crashed instance never leaves it taken.
class NamedMutex
{
public:
    // folder: where the lock file lives; empty means this user's own runtime folder, which no other user can write
    // to, so that nobody else's file can stand in for the lock or keep it from being opened.
    explicit NamedMutex(const QString& name, const QString& folder = QString());
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // Tries once, without waiting. True when this object now holds the lock.
    bool TryLock();
    // Releases the lock when this object holds it; harmless otherwise.
    void Release();
    bool IsHeld() const { return m_held; }
    QString Name() const { return m_name; }
    // The file that carries the lock; empty when no folder for it can be found.
    QString LockFilePath() const;
    // Tells a held lock that its folder was renamed to folder; the hold goes on, as it belongs to the open file.
    void FolderMoved(const QString& folder) { m_folder = folder; }
    // This user's private folder for lock files (created 0700 when missing); empty when there is none.
    static QString UserLockFolder();

private:
    QString m_name;
    QString m_folder;
    int m_fd = -1;
    bool m_held = false;
};

#include <QMetaType>
Q_DECLARE_METATYPE(NamedMutex*)
