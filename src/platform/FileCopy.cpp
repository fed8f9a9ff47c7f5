#include "FileCopy.h"

#include <QByteArray>
#include <QFile>
#include <QFileDevice>
#include <QIODevice>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace FileCopy {

namespace {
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
    if (auto* file = qobject_cast<QFileDevice*>(&target); file != nullptr && !file->flush()) {
        return Fail(error, WriteFailure(target, errno));
    }
    return true;
}
} // namespace

bool CopyContents(const QString& sourcePath, QIODevice& target, const std::atomic<bool>* cancel, QString* error)
{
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
