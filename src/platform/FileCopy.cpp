/*
 * Moves a file's bytes into a caller's device in chunks and stops at the first failure, with the
 * reason put into the caller's error string. On Unix, CopyContents gets a descriptor from
 * OpenRegularFile, lets CopyFromDescriptor do the work and closes it again. Elsewhere it runs its
 * own loop over a QFile, and the two descriptor functions only report that they are not supported.
 * Both loops look at cancel before a read, pass what they got through Write and end with
 * FlushTarget. Bytes written before a failure stay in the target, so discarding them is up to the
 * caller.
 */
#include "FileCopy.h"

#include <QByteArray>
#include <QFile>
#include <QFileDevice>
#include <QIODevice>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileCopy {

namespace {
// Returns false in every case, so that a caller can store the reason and leave in one statement; a
// null error just drops the text.
bool Fail(QString* error, const QString& reason)
{
    if (error != nullptr) {
        *error = reason;
    }
    return false;
}

// The reason a write into target failed: the system's, where the failed call left one in errno (a file that the
// system took only in part knows no reason of its own), else the device's.
QString WriteFailure(const QIODevice& target, int systemError)
{
    return systemError != 0 ? qt_error_string(systemError) : target.errorString();
}

bool Write(QIODevice& target, const char* data, qint64 length, QString* error)
{
    // Cleared first, because a write that falls short need not set errno, and a value left by an
    // earlier call would then be reported as the cause.
    errno = 0;
    if (target.write(data, length) != length) {
        return Fail(error, WriteFailure(target, errno));
    }
    return true;
}

bool FlushTarget(QIODevice& target, QString* error)
{
    // A buffered file reports a full disk only when its buffer goes out.
    errno = 0;
    // A target that is no QFileDevice, such as a QBuffer, is not flushed and counts as success.
    if (auto* file = qobject_cast<QFileDevice*>(&target); file != nullptr && !file->flush()) {
        return Fail(error, WriteFailure(target, errno));
    }
    return true;
}
} // namespace

int OpenRegularFile(const QString& path, QString* error, bool* notRegular, qint64* size)
{
    if (notRegular != nullptr) {
        *notRegular = false;
    }
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    int descriptor = -1;
    do {
        // O_CLOEXEC keeps the descriptor out of programs started meanwhile, and O_NOCTTY keeps a
        // terminal named by path from becoming the controlling one. An open interrupted by a
        // signal is repeated.
        descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        Fail(error, qt_error_string(errno));
        return -1;
    }
    struct stat opened = {};
    if (::fstat(descriptor, &opened) != 0) {
        // Taken before the close, which may overwrite errno.
        const int reason = errno;
        ::close(descriptor);
        Fail(error, qt_error_string(reason));
        return -1;
    }
    if (!S_ISREG(opened.st_mode)) {
        ::close(descriptor);
        if (notRegular != nullptr) {
            *notRegular = true;
        }
        Fail(error, QStringLiteral("not a regular file"));
        return -1;
    }
    if (size != nullptr) {
        *size = static_cast<qint64>(opened.st_size);
    }
    return descriptor;
#else
    Q_UNUSED(path)
    Q_UNUSED(size)
    Fail(error, QStringLiteral("opening without blocking is not supported here"));
    return -1;
#endif
}

bool CopyContents(const QString& sourcePath, QIODevice& target, const std::atomic<bool>* cancel, QString* error)
{
#ifdef Q_OS_UNIX
    const int source = OpenRegularFile(sourcePath, error);
    if (source < 0) {
        return false;
    }
    const bool copied = CopyFromDescriptor(source, target, cancel, error);
    ::close(source);
    return copied;
#else
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        return Fail(error, source.errorString());
    }
    QByteArray chunk;
    while (true) {
        if (cancel != nullptr && cancel->load()) {
            return Fail(error, QStringLiteral("cancelled"));
        }
        chunk = source.read(ChunkSize);
        // An empty chunk stands for both the end of the file and a failed read; only the file's
        // error state tells them apart.
        if (chunk.isEmpty()) {
            if (source.error() != QFileDevice::NoError) {
                return Fail(error, source.errorString());
            }
            break;
        }
        if (!Write(target, chunk.constData(), chunk.size(), error)) {
            return false;
        }
    }
    return FlushTarget(target, error);
#endif
}

bool CopyFromDescriptor(int sourceDescriptor, QIODevice& target, const std::atomic<bool>* cancel, QString* error)
{
#ifdef Q_OS_UNIX
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    off_t offset = 0;
    while (true) {
        if (cancel != nullptr && cancel->load()) {
            return Fail(error, QStringLiteral("cancelled"));
        }
        const ssize_t read = ::pread(sourceDescriptor, chunk.data(), static_cast<size_t>(chunk.size()), offset);
        if (read < 0) {
            if (errno == EINTR) {
                // Nothing was read, so the same offset is tried again, after another look at
                // cancel.
                continue;
            }
            return Fail(error, qt_error_string(errno));
        }
        if (read == 0) {
            break;
        }
        if (!Write(target, chunk.constData(), read, error)) {
            return false;
        }
        // Advances by what was read, not by ChunkSize, since a read may return less. With full
        // reads, a file of 614400 bytes goes as 262144, 262144 and 90112, and the next read gives
        // 0 and ends the loop.
        offset += read;
    }
    return FlushTarget(target, error);
#else
    Q_UNUSED(sourceDescriptor)
    Q_UNUSED(target)
    Q_UNUSED(cancel)
    return Fail(error, QStringLiteral("copying from a descriptor is not supported here"));
#endif
}

} // namespace FileCopy
