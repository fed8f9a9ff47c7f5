/*
 * Gives tests plain file reading and writing, modification times to the nanosecond, a write that
 * is cut short by a kill, and a named pipe with a waiting writer. Times go straight to the system
 * calls, with names encoded by QFile::encodeName.
 */
#include "FileFixtures.h"

#include "ChildRun.h"
#include "platform/AtomicFileWriter.h"
#include "platform/UnfinishedWriteJournal.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr qint64 NanosecondsPerSecond = 1000000000;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ContentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QString WriteUntilKilled(const QString& path, const QString& journal)
{
    UnfinishedWriteJournal::SetFolder(journal);
    AtomicFileWriter writer(path);
    if (!writer.Open()) {
        return writer.ErrorString();
    }
    writer.Device().write("torn");
    // Pushes the bytes out of the device's buffer, since the kill that follows would lose them.
    writer.Device().flush();
    ChildRun::KillSelf();
}

bool SetModifiedNanoseconds(const QString& path, qint64 nanoseconds)
{
    // Whole seconds rounded down, so that the part of a second is never negative, as the system wants it.
    const qint64 seconds = nanoseconds / NanosecondsPerSecond - (nanoseconds % NanosecondsPerSecond < 0 ? 1 : 0);
    // For -1 nanosecond the seconds become 0 - 1 = -1, and the rest is -1 + 1000000000 =
    // 999999999, which is in the allowed range.
    const timespec time = {static_cast<time_t>(seconds),
                           static_cast<long>(nanoseconds - seconds * NanosecondsPerSecond)};
    // The first entry is the access time, the second the modification time; both get the same
    // value.
    const timespec times[2] = {time, time};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

qint64 ModifiedNanoseconds(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return NoModificationTime;
    }
    return static_cast<qint64>(status.st_mtim.tv_sec) * NanosecondsPerSecond + status.st_mtim.tv_nsec;
}

PipeFeeder::PipeFeeder(const QString& path) : m_path(path)
{
    const QByteArray name = QFile::encodeName(path);
    m_ready = ::mkfifo(name.constData(), 0600) == 0;
    if (!m_ready) {
        return;
    }
    // The name is captured by value, so the thread works on its own copy and does not touch the
    // object.
    m_writer = std::thread([name] {
        // Waits here, in the kernel, for a reader.
        const int writer = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
        if (writer >= 0) {
            const ssize_t written = ::write(writer, "fed", 3);
            Q_UNUSED(written)
            ::close(writer);
        }
    });
}

PipeFeeder::~PipeFeeder()
{
    // No thread was started when the pipe could not be made, and joining then would throw.
    if (!m_writer.joinable()) {
        return;
    }
    // A reader held open until the writer is done: then its open cannot miss it.
    const int reader = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    m_writer.join();
    if (reader >= 0) {
        ::close(reader);
    }
}
