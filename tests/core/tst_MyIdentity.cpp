/*
 * Drives the MyIdentity settings functions against a real encrypted file and checks the outcome in
 * the stored rows, in the App object's ConfigDetails and DataExchange maps, and in the log text
 * and the messages handed to the error presenter. Before each test init() removes the settings
 * file and rebuilds ConfigDetails, so a test first makes its own file, through DatabaseCreate() or
 * a direct Connect(). The helpers open a Database of their own, so MyIdentity's answers are
 * compared with the file and not with themselves. The log lives on through the run, which is why
 * several tests look only at its end or at the part added since a snapshot.
 */
#include "TestMain.h"
#include "core/MyIdentity.h"
#include "core/MyLog.h"
#include "platform/Database.h"
#include "platform/Statement.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <sqlcipher/sqlite3.h>

class TestMyIdentity : public QObject
{
    Q_OBJECT

private:
    // Messages the error presenter received since init() last cleared the list. An empty list
    // therefore shows that no error was presented during the test.
    QStringList m_shown;

    static App& TheApp() { return *App::Instance(); }
    static QString SettingsPath() { return MyIdentity::SettingsFilePath(); }
    // A copy of the built-in key that does not come from MyIdentity.
    // theKeyCanBeReplacedForAnInstallation compares DefaultDatabaseKey() with it, so a changed
    // default makes that test fail instead of passing unnoticed.
    static const QString& FactoryKey()
    {
        static const QString key = QStringLiteral("Qm7w!Rt3#Zx8&Nv2%Lk5");
        return key;
    }

    // A file that cannot be opened gives the same empty array as an empty file, so a test that
    // claims something is absent from the bytes has to check first that there are any.
    static QByteArray FileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Reads the file anew on each call, so a result kept in a variable is a snapshot that a later
    // call can be compared with.
    static QByteArray Log() { return FileBytes(MyLog::LogFilePath(0)); }

    // The stored rows, read straight from the file with the given key.
    static QVariantMap StoredRows(const QByteArray& key = MyIdentity::DefaultDatabaseKey())
    {
        // The default argument is evaluated at every call, so a key placed in the ini file during
        // a test is picked up here as well. A key that does not fit ends in an empty map, which
        // the key replacement test relies on.
        Database db;
        if (!db.Connect(SettingsPath(), key)) {
            return {};
        }
        QVariantMap rows;
        // No ORDER BY is needed, because the map sorts by label and two results compare equal
        // whatever the row order. The loop ends on any answer other than Row, so a failing query
        // gives an empty map and not an error.
        Statement select(db, QStringLiteral("SELECT Label, Value FROM Configuration"));
        while (select.Step() == Statement::StepResult::Row) {
            rows.insert(select.ColumnText(0), select.ColumnText(1));
        }
        return rows;
    }

    // Flattens the table: each row adds two entries, the first launch and then the last search. A
    // size of 2 thus means exactly one row, and 0 means no row or an unreadable table.
    static QStringList StoredDates()
    {
        Database db;
        if (!db.Connect(SettingsPath(), MyIdentity::DefaultDatabaseKey())) {
            return {};
        }
        QStringList dates;
        Statement select(db, QStringLiteral("SELECT FirstLaunchDate, LastUpdateSearchDate FROM SettingsDates"));
        while (select.Step() == Statement::StepResult::Row) {
            dates << select.ColumnText(0) << select.ColumnText(1);
        }
        return dates;
    }

    // Changes the file behind MyIdentity's back, to build states it would not produce itself.
    // False covers both a failed connection and a failed statement, and the statement is not tried
    // without a connection.
    static bool Execute(const QString& sql)
    {
        Database db;
        return db.Connect(SettingsPath(), MyIdentity::DefaultDatabaseKey()) && db.Execute(sql);
    }

    static QString DesktopPath()
    {
        return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Rotating creates the log folder and files. Without them nothing could be appended, and
        // the checks on Log() would find an empty text.
        QVERIFY(MyLog::Rotate());
        MyLog::SetErrorPresenter([this](const QString& message) { m_shown.append(message); });
    }

