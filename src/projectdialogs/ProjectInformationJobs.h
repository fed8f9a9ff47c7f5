#pragma once

#include "store/ProjectFileRoom.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class AdvisoryFileLock;
class Database;

// The two database jobs of the project information form, as plain functions on an open connection: saving the
// project's description and encryption mode (with the change of the database key), and the clean-up of the file.
// Both run on a worker thread; they touch nothing but the connection (and the project's lock) they are given.
namespace ProjectInformationJobs {

// Everything a save needs, taken from the form at the press of Save, so that nothing typed later changes it.
struct SaveInput
{
    QString ProjectDescription;
    bool EncryptionFlag = false;
    QString ProjectPassword;
    // The mode or the password was changed in the form: only then does the key of the database change.
    bool PasswordChanged = false;
};

enum class SaveResult
{
    Saved,
    // The new password is below the shortest key length; nothing was written.
    PasswordTooShort,
    RowNotRead,
    RowNotWritten,
    // The disk beside the project has not the room that a change of key needs; nothing was written.
    NotEnoughRoom,
    // The key could not be changed; nothing was written, and the file keeps its old key and its old encryption mode.
    KeyNotChanged,
    // The project now opens with the new key only, but its connection could not be reopened and is closed.
    KeyChangedNotReopened
};

// What a save found beyond its result: the engine's or the system's reason, and the room it looked for.
struct SaveReport
{
    QString Reason;
    ProjectFileRoom::Check Room;
};

// The key for the chosen mode: the UTF-8 of the password, the bytes the password prompt keys with, or the default
// database key.
QByteArray KeyFor(const SaveInput& input);

// Writes ProjectDescription, PasswordFlag, an empty Password and UpdateDate (moment) into the ProjectInfo row. When
// the password was changed, it does so in a copy of the project under the new key that replaces the project as a
// whole (ProjectKeyChange), so that the key and PasswordFlag always agree, and only when the disk has the room.
SaveResult SaveSettings(Database& database, AdvisoryFileLock& lock, const SaveInput& input, const QDateTime& moment,
                        SaveReport* report = nullptr);

enum class CleanUpResult
{
    Cleaned,
    // The disk beside the project has not the room that the clean-up needs; nothing was run.
    NotEnoughRoom,
    Failed
};

// Runs ANALYZE and then VACUUM when the disk has the room for it. Failed when either statement fails, with the
// engine's reasons in error; room receives the room looked for.
CleanUpResult CleanUp(Database& database, QString* error, ProjectFileRoom::Check* room = nullptr);

} // namespace ProjectInformationJobs
