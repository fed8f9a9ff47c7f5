#include "AdvisoryFileLock.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

AdvisoryFileLock::~AdvisoryFileLock()
{
    Release();
}

AdvisoryFileLock::AdvisoryFileLock(AdvisoryFileLock&& other) noexcept : m_fd(other.m_fd)
{
    other.m_fd = -1;
}

AdvisoryFileLock& AdvisoryFileLock::operator=(AdvisoryFileLock&& other) noexcept
{
    if (this != &other) {
        Release();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

#ifdef Q_OS_UNIX

AdvisoryFileLock::Result AdvisoryFileLock::TryLock(const QString& path)
{
    Release();
    // Without waiting on a FIFO's writer; only a plain file is locked.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return Result::CannotOpen;
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return Result::CannotOpen;
    }
    // flock belongs to the open file description and is independent of the engine's record locks.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::HeldElsewhere : Result::CannotOpen;
    }
    m_fd = fd;
    return Result::Locked;
}

bool AdvisoryFileLock::Share(int descriptor)
{
    Release();
    // A duplicate shares the open file, and with it the lock: the lock lasts until the last of them is closed.
    m_fd = descriptor >= 0 ? ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0) : -1;
    return m_fd >= 0;
}

void AdvisoryFileLock::Release()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
    m_fd = -1;
}

#else

// Other systems: the engine's own locking keeps two writers apart; no extra lock is taken.
AdvisoryFileLock::Result AdvisoryFileLock::TryLock(const QString& path)
{
    Q_UNUSED(path)
    return Result::CannotOpen;
}

bool AdvisoryFileLock::Share(int descriptor)
{
    Q_UNUSED(descriptor)
    return false;
}

void AdvisoryFileLock::Release() {}

#endif
