#pragma once

#include <QString>
#include <atomic>

class QIODevice;

// Copies a file's bytes into a device that the caller has opened for writing and will finish (close, commit). Every
// read and write is checked, so a full disk or a vanished source ends the copy with the reason instead of leaving a
// short copy that looks complete.
namespace FileCopy {

// Bytes moved per step: small enough that a cancel request is seen soon, large enough to keep the copy at disk speed.
constexpr qint64 ChunkSize = 256 * 1024;

// Opens the file at path (a link followed) for reading, and only when it is a regular file: the open does not wait
// (a named pipe without a writer would hold it for ever) and what was opened is checked, not the name, so that a
// pipe, device or socket is never read. Answers the descriptor, which the caller closes, or -1 with the reason in
// error and notRegular set when the path names anything but a regular file. size: the opened file's size.
int OpenRegularFile(const QString& path, QString* error = nullptr, bool* notRegular = nullptr, qint64* size = nullptr);

// Copies the regular file at sourcePath (OpenRegularFile) into target and flushes it. False, with the reason in
// error, when the source is no regular file or cannot be read, a write falls short or cancel (checked between
// chunks) becomes true.
bool CopyContents(const QString& sourcePath, QIODevice& target, const std::atomic<bool>* cancel = nullptr,
                  QString* error = nullptr);

// As CopyContents, reading from sourceDescriptor, an open descriptor of the source that the caller keeps open (it is
// read from offset 0 with positioned reads, so its file offset does not matter and is not moved).
bool CopyFromDescriptor(int sourceDescriptor, QIODevice& target, const std::atomic<bool>* cancel = nullptr,
                        QString* error = nullptr);

} // namespace FileCopy
