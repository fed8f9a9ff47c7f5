/*
 * Reads and updates the ProjectInfo table through short-lived statements on the caller's
 * connection. Reads step once and stop at the first row, whereas the updates have no WHERE clause
 * and so touch whatever rows the table holds. No function opens a transaction, so a caller that
 * needs several of these steps to succeed together must provide one.
 */
#include "store/ProjectInfoRow.h"

#include "platform/Database.h"
#include "platform/Statement.h"
#include "store/ProjectFormat.h"
#include "store/RecordIndexText.h"

#include <sqlcipher/sqlite3.h>

namespace ProjectInfoRow {

namespace {

// Reads one text column of the row; a NULL one is empty.
bool ReadColumn(Database& database, const QString& sql, QString& value)
{
    Statement select(database, sql);
    // Failure to prepare and an empty table both end here, with value left as the caller passed
    // it.
    if (!select.IsValid() || select.Step() != Statement::StepResult::Row) {
        return false;
    }
    value = select.IsNull(0) ? QString() : select.ColumnText(0);
    return true;
}

} // namespace

bool IsReadable(Database& database)
{
    Statement select(database, QStringLiteral("SELECT PasswordFlag FROM ProjectInfo"));
    // The flag's value is not looked at; getting a row proves that the table exists and is not
    // empty.
    return select.IsValid() && select.Step() == Statement::StepResult::Row;
}

bool ReadDescription(Database& database, QString& description)
{
    return ReadColumn(database, QStringLiteral("SELECT ProjectDescription FROM ProjectInfo"), description);
}

bool ReadRecordIndex(Database& database, QString& recordIndex)
{
    return ReadColumn(database, QStringLiteral("SELECT RecordIndex FROM ProjectInfo"), recordIndex);
}

bool ReadRecordIndexEntries(Database& database, const std::function<void(RecordIndexEntry&&)>& onEntry)
{
    Statement select(database, QStringLiteral("SELECT RecordIndex FROM ProjectInfo"));
    if (!select.IsValid() || select.Step() != Statement::StepResult::Row) {
        return false;
    }
    // Read where the engine holds the bytes, until the statement ends.
    RecordIndexText::ReadEntriesUtf8(select.ColumnBytesInPlace(0), onEntry);
    return true;
}

bool ReadSearchHistory(Database& database, QString& history)
{
    return ReadColumn(database, QStringLiteral("SELECT SearchHistory FROM ProjectInfo"), history);
}

bool WriteSearchHistory(Database& database, const QString& history, const QDateTime& moment)
{
    Statement update(database, QStringLiteral("UPDATE ProjectInfo SET SearchHistory = ?, UpdateDate = ?"));
    // The chain stops at the first failed bind, so the update never runs with a value missing.
    return update.BindText(0, history) && update.BindText(1, ProjectFormat::SqlDateTime(moment)) && update.Run();
}

bool WriteInformation(Database& database, const QString& schema, const QString& description, bool encryptionFlag,
                      const QDateTime& moment)
{
    // schema is one of the program's own names, never a user's text: only values are bound.
    Statement update(database, QStringLiteral("UPDATE %1.ProjectInfo SET ProjectDescription = ?, PasswordFlag = ?, "
                                              "Password = ?, UpdateDate = ?")
                                   .arg(schema));
    const bool written = update.BindText(0, description) &&
                         update.BindText(1, ProjectFormat::BooleanText(encryptionFlag)) &&
                         update.BindText(2, QStringLiteral("")) &&
                         update.BindText(3, ProjectFormat::SqlDateTime(moment)) && update.Run();
    // An update of an empty table succeeds without changing anything, so the count of changed rows
    // decides. It is asked only after a successful run, since a failed one could leave the count
    // of an earlier statement, and before anything else writes on this connection.
    return written && sqlite3_changes(database.Handle()) > 0;
}

} // namespace ProjectInfoRow
