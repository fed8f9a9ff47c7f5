#pragma once

#include <QByteArray>
#include <QMap>
#include <QRecursiveMutex>
#include <QString>
#include <QVariantMap>

class Database;

// The settings database "AppSettings.db" in the System folder: the configuration (one row per key of ConfigDetails
// plus the marker row "ID") and the two settings dates, encrypted with the default database key. Every operation
// opens and closes its own connection. A failure writes "MyIdentity.<Operation>: DB engine error... <code>: <message>"
// to the log at level "Error" with the error window, and leaves the file and ConfigDetails as they were.
namespace MyIdentity {

// The key of the settings database and of every project in standard encryption mode. The factory value can be
// replaced for an installation with "DefaultDatabaseKey" under "[Security]" in the program folder's
// "Burrowkeep.ini". Never log, show or store what this returns.
QByteArray DefaultDatabaseKey();

QString SettingsFilePath();

// Held by every operation on the settings file, so that one at a time reads or writes it (the update check writes
// its date from a worker thread). Recursive: an operation may call another one.
QRecursiveMutex& SettingsFileMutex();

// The running release: the product's short form followed by its release number.
inline constexpr char ReleaseCode[] = "BWK1982";

// The marker row that identifies a settings database as ours.
inline constexpr char MarkerLabel[] = "ID";
QString MarkerValue();

// Makes the settings database's tables in db, a database that holds nothing yet, and fills them: rows, label to value
// text, into the configuration, and one row of settings dates. Every value is bound as a value. Runs inside the
// caller's transaction; false, with the engine's error in db, when a step fails.
bool FillNewDatabase(Database& db, const QMap<QString, QString>& rows, const QString& firstLaunch,
                     const QString& lastSearch);

bool DatabaseCreate();
bool ConfigLoad();
bool ConfigSave(bool silent);
bool ConfigReset();
// Every stored row, label to value text; empty when the file cannot be read. ConfigDetails is not touched.
QVariantMap ConfigRead();
// "FirstLaunchDate" and "LastUpdateSearchDate" as stored; both empty texts when the file holds no dates; an empty
// dictionary when the file cannot be read.
QVariantMap SettingsDatesLoad();
// Rewrites "LastUpdateSearchDate" from the dictionary; the first launch date is never changed.
bool SettingsDatesSave(const QVariantMap& dates);

} // namespace MyIdentity
