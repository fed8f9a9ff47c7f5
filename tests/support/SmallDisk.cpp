/*
 * Mounts a tmpfs of a given size on a temporary folder and lets a test fill it, empty it, make it
 * read-only or lay one file over another. The constructor does the mounting, and the flag it sets
 * decides whether the later calls may act. FillLeaving and Unfill work on the same filler file. A
 * refused mount call leaves the kernel's error text as the reason.
 */
#include "SmallDisk.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif

namespace {
QString FillerPath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral(".filler"));
}
} // namespace

SmallDisk::SmallDisk(qint64 sizeBytes)
{
    if (!m_mountPoint.isValid()) {
        m_reason = QStringLiteral("no temporary folder for the mount point");
        return;
    }
#ifdef Q_OS_LINUX
    // For 1048576 bytes this gives "size=1048576,mode=0700"; the mode keeps the folder to its
    // owner.
    const QByteArray options = "size=" + QByteArray::number(sizeBytes) + ",mode=0700";
    if (::mount("tmpfs", QFile::encodeName(m_mountPoint.path()).constData(), "tmpfs", 0, options.constData()) == 0) {
        m_mounted = true;
    } else {
        m_reason = QStringLiteral("mounting a tmpfs was refused: ") + QString::fromLocal8Bit(std::strerror(errno));
    }
#else
    Q_UNUSED(sizeBytes)
    m_reason = QStringLiteral("a tmpfs is mounted on Linux only");
#endif
}

SmallDisk::~SmallDisk()
{
#ifdef Q_OS_LINUX
    if (m_mounted) {
        // Lazy, so that a file a failed test left open does not keep the mount alive past the run.
        ::umount2(QFile::encodeName(m_mountPoint.path()).constData(), MNT_DETACH);
    }
#endif
}

qint64 SmallDisk::FreeBytes() const
{
    QStorageInfo storage(Path());
    storage.refresh();
    return storage.bytesAvailable();
}

bool SmallDisk::FillLeaving(qint64 leaveFree)
{
    if (!m_mounted) {
        return false;
    }
    // With 1000000 bytes free and 200000 to leave, take is 800000. A negative take means less is
    // free than was asked for.
    const qint64 take = FreeBytes() - leaveFree;
    if (take < 0) {
        return false;
    }
    QFile filler(FillerPath(Path()));
    // Append keeps the room an earlier call took, so a second call lengthens the same filler.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return false;
    }
    // 800000 bytes go out as 12 full blocks of 65536 and a last step of 13568.
    const QByteArray block(64 * 1024, '\0');
    qint64 left = take;
    while (left > 0) {
        const qint64 step = qMin<qint64>(left, block.size());
        if (filler.write(block.constData(), step) != step) {
            break;
        }
        left -= step;
    }
    filler.close();
    return true;
}

void SmallDisk::Unfill()
{
    QFile::remove(FillerPath(Path()));
}

bool SmallDisk::MakeReadOnly()
{
#ifdef Q_OS_LINUX
    if (m_mounted &&
        ::mount(nullptr, QFile::encodeName(Path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0) {
        return true;
    }
    m_reason = QStringLiteral("mounting read-only was refused: ") + QString::fromLocal8Bit(std::strerror(errno));
#else
    m_reason = QStringLiteral("a tmpfs is mounted on Linux only");
#endif
    return false;
}

bool SmallDisk::BindFile(const QString& source, const QString& target)
{
#ifdef Q_OS_LINUX
    if (m_mounted && ::mount(QFile::encodeName(source).constData(), QFile::encodeName(target).constData(), nullptr,
                             MS_BIND, nullptr) == 0) {
        return true;
    }
    m_reason = QStringLiteral("binding a file was refused: ") + QString::fromLocal8Bit(std::strerror(errno));
#else
    Q_UNUSED(source)
    Q_UNUSED(target)
    m_reason = QStringLiteral("a tmpfs is mounted on Linux only");
#endif
    return false;
}
