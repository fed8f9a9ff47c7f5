#include "NamedMutex.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#else
#include <QHash>
#include <QLockFile>
#include <memory>
#endif

NamedMutex::NamedMutex(const QString& name, const QString& folder) : m_name(name), m_folder(folder) {}

NamedMutex::~NamedMutex()
{
    Release();
}

QString NamedMutex::UserLockFolder()
{
    // The framework checks that the runtime folder belongs to this user and is closed to others (making it so when
    // it creates it); it answers nothing when that is not so.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString NamedMutex::LockFilePath() const
{
    const QString folder = m_folder.isEmpty() ? UserLockFolder() : m_folder;
    return folder.isEmpty() ? QString() : QDir(folder).filePath(m_name + QStringLiteral(".lock"));
}

#ifdef Q_OS_UNIX

bool NamedMutex::TryLock()
{
    if (m_held) {
        return true;
    }
    if (m_fd < 0) {
        const QString path = LockFilePath();
        if (path.isEmpty()) {
            return false;
        }
        // No symbolic link is followed, in case the folder is one that others can write to.
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0) {
            return false;
        }
    }
    // flock belongs to the open file description: the kernel drops it when the process dies.
    m_held = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    return m_held;
}

void NamedMutex::Release()
{
    if (m_fd >= 0) {
        if (m_held) {
            ::flock(m_fd, LOCK_UN);
        }
        ::close(m_fd);
    }
    m_fd = -1;
    m_held = false;
}

#else

namespace {
// Other systems: a lock file whose stale state is detected by its owner's process id.
std::unique_ptr<QLockFile>& LockFileOf(const NamedMutex* mutex)
{
    static QHash<const NamedMutex*, std::unique_ptr<QLockFile>> files;
    return files[mutex];
}
} // namespace

bool NamedMutex::TryLock()
{
    if (m_held) {
        return true;
    }
    auto& file = LockFileOf(this);
    if (!file) {
        if (LockFilePath().isEmpty()) {
            return false;
        }
        file = std::make_unique<QLockFile>(LockFilePath());
        file->setStaleLockTime(0);
    }
    m_held = file->tryLock(0);
    return m_held;
}

void NamedMutex::Release()
{
    auto& file = LockFileOf(this);
    if (file && m_held) {
        file->unlock();
    }
    file.reset();
    m_held = false;
}

#endif
