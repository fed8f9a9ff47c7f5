#pragma once

#include <QString>
#include <QTemporaryDir>

// A folder on a tmpfs of its own with a fixed size, so that a test meets a real full disk: the writes that fail are
// the kernel's, with its own error. Mounting needs root; where it is refused, IsMounted is false and Reason says why,
// so that the test can try another way or skip.
class SmallDisk
{
public:
    explicit SmallDisk(qint64 sizeBytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool IsMounted() const { return m_mounted; }
    QString Reason() const { return m_reason; }
    // The mounted folder; empty when not mounted.
    QString Path() const { return m_mounted ? m_mountPoint.path() : QString(); }

    // Free bytes on the disk now.
    qint64 FreeBytes() const;
    // Takes room with a filler file until at most leaveFree bytes stay free (the disk counts in pages, so a little
    // less may stay). False when the disk had less room to begin with.
    bool FillLeaving(qint64 leaveFree);
    // Gives back the room the filler took.
    void Unfill();

    // Mounts the disk again read-only, so that every write to it fails with the kernel's own error, root's too. No
    // file on it may be open for writing. False (with Reason) when refused.
    bool MakeReadOnly();
    // Puts the file source over the file target on the disk (a bind mount, which stays writable on a read-only disk):
    // target's folder refuses new files while target itself can be written. False (with Reason) when refused.
    bool BindFile(const QString& source, const QString& target);

private:
    QTemporaryDir m_mountPoint;
    bool m_mounted = false;
    QString m_reason;
};
