#include "AtomicFileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <filesystem>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A name that no other writer picks: the target's name, a random part and the unfinished suffix.
QString TemporaryNameFor(const QString& targetPath)
{
    const quint64 random = QRandomGenerator::global()->generate64();
    return targetPath + QLatin1Char('.') + QString::number(random, 36) + AtomicFileWriter::UnfinishedSuffix();
}

#ifdef Q_OS_UNIX
bool SyncPath(const QString& path, int flags, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) {
        *error = qt_error_string(errno);
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    ::close(fd);
    if (!synced) {
        *error = qt_error_string(syncError);
    }
    return synced;
}
#endif

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString& targetPath, Access access)
    : m_targetPath(QFileInfo(targetPath).absoluteFilePath()), m_access(access)
{
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (!m_committed) {
        Discard();
    }
}

bool AtomicFileWriter::Open()
{
    m_error.clear();
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString candidate = TemporaryNameFor(m_targetPath);
#ifdef Q_OS_UNIX
        // The kernel applies the umask to 0666; an owner-only file is never readable by others, not even briefly.
        const mode_t mode = m_access == Access::OwnerOnly ? 0600 : 0666;
        const int fd = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return Fail(qt_error_string(errno));
        }
        struct stat targetStat
        {
        };
        if (m_access == Access::AsOrdinaryFile &&
            ::stat(QFile::encodeName(m_targetPath).constData(), &targetStat) == 0) {
            ::fchmod(fd, targetStat.st_mode & 07777);
        }
        m_temporaryPath = candidate;
        m_file.setFileName(candidate);
        if (!m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return Fail(m_file.errorString());
        }
        return true;
#else
        m_file.setFileName(candidate);
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_temporaryPath = candidate;
            if (m_access == Access::OwnerOnly) {
                m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            }
            return true;
        }
        if (!QFile::exists(candidate)) {
            return Fail(m_file.errorString());
        }
#endif
    }
    return Fail(QStringLiteral("no free temporary name beside ") + QDir::toNativeSeparators(m_targetPath));
}

bool AtomicFileWriter::Commit()
{
    if (m_temporaryPath.isEmpty()) {
        return Fail(m_error.isEmpty() ? QStringLiteral("the file was not opened") : m_error);
    }
    if (m_file.isOpen()) {
        // A buffered file reports a full disk only when its buffer goes out, so the flush is the write's last check.
        // The buffer goes out past writeData; a write that the system took only in part leaves its reason in errno
        // while the file itself knows none.
        errno = 0;
        const bool flushed = m_file.error() == QFileDevice::NoError && m_file.flush();
        const int flushError = errno;
        if (m_file.HadShortWrite()) {
            return Fail(m_file.ShortWriteReason());
        }
        if (!flushed) {
            return Fail(flushError != 0 ? qt_error_string(flushError) : m_file.errorString());
        }
#ifdef Q_OS_UNIX
        if (::fsync(m_file.handle()) != 0) {
            return Fail(qt_error_string(errno));
        }
#endif
        m_file.close();
    }
#ifdef Q_OS_UNIX
    else if (QString reason; !SyncPath(m_temporaryPath, O_RDONLY, &reason)) {
        return Fail(reason);
    }
    if (::rename(QFile::encodeName(m_temporaryPath).constData(), QFile::encodeName(m_targetPath).constData()) != 0) {
        return Fail(qt_error_string(errno));
    }
    // The rename lasts a power loss only once the folder is on the disk too; a file system that cannot sync a folder
    // has nothing more to do.
    QString ignored;
    SyncPath(QFileInfo(m_targetPath).absolutePath(), O_RDONLY | O_DIRECTORY, &ignored);
#else
    std::error_code renameError;
    std::filesystem::rename(m_temporaryPath.toStdWString(), m_targetPath.toStdWString(), renameError);
    if (renameError) {
        return Fail(QString::fromStdString(renameError.message()));
    }
#endif
    m_committed = true;
    m_temporaryPath.clear();
    return true;
}

void AtomicFileWriter::Discard()
{
    if (m_file.isOpen()) {
        m_file.close();
    }
    if (!m_temporaryPath.isEmpty()) {
        QFile::remove(m_temporaryPath);
        m_temporaryPath.clear();
    }
}

qint64 AtomicFileWriter::CheckedFile::writeData(const char* data, qint64 length)
{
    errno = 0;
    const qint64 written = QFile::writeData(data, length);
    if (written != length && m_shortWriteReason.isNull()) {
        // The system took part of the bytes and refused the rest; errno holds its reason for the refusal.
        m_shortWriteReason = errno != 0 ? qt_error_string(errno) : errorString();
    }
    return written;
}

bool AtomicFileWriter::Fail(const QString& reason)
{
    m_error = reason;
    Discard();
    return false;
}

bool AtomicFileWriter::WriteWhole(const QString& targetPath, const QByteArray& bytes, Access access, QString* error)
{
    AtomicFileWriter writer(targetPath, access);
    bool done = writer.Open();
    if (done && writer.Device().write(bytes) != bytes.size()) {
        done = false;
        writer.Fail(writer.Device().errorString());
    }
    done = done && writer.Commit();
    if (!done && error != nullptr) {
        *error = writer.ErrorString();
    }
    return done;
}

int AtomicFileWriter::RemoveUnfinished(const QString& folder, const QString& namePrefix)
{
    int removed = 0;
    const QStringList leftovers = QDir(folder).entryList({namePrefix + QStringLiteral("*") + UnfinishedSuffix()},
                                                         QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : leftovers) {
        if (QFile::remove(QDir(folder).filePath(name))) {
            ++removed;
        }
    }
    return removed;
}
