#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class AdvisoryFileLock;
class Database;

// Gives an open project a new key so that the change is all or nothing, whatever happens meanwhile: a full disk, an
// I/O error, the program killed. The engine's re-encryption in place is not used: it answers OK when it did not take,
// and leaves a connection that encrypts with the new key a file still under the old one. Instead the project is
// exported into a new owner-only file beside it under the new key, that copy is finished (changeCopy), verified
// through a connection of its own, synced, and renamed over the project; the window's connection is then reopened on
// it with the new key. Until the rename the project file is untouched and the window's connection stays as it was.
namespace ProjectKeyChange {

// The schema name under which changeCopy finds the copy on the project's connection ("<name>.ProjectInfo").
QString CopySchema();

enum class Outcome
{
    // The project opens with the new key only, and connection is open on it with that key.
    Changed,
    // Nothing was changed: the project opens with its old key, and connection is open on it as before.
    Unchanged,
    // The project opens with the new key only, but connection could not be reopened on it and is closed.
    ChangedNotReopened
};

// Changes the key of the project that connection has open to newKey (not empty). changeCopy writes what belongs to
// the new key (the encryption mode) into the copy through connection, before the copy is verified. lock, when held,
// is moved to the new file, so that another program never finds the project unlocked. reason receives the engine's
// or the system's reason for anything but Changed. The calling thread keeps the connection for itself meanwhile: a
// call of another thread on it is refused (Database::ExclusiveUse) rather than written into the old file and lost.
// A project in WAL journal mode is first switched to the program's own, so that the copy and the new file hold every
// committed record and no -wal file of the old key is left beside the new file.
Outcome Change(Database& connection, AdvisoryFileLock& lock, const QByteArray& newKey,
               const std::function<bool(Database& connection)>& changeCopy, QString* reason);

// Tests only: called with the project's path once the new file is in place, just before the connection is reopened
// on it, so that a test can make the reopening meet a real lock. Empty by default.
void SetBeforeReopenForTests(std::function<void(const QString& projectPath)> beforeReopen);

} // namespace ProjectKeyChange
