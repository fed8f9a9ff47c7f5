/*
 * Keeps the program's configuration and two dates in an encrypted database file, and moves them
 * between that file and App's ConfigDetails. Each public operation that touches the file first
 * takes SettingsFileMutex, then opens a Database of its own, works through Statement objects and
 * closes it by leaving the scope. Rewrites run inside a Transaction that is committed as the last
 * step. Failures of the engine go through Fail, which needs the connection still open to read its
 * error. DatabaseCreate makes the file that the other operations open, and ConfigReset builds on
 * ConfigSave.
 */
#include "MyIdentity.h"

#include "App.h"
#include "ConfigValue.h"
#include "MyLog.h"
#include "SiteSettings.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutexLocker>

namespace MyIdentity {

namespace {

// These serve as dictionary keys for callers and match the column names spelled out in the SQL
// below, so a change must be made in both.
const QString FirstLaunchKey = QStringLiteral("FirstLaunchDate");
const QString LastSearchKey = QStringLiteral("LastUpdateSearchDate");

QString Now()
{
    // Local time without a zone; the fixed width, year first, lets the texts sort in order of
    // time.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Logs the engine's error of the failed step with the error window and answers false, so that every failure path
// reads "return Fail(...)".
bool Fail(const char* operation, const Database& db)
{
    // The error is read from db here, so call this before anything else runs on that connection.
    const QString text = QStringLiteral("MyIdentity.") + QLatin1String(operation) +
                         QStringLiteral(": DB engine error... ") + QString::number(db.ErrorCode()) +
                         QStringLiteral(": ") + db.ErrorMessage();
    MyLog::WriteEntry(QStringLiteral("Error"), text, true);
    return false;
}

bool Connect(Database& db, const char* operation)
{
    // The caller's operation name is passed on so that the log tells which operation could not
    // open the file.
    if (!db.Connect(SettingsFilePath(), DefaultDatabaseKey())) {
        return Fail(operation, db);
    }
    return true;
}

bool InsertRow(Database& db, const QString& label, const QString& value)
{
    // Parameters are counted from 0. Label is the table's primary key, so a second row with the
    // same label makes Run fail and does not replace the first.
    Statement insert(db, QStringLiteral("INSERT INTO Configuration (Label, Value) VALUES (?, ?)"));
    return insert.BindText(0, label) && insert.BindText(1, value) && insert.Run();
}

// Every row of the Configuration table; false (with the engine's error in db) when the table cannot be read.
bool ReadRows(Database& db, QVariantMap& rows)
{
    Statement select(db, QStringLiteral("SELECT Label, Value FROM Configuration"));
    if (!select.IsValid()) {
        return false;
    }
    // Ends only with Done or Error. After an error rows may hold part of the table, which is why
    // both callers drop it when this answers false.
    for (;;) {
        switch (select.Step()) {
        case Statement::StepResult::Row:
            rows.insert(select.ColumnText(0), select.ColumnText(1));
            break;
        case Statement::StepResult::Done:
            return true;
        case Statement::StepResult::Error:
            return false;
        }
    }
}

// A new file is filled under a temporary name and only then put in place, so that a failure leaves no half-made
// settings database behind.
QString NewFilePath()
{
    // The temporary file lies in the same folder as the final one, so putting it in place is a
    // plain rename within one file system.
    return SettingsFilePath() + QStringLiteral(".new");
}

} // namespace

QByteArray DefaultDatabaseKey()
{
    // DatabaseCreate encrypts with this key and Connect opens with it. A file made under one value
    // cannot be opened after the value is changed.
    return SiteSettings::Value(QStringLiteral("Security/DefaultDatabaseKey"), QStringLiteral("Qm7w!Rt3#Zx8&Nv2%Lk5"))
        .toUtf8();
}

QString SettingsFilePath()
{
    return QDir(App::Instance()->SystemFolder()).filePath(QStringLiteral("AppSettings.db"));
}

QRecursiveMutex& SettingsFileMutex()
{
    // Created on first use, which C++ guarantees to happen once even when two threads arrive
    // together.
    static QRecursiveMutex mutex;
    return mutex;
}

QString MarkerValue()
{
    return QStringLiteral("KEVO Burrowkeep");
}

bool FillNewDatabase(Database& db, const QMap<QString, QString>& rows, const QString& firstLaunch,
                     const QString& lastSearch)
{
    if (!db.Execute(QStringLiteral("CREATE TABLE Configuration (Label VARCHAR PRIMARY KEY, Value VARCHAR)")) ||
        !db.Execute(QStringLiteral("CREATE TABLE SettingsDates (FirstLaunchDate VARCHAR, LastUpdateSearchDate "
                                   "VARCHAR)"))) {
        return false;
    }
    // Comes after the tables are created, because SQLite can only prepare a statement against a
    // table that exists.
    Statement dates(db, QStringLiteral("INSERT INTO SettingsDates (FirstLaunchDate, LastUpdateSearchDate) "
                                       "VALUES (?, ?)"));
    if (!dates.BindText(0, firstLaunch) || !dates.BindText(1, lastSearch) || !dates.Run()) {
        return false;
    }
    // A map holds each label once, so these inserts cannot collide on the primary key.
    for (auto row = rows.constBegin(); row != rows.constEnd(); ++row) {
        if (!InsertRow(db, row.key(), row.value())) {
            return false;
        }
    }
    return true;
}

bool DatabaseCreate()
{
    QMutexLocker lock(&SettingsFileMutex());
    const QString path = SettingsFilePath();
    const QString newPath = NewFilePath();
    // A leftover from an interrupted run must go first, since NewOnly below refuses to open a file
    // that exists.
    QFile::remove(newPath);
    // The settings name the user's projects: the file is the owner's only, whatever the umask. The engine takes the
    // empty file as a new database and gives its journal the file's mode.
    QFile reserved(newPath);
    if (!reserved.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        MyLog::WriteEntry(QStringLiteral("Error"),
                          QStringLiteral("MyIdentity.DatabaseCreate: cannot create ") + newPath + QStringLiteral(": ") +
                              reserved.errorString(),
                          true);
        return false;
    }
    // Closed before the engine opens the same path; only the empty file and its permissions are
    // wanted from this handle.
    reserved.close();
    bool filled = false;
    {
        // The connection lives only in this block, so the file is closed by the time it is renamed
        // or, after a failed fill, removed.
        Database db;
        if (!db.Connect(newPath, DefaultDatabaseKey())) {
            QFile::remove(newPath);
            return Fail("DatabaseCreate", db);
        }
        QMap<QString, QString> rows;
        const QVariantMap& config = App::Instance()->ConfigDetails;
        for (auto entry = config.constBegin(); entry != config.constEnd(); ++entry) {
            // Values are stored as text whatever their type in memory, so ConfigLoad brings them
            // back as strings.
            rows.insert(entry.key(), ConfigValue::ToText(entry.value()));
        }
        // Inserted after the configuration, so that an entry of the same label in ConfigDetails
        // cannot displace the marker.
        rows.insert(QLatin1String(MarkerLabel), MarkerValue());
        // Taken once, so both dates of a new file are the same to the second.
        const QString now = Now();
        Transaction transaction(db);
        filled = transaction.IsActive() && FillNewDatabase(db, rows, now, now) && transaction.Commit();
        // Only logs here; the return waits until the block has closed the connection and the new
        // file can be removed.
        if (!filled) {
            Fail("DatabaseCreate", db);
        }
    }
    if (!filled) {
        QFile::remove(newPath);
        return false;
    }
    // QFile::rename does not overwrite, so the old file has to go first. If it cannot be removed,
    // it stays in use and the new one is discarded.
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(newPath);
        MyLog::WriteEntry(QStringLiteral("Error"), QStringLiteral("MyIdentity.DatabaseCreate: cannot replace ") + path,
                          true);
        return false;
    }
    if (!QFile::rename(newPath, path)) {
        QFile::remove(newPath);
        MyLog::WriteEntry(QStringLiteral("Error"), QStringLiteral("MyIdentity.DatabaseCreate: cannot create ") + path,
                          true);
        return false;
    }
    MyLog::WriteEntry(QStringLiteral("Info"), QStringLiteral("AppSettings.db successfully created."));
    return true;
}

bool ConfigLoad()
{
    QMutexLocker lock(&SettingsFileMutex());
    QVariantMap rows;
    {
        Database db;
        if (!Connect(db, "ConfigLoad")) {
            return false;
        }
        if (!ReadRows(db, rows)) {
            return Fail("ConfigLoad", db);
        }
    }
    // Touched only after the whole table has been read, so a failed read changes nothing in
    // memory. Rows are merged: a stored key replaces the value in memory, while a key missing from
    // the file keeps the one it has.
    QVariantMap& config = App::Instance()->ConfigDetails;
    for (auto row = rows.constBegin(); row != rows.constEnd(); ++row) {
        config.insert(row.key(), row.value());
    }
    MyLog::WriteEntry(QStringLiteral("Info"), QStringLiteral("Software configuration loaded successfully."));
    return true;
}

bool ConfigSave(bool silent)
{
    QMutexLocker lock(&SettingsFileMutex());
    // A copy, so the rows written and the number logged at the end come from the same state. The
    // marker row is written like any other entry and therefore has to be in ConfigDetails, where
    // ConfigLoad and ConfigReset put it.
    const QVariantMap config = App::Instance()->ConfigDetails;
    {
        Database db;
        if (!Connect(db, "ConfigSave")) {
            return false;
        }
        {
            // This inner block ends the transaction before VACUUM, which SQLite refuses to run
            // inside one.
            Transaction transaction(db);
            // Emptying the table first also drops keys that are no longer in ConfigDetails. The
            // first failed insert stops the loop and the commit is skipped, so the deletion does
            // not take effect either.
            bool written = transaction.IsActive() && db.Execute(QStringLiteral("DELETE FROM Configuration"));
            for (auto entry = config.constBegin(); written && entry != config.constEnd(); ++entry) {
                written = InsertRow(db, entry.key(), ConfigValue::ToText(entry.value()));
            }
            if (!written || !transaction.Commit()) {
                // The return value is worked out before the transaction object is destroyed, so
                // the logged error is still that of the failed step.
                return Fail("ConfigSave", db);
            }
        }
        // The settings are saved once committed; compacting the file is a courtesy that a full disk may refuse.
        if (!db.Execute(QStringLiteral("VACUUM"))) {
            MyLog::WriteEntry(QStringLiteral("Warning"),
                              QStringLiteral("MyIdentity.ConfigSave: the saved settings file was not compacted: ") +
                                  db.ErrorMessage(),
                              false);
        }
    }
    if (!silent) {
        MyLog::WriteEntry(QStringLiteral("Info"), QStringLiteral("Software configuration saved successfully (") +
                                                      QString::number(config.size()) + QStringLiteral(" records)."));
    }
    return true;
}

bool ConfigReset()
{
    QMutexLocker lock(&SettingsFileMutex());
    {
        // Opened only to learn whether the file can be reached before anything in memory changes.
        // The block closes it again because ConfigSave opens its own connection.
        Database db;
        if (!Connect(db, "ConfigReset")) {
            return false;
        }
    }
    App* app = App::Instance();
    // The save below empties the table and writes the factory rows in one transaction; should it fail, the
    // configuration in memory goes back to what it was, so that memory and file still agree.
    const QVariantMap previousConfig = app->ConfigDetails;
    // Read before BuildConfiguration runs, so that a failed save can put it back together with
    // ConfigDetails.
    const QVariant previousFolder = app->DataExchange.value(QStringLiteral("LastNativePath"));
    QVariantMap factory = app->BuildConfiguration();
    // The save empties the table, so the marker has to be among the factory rows or the file would
    // lose it.
    factory.insert(QLatin1String(MarkerLabel), MarkerValue());
    app->ConfigDetails = factory;
    // ConfigSave locks the mutex that this method already holds, which works only because it is
    // recursive.
    if (!ConfigSave(false)) {
        app->ConfigDetails = previousConfig;
        app->DataExchange.insert(QStringLiteral("LastNativePath"), previousFolder);
        return false;
    }
    MyLog::WriteEntry(QStringLiteral("Info"),
                      QStringLiteral("Software configuration has been set back to factory defaults."));
    return true;
}

QVariantMap ConfigRead()
{
    QMutexLocker lock(&SettingsFileMutex());
    Database db;
    if (!Connect(db, "ConfigRead")) {
        return {};
    }
    QVariantMap rows;
    if (!ReadRows(db, rows)) {
        Fail("ConfigRead", db);
        // An empty map means failure here, since a file made by DatabaseCreate holds at least the
        // marker row.
        return {};
    }
    return rows;
}

QVariantMap SettingsDatesLoad()
{
    QMutexLocker lock(&SettingsFileMutex());
    Database db;
    if (!Connect(db, "SettingsDatesLoad")) {
        return {};
    }
    // Both keys are present from the start, so a caller can tell "no dates stored" (two empty
    // texts) from "not readable" (an empty map).
    QVariantMap dates{{FirstLaunchKey, QString()}, {LastSearchKey, QString()}};
    // A settings database from elsewhere may lack the table or its row; the callers still get both texts, empty.
    Statement table(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                       "name = 'SettingsDates'"));
    // A count(*) query yields one row even when nothing matches, so any other result is an error.
    if (table.Step() != Statement::StepResult::Row) {
        Fail("SettingsDatesLoad", db);
        return {};
    }
    if (table.ColumnInteger(0) == 0) {
        return dates;
    }
    Statement select(db, QStringLiteral("SELECT FirstLaunchDate, LastUpdateSearchDate FROM SettingsDates LIMIT 1"));
    switch (select.Step()) {
    case Statement::StepResult::Row:
        dates.insert(FirstLaunchKey, select.ColumnText(0));
        dates.insert(LastSearchKey, select.ColumnText(1));
        return dates;
    // The table exists but has no row, which counts as no dates and not as a failure.
    case Statement::StepResult::Done:
        return dates;
    case Statement::StepResult::Error:
        break;
    }
    Fail("SettingsDatesLoad", db);
    return {};
}

