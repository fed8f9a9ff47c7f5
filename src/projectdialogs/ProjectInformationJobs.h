#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

class Database;

// The two database jobs of the project information form, as plain functions on an open connection: saving the
// project's description and encryption mode (with the change of the database key), and the clean-up of the file.
// Both run on a worker thread; they touch nothing but the connection they are given.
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
    // The key could not be changed; the file keeps its old key and its old encryption mode.
    KeyNotChanged
};

// Changes the key of the open database to newKey; true only when the file then opens with newKey.
using RekeyFunction = std::function<bool(Database& database, const QByteArray& newKey)>;

// The engine's re-encryption of the open database, confirmed through a read-only connection of its own that opens
// the file with the new key: the engine's own answer does not tell every failure.
bool RekeyAndVerify(Database& database, const QByteArray& newKey);

// The key for the chosen mode: the UTF-8 of the password, the bytes the password prompt keys with, or the default
// database key.
QByteArray KeyFor(const SaveInput& input);

// Writes ProjectDescription, PasswordFlag, an empty Password and UpdateDate (moment) into the ProjectInfo row, then,
// when the password was changed, rekeys the database. A failed rekey writes the previous PasswordFlag back.
SaveResult SaveSettings(Database& database, const SaveInput& input, const QDateTime& moment,
                        const RekeyFunction& rekey = RekeyAndVerify);

// Runs ANALYZE and then VACUUM. False when either fails, with the engine's reasons in error.
bool CleanUp(Database& database, QString* error);

} // namespace ProjectInformationJobs
