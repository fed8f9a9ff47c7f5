#include "FileCopy.h"

#include <QByteArray>
#include <QFile>
#include <QFileDevice>
#include <QIODevice>

namespace FileCopy {

namespace {
bool Fail(QString* error, const QString& reason)
{
    if (error != nullptr) {
        *error = reason;
    }
    return false;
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
        if (target.write(chunk) != chunk.size()) {
            return Fail(error, target.errorString());
        }
    }
    // A buffered file reports a full disk only when its buffer goes out.
    if (auto* file = qobject_cast<QFileDevice*>(&target); file != nullptr && !file->flush()) {
        return Fail(error, file->errorString());
    }
    return true;
}

} // namespace FileCopy