bool SettingsDatesSave(const QVariantMap& dates)
{
    QMutexLocker lock(&SettingsFileMutex());
    Database db;
    if (!Connect(db, "SettingsDatesSave")) {
        return false;
    }
    // A dictionary without this key gives an empty text, and that too overwrites the stored date.
    const QString lastSearch = dates.value(LastSearchKey).toString();
    Transaction transaction(db);
    // The table is made when absent, so a file for which SettingsDatesLoad found none can still be
    // saved to.
    if (!transaction.IsActive() ||
        !db.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS SettingsDates (FirstLaunchDate VARCHAR, "
                                   "LastUpdateSearchDate VARCHAR)"))) {
        return Fail("SettingsDatesSave", db);
    }
    qint64 rows = 0;
    {
        // The block finishes the counting statement before the write and the commit.
        Statement count(db, QStringLiteral("SELECT count(*) FROM SettingsDates"));
        if (count.Step() != Statement::StepResult::Row) {
            return Fail("SettingsDatesSave", db);
        }
        rows = count.ColumnInteger(0);
    }
    bool written = false;
    if (rows > 0) {
        // Without a WHERE clause this sets the date in whatever rows there are, and it leaves
        // FirstLaunchDate alone.
        Statement update(db, QStringLiteral("UPDATE SettingsDates SET LastUpdateSearchDate = ?"));
        written = update.BindText(0, lastSearch) && update.Run();
    } else {
        // A file without dates gets its row now; the first launch is then the earliest moment known.
        QString firstLaunch = dates.value(FirstLaunchKey).toString();
        // If the dictionary holds only the search date, that date is written to both columns.
        if (firstLaunch.isEmpty()) {
            firstLaunch = lastSearch;
        }
        Statement insert(db, QStringLiteral("INSERT INTO SettingsDates (FirstLaunchDate, LastUpdateSearchDate) "
                                            "VALUES (?, ?)"));
        written = insert.BindText(0, firstLaunch) && insert.BindText(1, lastSearch) && insert.Run();
    }
    if (!written || !transaction.Commit()) {
        return Fail("SettingsDatesSave", db);
    }
    return true;
}

} // namespace MyIdentity
