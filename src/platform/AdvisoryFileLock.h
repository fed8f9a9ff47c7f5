#pragma once

#include <QString>

// An advisory lock on a file that every running program sees: while one process holds it, a TryLock elsewhere
// fails. The operating system lets it go when the holder ends in any way. The lock keeps its own descriptor of the
// file open, so it must be released only after every other connection to the file in this process has closed: on
// POSIX systems closing any descriptor of a file drops the process's record locks on it (the database engine's).
class AdvisoryFileLock
{
public:
    enum class Result
    {
        Locked,
        // Another process (or another lock object) holds the file.
        HeldElsewhere,
        // The file cannot be opened (missing, no permission, not a plain file); nothing is held.
        CannotOpen
    };

    AdvisoryFileLock() = default;
    ~AdvisoryFileLock();
    AdvisoryFileLock(const AdvisoryFileLock&) = delete;
    AdvisoryFileLock& operator=(const AdvisoryFileLock&) = delete;
    // Takes over other's hold; a lock held here before is let go first.
    AdvisoryFileLock(AdvisoryFileLock&& other) noexcept;
    AdvisoryFileLock& operator=(AdvisoryFileLock&& other) noexcept;

    // Tries once, without waiting, to hold path exclusively. A lock held before is let go first.
    Result TryLock(const QString& path);
    // Holds the lock that the open file at descriptor holds already (a file made and locked by its writer), through a
    // descriptor of its own that shares the open file; the caller's descriptor may be closed then. A lock held here
    // before is let go first. False when the descriptor cannot be shared.
    bool Share(int descriptor);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }
    // The lock's open, read-only descriptor of the file while held, else -1. Reading the file through it (pread)
    // leaves the engine's locks alone, where opening and closing another descriptor would drop them. Never close it.
    int Descriptor() const { return m_fd; }

private:
    int m_fd = -1;
};
