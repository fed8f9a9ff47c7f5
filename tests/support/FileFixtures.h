#pragma once

#include <QByteArray>
#include <QString>
#include <limits>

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