    void init()
    {
        // The result is ignored because a missing file is the normal case for the first test.
        // DataExchange is not reset here, so a test that checks LastNativePath has to set it
        // first.
        QFile::remove(SettingsPath());
        TheApp().ConfigDetails = TheApp().BuildConfiguration();
        m_shown.clear();
    }

    void cleanupTestCase()
    {
        // The presenter set in initTestCase() captures this object, so it is taken out before the
        // object goes away.
        MyLog::SetErrorPresenter({});
        // Whatever the operations logged, the key never reached the log.
        QVERIFY(!Log().contains(FactoryKey().toUtf8()));
    }

    void createdFileIsEncryptedAndHoldsTheFactoryRows()
    {
        QVERIFY(MyIdentity::DatabaseCreate());
        QVERIFY(Log().contains("| Info | AppSettings.db successfully created.\n"));
        QVERIFY(m_shown.isEmpty());

        // The size check comes first, since an unreadable file would pass the three negative
        // checks below. An unencrypted SQLite file starts with a readable header, and its texts
        // would be found in the raw bytes.
        const QByteArray raw = FileBytes(SettingsPath());
        QVERIFY(raw.size() > 0);
        QVERIFY(!raw.startsWith("SQLite format 3"));
        QVERIFY(!raw.contains("Helvetica"));
        QVERIFY(!raw.contains("KEVO Burrowkeep"));

        // A plain engine without the key cannot read it.
        sqlite3* plain = nullptr;
        // Opening succeeds even for an encrypted file, because SQLite does not read the header
        // until a query needs it. The refusal therefore shows in the first statement, as
        // SQLITE_NOTADB.
        QCOMPARE(sqlite3_open_v2(SettingsPath().toUtf8().constData(), &plain, SQLITE_OPEN_READONLY, nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_exec(plain, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_NOTADB);
        sqlite3_close_v2(plain);

        // Passes the key literally instead of relying on the default argument, so the file is
        // shown to open with exactly this key.
        const QVariantMap rows = StoredRows(FactoryKey().toUtf8());
        QCOMPARE(rows.size(), 16);
        QCOMPARE(rows.value(QStringLiteral("ID")).toString(), QStringLiteral("KEVO Burrowkeep"));
        // Booleans are stored as the words True and False and numbers as digits, so the
        // comparisons are made on texts.
        QCOMPARE(rows.value(QStringLiteral("UpdateAutoSearch")).toString(), QStringLiteral("False"));
        QCOMPARE(rows.value(QStringLiteral("PerformanceWarnings")).toString(), QStringLiteral("True"));
        QCOMPARE(rows.value(QStringLiteral("DefaultFontSize")).toString(), QStringLiteral("12"));
        QCOMPARE(rows.value(QStringLiteral("DefaultRecordSeparatorLine")).toString(), QString(70, u'-'));
        // An empty value still has a row of its own and counts among the 16. The size check above
        // is what guards its presence, because a missing label would read as an empty text too.
        QCOMPARE(rows.value(QStringLiteral("RecentProjectFiles")).toString(), QString());

        const QStringList dates = StoredDates();
        QCOMPARE(dates.size(), 2);
        // Creation writes one moment into both columns, so a new file has a first launch and a
        // last search that are equal.
        QCOMPARE(dates.at(0), dates.at(1));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"))
                    .match(dates.at(0))
                    .hasMatch());
        // A successful creation leaves no file with this suffix beside the finished one.
        QVERIFY(!QFile::exists(SettingsPath() + QStringLiteral(".new")));
    }

    void loadSaveRoundTripKeepsTheReadings()
    {
        QVERIFY(MyIdentity::DatabaseCreate());
        // Adds a label that the factory rows do not have. Loading and saving must carry it along,
        // so the counts below are 16 + 1 = 17.
        QVERIFY(Execute(QStringLiteral("INSERT INTO Configuration VALUES ('RetiredKey', 'kept')")));

        QVERIFY(MyIdentity::ConfigLoad());
        QVERIFY(Log().endsWith("| Info | Software configuration loaded successfully.\n"));
        App& app = TheApp();
        QCOMPARE(app.ConfigDetails.size(), 17);
        QCOMPARE(app.ConfigDetails.value(QStringLiteral("ID")).toString(), QStringLiteral("KEVO Burrowkeep"));
        QCOMPARE(app.ConfigDetails.value(QStringLiteral("RetiredKey")).toString(), QStringLiteral("kept"));
        // Loaded values are texts, and read back as the factory values.
        QCOMPARE(app.ConfigDetails.value(QStringLiteral("PerformanceWarnings")).typeId(), QMetaType::QString);
        QCOMPARE(app.ConfigBool(QStringLiteral("PerformanceWarnings")), true);
        QCOMPARE(app.ConfigBool(QStringLiteral("AutoProjectBackup2")), false);
        QCOMPARE(app.ConfigInteger(QStringLiteral("DefaultFontSize")), 12);
        QCOMPARE(app.ConfigNumber(QStringLiteral("DefaultExportFontSize")), 11.0);

        // One value goes in as a text and the other as a bool. Saving has to turn both into texts
        // that ConfigInteger() and ConfigBool() can read back after the next load.
        app.ConfigDetails.insert(QStringLiteral("DefaultFontSize"), QStringLiteral("14"));
        app.ConfigDetails.insert(QStringLiteral("UpdateAutoSearch"), true);
        QVERIFY(MyIdentity::ConfigSave(false));
        QVERIFY(Log().endsWith("| Info | Software configuration saved successfully (17 records).\n"));

        // Throws away the changes held in memory, so the 14 and the true found after loading can
        // only have come from the file.
        app.ConfigDetails = app.BuildConfiguration();
        QVERIFY(MyIdentity::ConfigLoad());
        QCOMPARE(app.ConfigInteger(QStringLiteral("DefaultFontSize")), 14);
        QCOMPARE(app.ConfigBool(QStringLiteral("UpdateAutoSearch")), true);
        QCOMPARE(app.ConfigDetails.value(QStringLiteral("RetiredKey")).toString(), QStringLiteral("kept"));

        // With true as its argument ConfigSave() still writes the rows but adds no success entry,
        // so the whole log must stay the same, byte for byte.
        const QByteArray before = Log();
        QVERIFY(MyIdentity::ConfigSave(true));
        QCOMPARE(Log(), before);
        QCOMPARE(MyIdentity::ConfigRead(), StoredRows());
        QCOMPARE(MyIdentity::ConfigRead().size(), 17);
        QVERIFY(m_shown.isEmpty());
    }

    // Without an additional label, saving what was just loaded neither adds nor drops a row: the
    // count in the log and the number of stored rows are both 16.
    void saveAfterAFreshLoadWritesSixteenRows()
    {
        QVERIFY(MyIdentity::DatabaseCreate());
        QVERIFY(MyIdentity::ConfigLoad());
        QVERIFY(MyIdentity::ConfigSave(false));
        QVERIFY(Log().endsWith("| Info | Software configuration saved successfully (16 records).\n"));
        QCOMPARE(StoredRows().size(), 16);
    }

    void resetRestoresTheFactoryRowsAndKeepsTheDates()
    {
        QVERIFY(MyIdentity::DatabaseCreate());
        // A snapshot of the untouched factory rows. Comparing the whole map after the reset
        // catches a value that was not restored as well as a label that was not removed.
        const QVariantMap created = StoredRows();
        // A search date far from the present makes it visible if the reset writes the dates anew.
        // The snapshot below is taken after this save for the same reason.
        QVERIFY(MyIdentity::SettingsDatesSave(
            {{QStringLiteral("LastUpdateSearchDate"), QStringLiteral("2001-02-03 04:05:06")}}));
        const QStringList dates = StoredDates();
        QVERIFY(MyIdentity::ConfigLoad());
        // The changed font tests that a known label is overwritten, and the stray label that an
        // unknown one disappears from the table.
        TheApp().ConfigDetails.insert(QStringLiteral("DefaultFont"), QStringLiteral("Times"));
        TheApp().ConfigDetails.insert(QStringLiteral("Stray"), QStringLiteral("x"));
        QVERIFY(MyIdentity::ConfigSave(true));
        TheApp().DataExchange.insert(QStringLiteral("LastNativePath"), QStringLiteral("/somewhere/else"));

        QVERIFY(MyIdentity::ConfigReset());
        QCOMPARE(StoredRows(), created);
        QCOMPARE(StoredDates(), dates);
        QCOMPARE(TheApp().ConfigDetails.value(QStringLiteral("ID")).toString(), QStringLiteral("KEVO Burrowkeep"));
        QCOMPARE(TheApp().ConfigDetails.value(QStringLiteral("DefaultFont")).toString(), QStringLiteral("Helvetica"));
        // A reset also touches DataExchange: the remembered folder goes back to the Desktop in its
        // native form.
        QCOMPARE(TheApp().DataExchange.value(QStringLiteral("LastNativePath")).toString(), DesktopPath());
        const QByteArray log = Log();
        // The reset stores its rows through ConfigSave(), which makes its own entry, and the
        // reset's entry must come last.
        QVERIFY(log.contains("| Info | Software configuration saved successfully (16 records).\n"));
        QVERIFY(log.endsWith("| Info | Software configuration has been set back to factory defaults.\n"));
    }

    void settingsDatesRewriteOnlyTheLastSearch()
    {
        QVERIFY(MyIdentity::DatabaseCreate());
        const QVariantMap first = MyIdentity::SettingsDatesLoad();
        QCOMPARE(first.size(), 2);
        QCOMPARE(first.value(QStringLiteral("FirstLaunchDate")), first.value(QStringLiteral("LastUpdateSearchDate")));

        QVariantMap changed = first;
        // Both dates are changed in the map, but only the search date may reach the file. The
        // first launch is fixed when the file is created, so the value from 1999 must be ignored.
        changed.insert(QStringLiteral("FirstLaunchDate"), QStringLiteral("1999-01-01 00:00:00"));
        changed.insert(QStringLiteral("LastUpdateSearchDate"), QStringLiteral("2030-12-31 23:59:59"));
        QVERIFY(MyIdentity::SettingsDatesSave(changed));
        const QVariantMap after = MyIdentity::SettingsDatesLoad();
        QCOMPARE(after.value(QStringLiteral("FirstLaunchDate")), first.value(QStringLiteral("FirstLaunchDate")));
        QCOMPARE(after.value(QStringLiteral("LastUpdateSearchDate")).toString(), QStringLiteral("2030-12-31 23:59:59"));
        // Two entries mean one row: the save updated the existing row and did not add a second
        // one.
        QCOMPARE(StoredDates().size(), 2);
    }

    void aFileWithoutDatesGivesEmptyDatesAndGetsThemOnSave()
    {
        QVERIFY(MyIdentity::DatabaseCreate());
        QVERIFY(Execute(QStringLiteral("DROP TABLE SettingsDates")));

        // A missing table is not treated as an error. The result still has both labels, with empty
        // texts, and nothing is presented to the user.
        const QVariantMap none = MyIdentity::SettingsDatesLoad();
        QCOMPARE(none.size(), 2);
        QVERIFY(none.value(QStringLiteral("FirstLaunchDate")).toString().isEmpty());
        QVERIFY(none.value(QStringLiteral("LastUpdateSearchDate")).toString().isEmpty());
        QVERIFY(m_shown.isEmpty());

        QVariantMap dates = none;
        // FirstLaunchDate stays empty in this map. The save has to create the table again, and
        // with no first launch known it uses the search date for both columns.
        dates.insert(QStringLiteral("LastUpdateSearchDate"), QStringLiteral("2026-05-06 07:08:09"));
        QVERIFY(MyIdentity::SettingsDatesSave(dates));
        QCOMPARE(StoredDates(),
                 (QStringList{QStringLiteral("2026-05-06 07:08:09"), QStringLiteral("2026-05-06 07:08:09")}));

        // Here the table exists but has no row, which must read the same as the missing table
        // above.
        QVERIFY(Execute(QStringLiteral("DELETE FROM SettingsDates")));
        QCOMPARE(MyIdentity::SettingsDatesLoad().value(QStringLiteral("FirstLaunchDate")).toString(), QString());
    }

    void aFileWithAnotherKeyIsRefusedAndNothingChanges_data()
    {
        QTest::addColumn<QString>("operation");
        // The row name is also the operation's name, from which the test picks the call and builds
        // the expected message.
        for (const char* operation :
             {"ConfigLoad", "ConfigSave", "ConfigReset", "ConfigRead", "SettingsDatesLoad", "SettingsDatesSave"}) {
            QTest::newRow(operation) << QString::fromLatin1(operation);
        }
    }

    void aFileWithAnotherKeyIsRefusedAndNothingChanges()
    {
        QFETCH(QString, operation);
        {
            // The inner block destroys the connection before the file's bytes are recorded. The
            // table and its ID row are in order, so that the key is the only reason for a refusal.
            Database other;
            QVERIFY(
                other.Connect(SettingsPath(), QByteArrayLiteral("another installation"), Database::Mode::CreateNew));
            QVERIFY(
                other.Execute(QStringLiteral("CREATE TABLE Configuration (Label VARCHAR PRIMARY KEY, Value VARCHAR)")));
            QVERIFY(other.Execute(QStringLiteral("INSERT INTO Configuration VALUES ('ID', 'KEVO Burrowkeep')")));
        }
        const QByteArray fileBefore = FileBytes(SettingsPath());
        // Puts values into memory that differ from the factory ones, so that a load or reset that
        // gives up halfway would leave a visible trace.
        TheApp().ConfigDetails.insert(QStringLiteral("DefaultFont"), QStringLiteral("Palatino"));
        const QVariantMap configBefore = TheApp().ConfigDetails;
        TheApp().DataExchange.insert(QStringLiteral("LastNativePath"), QStringLiteral("/kept"));

        bool answered = true;
        if (operation == QLatin1String("ConfigLoad")) {
            answered = MyIdentity::ConfigLoad();
        } else if (operation == QLatin1String("ConfigSave")) {
            answered = MyIdentity::ConfigSave(false);
        } else if (operation == QLatin1String("ConfigReset")) {
            answered = MyIdentity::ConfigReset();
        } else if (operation == QLatin1String("ConfigRead")) {
            answered = !MyIdentity::ConfigRead().isEmpty();
        } else if (operation == QLatin1String("SettingsDatesLoad")) {
            // An empty map means refusal here. A readable file without dates would give two labels
            // with empty texts, so the two cases stay distinct.
            answered = !MyIdentity::SettingsDatesLoad().isEmpty();
        } else {
            answered = MyIdentity::SettingsDatesSave({{QStringLiteral("LastUpdateSearchDate"), QStringLiteral("x")}});
        }
        QVERIFY(!answered);

        // For the first data row this gives "MyIdentity.ConfigLoad: DB engine error... 26: file is
        // not a database", where 26 is SQLITE_NOTADB. ConfigReset reports under its own name, so
        // it meets the wrong key before it gets as far as ConfigSave().
        const QString expected = QStringLiteral("MyIdentity.") + operation +
                                 QStringLiteral(": DB engine error... 26: file is not a database");
        // Comparing the whole list also proves that one failure is presented once and not a second
        // time by a calling function.
        QCOMPARE(m_shown, QStringList{expected});
        QVERIFY(Log().endsWith(("| Error | " + expected + "\n").toUtf8()));
        QCOMPARE(FileBytes(SettingsPath()), fileBefore);
        QCOMPARE(TheApp().ConfigDetails, configBefore);
        QCOMPARE(TheApp().DataExchange.value(QStringLiteral("LastNativePath")).toString(), QStringLiteral("/kept"));
    }

    void aMissingConfigurationTableIsAnErrorNotACrash()
    {
        {
            Database db;
            // The key fits this time, so the file opens and the failure comes from the statements:
            // engine code 1 instead of 26.
            QVERIFY(db.Connect(SettingsPath(), MyIdentity::DefaultDatabaseKey(), Database::Mode::CreateNew));
            QVERIFY(db.Execute(QStringLiteral("CREATE TABLE Other (A VARCHAR)")));
        }
        const QVariantMap configBefore = TheApp().ConfigDetails;
        QVERIFY(!MyIdentity::ConfigLoad());
        QVERIFY(MyIdentity::ConfigRead().isEmpty());
        QVERIFY(!MyIdentity::ConfigSave(false));
        QCOMPARE(TheApp().ConfigDetails, configBefore);
        // The messages stand in the order of the three calls above, one for each, under the name
        // of the function that was called.
        QCOMPARE(
            m_shown,
            (QStringList{QStringLiteral("MyIdentity.ConfigLoad: DB engine error... 1: no such table: Configuration"),
                         QStringLiteral("MyIdentity.ConfigRead: DB engine error... 1: no such table: Configuration"),
                         QStringLiteral("MyIdentity.ConfigSave: DB engine error... 1: no such table: Configuration")}));
        QVERIFY(!Log().contains("saved successfully (15"));
    }

    void aFailedInsertRollsTheSaveBack()
    {
        QVERIFY(MyIdentity::DatabaseCreate());
        // A trigger makes one insert fail after the table was already emptied inside the transaction.
        QVERIFY(Execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON Configuration WHEN NEW.Value = 'boom' "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        const QVariantMap before = StoredRows();
        QVERIFY(MyIdentity::ConfigLoad());
        TheApp().ConfigDetails.insert(QStringLiteral("DefaultFont"), QStringLiteral("boom"));
        // Earlier tests have already logged successful saves, so only the text added after this
        // point may be searched.
        const QByteArray logBefore = Log();

        QVERIFY(!MyIdentity::ConfigSave(false));
        // The rows deleted by the save, and those it had already inserted before the failing one,
        // must be as they were before the transaction.
        QCOMPARE(StoredRows(), before);
        // Code 19 is SQLITE_CONSTRAINT, which RAISE(ABORT) produces, and "refused" is the
        // trigger's own text.
        QCOMPARE(m_shown, QStringList{QStringLiteral("MyIdentity.ConfigSave: DB engine error... 19: refused")});
        QVERIFY(!Log().mid(logBefore.size()).contains("saved successfully"));

        // A reset whose save fails leaves memory as it was too.
        m_shown.clear();
        // The factory rows do not contain the value that the first trigger waits for, so a reset
        // would pass it. The replacement fires on the ID label, which a reset does write.
        QVERIFY(Execute(QStringLiteral("DROP TRIGGER Refuse")));
        QVERIFY(Execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON Configuration WHEN NEW.Label = 'ID' "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        // DefaultFont still holds the refused value here. A reset that changed memory before its
        // save succeeded would therefore fail the comparison.
        const QVariantMap configBefore = TheApp().ConfigDetails;
        const QByteArray logBeforeReset = Log();
        QVERIFY(!MyIdentity::ConfigReset());
        QCOMPARE(TheApp().ConfigDetails, configBefore);
        QCOMPARE(StoredRows(), before);
        QVERIFY(!Log().mid(logBeforeReset.size()).contains("set back to factory defaults"));
        QCOMPARE(m_shown, QStringList{QStringLiteral("MyIdentity.ConfigSave: DB engine error... 19: refused")});
    }

    void theKeyCanBeReplacedForAnInstallation()
    {
        QCOMPARE(MyIdentity::DefaultDatabaseKey(), FactoryKey().toUtf8());
        const QString iniPath = QDir(TheApp().ProgramFolder()).filePath(QStringLiteral("Burrowkeep.ini"));
        {
            // QSettings writes its changes to disk at the latest when it is destroyed, so the
            // block has to end before the key is read again.
            QSettings ini(iniPath, QSettings::IniFormat);
            // Semicolon, hash, comma and quotation marks can have a meaning in an ini file. The
            // key must come back with each of them intact.
            ini.setValue(QStringLiteral("Security/DefaultDatabaseKey"), QStringLiteral("Site;key #2, \"quoted\""));
        }
        QCOMPARE(MyIdentity::DefaultDatabaseKey(), QByteArray("Site;key #2, \"quoted\""));
        QVERIFY(MyIdentity::DatabaseCreate());
        // The new file opens only with the replaced key, which shows that DatabaseCreate() used it
        // as well.
        QVERIFY(StoredRows(FactoryKey().toUtf8()).isEmpty());
        QCOMPARE(StoredRows(QByteArray("Site;key #2, \"quoted\"")).size(), 16);
        // The ini file would change the key for any test that runs later. Removing it also shows
        // that the key is looked up again and falls back to the built-in one.
        QVERIFY(QFile::remove(iniPath));
        QCOMPARE(MyIdentity::DefaultDatabaseKey(), FactoryKey().toUtf8());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated moc code has to be included
// below it.
BWK_TEST_MAIN(TestMyIdentity)
#include "tst_MyIdentity.moc"
