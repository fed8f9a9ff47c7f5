/*
 * Saves a project's settings and tidies its database file. SaveSettings runs its checks first and
 * then takes one of two paths: with an unchanged password it updates the row in place, otherwise
 * it hands ProjectKeyChange a callback that writes the row into the copy. Both paths share
 * WriteInformation and differ in the schema name they pass. CleanUp, like the key change, asks
 * ProjectFileRoom for disk room before it starts. Failures come back as result values, with the
 * reason in an optional output.
 */
#include "ProjectInformationJobs.h"

#include "ProjectInformationRules.h"
#include "core/MyIdentity.h"
#include "platform/Database.h"
#include "store/ProjectInfoRow.h"
#include "store/ProjectKeyChange.h"

namespace ProjectInformationJobs {

namespace {

// The row of the file under schema: the project itself ("main") or the copy under its new key.
bool WriteInformation(Database& database, const QString& schema, const SaveInput& input, const QDateTime& moment)
{
    return ProjectInfoRow::WriteInformation(database, schema, input.ProjectDescription, input.EncryptionFlag, moment);
}

// Overwrites both fields, so a call without room also resets the room of an earlier one.
void Report(SaveReport* report, const QString& reason, const ProjectFileRoom::Check& room = {})
{
    if (report != nullptr) {
        report->Reason = reason;
        report->Room = room;
    }
}

} // namespace

QByteArray KeyFor(const SaveInput& input)
{
    // With EncryptionFlag off, a password still present in the input is ignored.
    return input.EncryptionFlag ? input.ProjectPassword.toUtf8() : MyIdentity::DefaultDatabaseKey();
}

SaveResult SaveSettings(Database& database, AdvisoryFileLock& lock, const SaveInput& input, const QDateTime& moment,
                        SaveReport* report)
{
    // Clears a reused report, so an early return such as PasswordTooShort leaves no old reason in
    // it.
    Report(report, QString());
    // The length counts UTF-16 units, not the bytes of the key: "é" counts as 1 though KeyFor
    // makes 2 bytes of it.
    if (input.PasswordChanged &&
        ProjectInformationRules::TooShortForKey(input.EncryptionFlag, input.ProjectPassword.size())) {
        return SaveResult::PasswordTooShort;
    }
    if (!ProjectInfoRow::IsReadable(database)) {
        Report(report, database.ErrorMessage());
        return SaveResult::RowNotRead;
    }
    if (!input.PasswordChanged) {
        if (!WriteInformation(database, QStringLiteral("main"), input, moment)) {
            Report(report, database.ErrorMessage());
            return SaveResult::RowNotWritten;
        }
        return SaveResult::Saved;
    }
    const ProjectFileRoom::Check room = ProjectFileRoom::ForRewrite(database.Path());
    if (!room.Enough()) {
        Report(report, QString(), room);
        return SaveResult::NotEnoughRoom;
    }
    QString reason;
    const ProjectKeyChange::Outcome outcome = ProjectKeyChange::Change(
        database, lock, KeyFor(input),
        [&](Database& connection) {
            return WriteInformation(connection, ProjectKeyChange::CopySchema(), input, moment);
        },
        &reason);
    // Filled in for every outcome, before the switch, so the reason also accompanies
    // KeyChangedNotReopened.
    Report(report, reason, room);
    switch (outcome) {
    case ProjectKeyChange::Outcome::Changed:
        return SaveResult::Saved;
    case ProjectKeyChange::Outcome::ChangedNotReopened:
        return SaveResult::KeyChangedNotReopened;
    // Leaves the switch for the final return, which also catches any value outside the listed
    // ones.
    case ProjectKeyChange::Outcome::Unchanged:
        break;
    }
    return SaveResult::KeyNotChanged;
}

CleanUpResult CleanUp(Database& database, QString* error, ProjectFileRoom::Check* room)
{
    // VACUUM keeps every old page in its journal beside the project until it has ended.
    const ProjectFileRoom::Check check = ProjectFileRoom::ForRewrite(database.Path());
    if (room != nullptr) {
        *room = check;
    }
    if (!check.Enough()) {
        // Leaves error untouched; a caller learns the cause from the result and room.
        return CleanUpResult::NotEnoughRoom;
    }
    QStringList failures;
    // A failed ANALYZE does not stop VACUUM. If both fail, error reads "ANALYZE: message (code);
    // VACUUM: message (code)"; if neither does, it is set to empty.
    for (const QString& statement : {QStringLiteral("ANALYZE"), QStringLiteral("VACUUM")}) {
        if (!database.Execute(statement)) {
            failures.append(
                QStringLiteral("%1: %2 (%3)").arg(statement, database.ErrorMessage()).arg(database.ErrorCode()));
        }
    }
    if (error != nullptr) {
        *error = failures.join(QStringLiteral("; "));
    }
    return failures.isEmpty() ? CleanUpResult::Cleaned : CleanUpResult::Failed;
}

} // namespace ProjectInformationJobs
