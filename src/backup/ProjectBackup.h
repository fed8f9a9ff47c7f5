#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <filesystem>

// The timed copies of an open project file and the rules around them, without a window: their names, when the next
// run is due, whether the file has changed since the newest copy, and how a finished copy takes its place.
namespace ProjectBackup {

// Copies kept per window: number 1 is the newest, number 5 the oldest.
constexpr int Generations = 5;
// The timer starts a run once this long has passed since the last copy.
constexpr qint64 IntervalSeconds = 600;

// The tag that names no copy: a window before its first run.
QString NoTag();

// "<fileName>.<tag>.backup<number>", number 1 to Generations. For a name so long that this (or the unfinished
// copy's name) could pass the file system's limit of 255 bytes, fileName is cut and followed by a fingerprint of
// the whole name. A tag holds no dot and at most 19 characters.
QString Name(const QString& fileName, const QString& tag, int number);
QString Path(const QString& folder, const QString& fileName, const QString& tag, int number);
// Where a run writes its copy until the copy is complete; never one of the numbered names.
QString UnfinishedPath(const QString& folder, const QString& fileName, const QString& tag);

// Removes the unfinished copies of fileName in folder that no run is writing any more (their writer was killed): a
// run holds an exclusive advisory lock on its unfinished copy while it writes it. Answers how many were removed.
int RemoveLeftovers(const QString& folder, const QString& fileName);
// Holds the lock that marks the unfinished copy open at descriptor as being written.
void MarkAsBeingWritten(int descriptor);

// The first bytes of an encrypted project file, read through descriptor (which stays open: closing a second descriptor
// of the file would drop the engine's locks on it). The engine fills them at random when it makes a file, so every
// byte copy of a project under one key carries them and a copy of another file of the same name does not. Empty when
// they cannot be read.
QByteArray Salt(int descriptor);
// Removes the numbered copies of fileName in folder, of any tag, that carry salt: the copies of one project under the
// key it had, once it has another. Answers how many were removed.
int RemoveCopiesWithSalt(const QString& folder, const QString& fileName, const QByteArray& salt);

// The platform's tick counter: sixtieths of a second since the computer started.
qint64 Ticks();
// A new tag from ticks, unique among the tags issued in this run and not naming an existing copy in folder, so that
// two windows (or two openings of one project) never write each other's copies.
QString NewTag(const QString& folder, const QString& fileName, qint64 ticks);

// True when the timer's next run is due: lastBackup (SQL date-time text of local time) plus IntervalSeconds is
// strictly earlier than now. A text that is no date-time counts as due, so that backups never stop on it.
bool IsDue(const QString& lastBackup, const QDateTime& now);

// True when the project file and the newest copy carry the same modification time, or neither exists.
bool IsUnchanged(const QString& projectPath, const QString& newestCopyPath);

// Makes the complete copy at unfinishedPath the newest copy dated modified: the copy is dated first, then copies 4 to
// 1 move up one number (the oldest drops out) and the copy takes number 1. Renames within one folder, so no copy is
// ever half there. False with the reason in error when a step fails; the steps done by then stay done.
bool Install(const QString& folder, const QString& fileName, const QString& tag, const QString& unfinishedPath,
             std::filesystem::file_time_type modified, QString* error = nullptr);

} // namespace ProjectBackup
