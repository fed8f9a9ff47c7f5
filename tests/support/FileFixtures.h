#pragma once

#include <QByteArray>
#include <QString>
#include <limits>
#include <thread>

// Small files that tests write and read back.
bool WriteFile(const QString& path, const QByteArray& bytes);
// The whole content of a file, or "<missing>" when it cannot be read.
QByteArray ContentOf(const QString& path);
// For a child process: starts writing "torn" into path through a file writer, recorded in the unfinished-write
// journal at journal (none when empty), and is killed with SIGKILL before the commit. Returns only when the writer
// could not open, with the reason.
QString WriteUntilKilled(const QString& path, const QString& journal);
// A file's modification time in nanoseconds since the epoch, read and set straight on the file system; read as
// NoModificationTime when the file cannot be reached.
constexpr qint64 NoModificationTime = std::numeric_limits<qint64>::min();
bool SetModifiedNanoseconds(const QString& path, qint64 nanoseconds);
qint64 ModifiedNanoseconds(const QString& path);

// A named pipe made at path with a writer that waits in a thread of its own until something opens the pipe to read,
// then writes "fed" and closes: a reader gets those bytes and then the end, so that code that opens and reads the
// pipe finishes (and its test fails) instead of waiting for ever. The end of the feeder opens the pipe itself when
// nothing did, so that its thread ends.
class PipeFeeder
{
public:
    explicit PipeFeeder(const QString& path);
    ~PipeFeeder();
    PipeFeeder(const PipeFeeder&) = delete;
    PipeFeeder& operator=(const PipeFeeder&) = delete;
    // Whether the pipe was made.
    bool IsReady() const { return m_ready; }

private:
    QString m_path;
    bool m_ready = false;
    std::thread m_writer;
};
