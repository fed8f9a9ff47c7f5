#include "ProjectInformationJobs.h"

#include "ProjectInformationRules.h"
#include "core/MyIdentity.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "store/ProjectFormat.h"

#include <sqlcipher/sqlite3.h>

namespace ProjectInformationJobs {

namespace {

bool ReadPasswordFlag(Database& database, QString& flag)
{
    Statement select(database, QStringLiteral("SELECT PasswordFlag FROM ProjectInfo"));
    if (!select.IsValid() || select.Step() != Statement::StepResult::Row) {
        return false;
    }
    flag = select.ColumnText(0);
    return true;
}

bool WriteInformation(Database& database, const SaveInput& input, const QDateTime& moment)
{
    Statement update(database, QStringLiteral("UPDATE ProjectInfo SET ProjectDescription = ?, PasswordFlag = ?, "
                                              "Password = ?, UpdateDate = ?"));
    const bool written = update.BindText(0, input.ProjectDescription) &&
                         update.BindText(1, ProjectFormat::BooleanText(input.EncryptionFlag)) &&
                         update.BindText(2, QStringLiteral("")) &&
                         update.BindText(3, ProjectFormat::SqlDateTime(moment)) && update.Run();
    return written && sqlite3_changes(database.Handle()) > 0;
}

bool WritePasswordFlag(Database& database, const QString& flag)
{
    Statement update(database, QStringLiteral("UPDATE ProjectInfo SET PasswordFlag = ?"));
    return update.BindText(0, flag) && update.Run();
}

} // namespace

bool RekeyAndVerify(Database& database, const QByteArray& newKey)
{
    if (!database.Rekey(newKey)) {
        return false;
    }
    Database probe;
    if (!probe.Connect(database.Path(), newKey, Database::Mode::ReadOnly)) {
        database.SetError(probe.ErrorCode(),
                          QStringLiteral("the file does not open with the new key (%1)").arg(probe.ErrorMessage()));
        return false;
    }
    return true;
}

QByteArray KeyFor(const SaveInput& input)
{
    return input.EncryptionFlag ? input.ProjectPassword.toUtf8() : MyIdentity::DefaultDatabaseKey();
}

SaveResult SaveSettings(Database& database, const SaveInput& input, const QDateTime& moment, const RekeyFunction& rekey)
{
    if (input.PasswordChanged &&
        ProjectInformationRules::TooShortForKey(input.EncryptionFlag, input.ProjectPassword.size())) {
        return SaveResult::PasswordTooShort;
    }
    QString previousFlag;
    if (!ReadPasswordFlag(database, previousFlag)) {
        return SaveResult::RowNotRead;
    }
    if (!WriteInformation(database, input, moment)) {
        return SaveResult::RowNotWritten;
    }
    if (!input.PasswordChanged) {
        return SaveResult::Saved;
    }
    if (!rekey(database, KeyFor(input))) {
        // The file still opens with the old key: its flag must go on saying which kind of key that is.
        const int code = database.ErrorCode();
        const QString message = database.ErrorMessage();
        WritePasswordFlag(database, previousFlag);
        database.SetError(code, message);
        return SaveResult::KeyNotChanged;
    }
    return SaveResult::Saved;
}

bool CleanUp(Database& database, QString* error)
{
    QStringList failures;
    for (const QString& statement : {QStringLiteral("ANALYZE"), QStringLiteral("VACUUM")}) {
        if (!database.Execute(statement)) {
            failures.append(
                QStringLiteral("%1: %2 (%3)").arg(statement, database.ErrorMessage()).arg(database.ErrorCode()));
        }
    }
    if (error != nullptr) {
        *error = failures.join(QStringLiteral("; "));
    }
    return failures.isEmpty();
}

} // namespace ProjectInformationJobs
