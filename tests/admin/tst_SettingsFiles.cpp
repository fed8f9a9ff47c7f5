/*
 * Tests the export and import of the settings database against real files in a temporary folder.
 * Before each test, init empties the folder and makes a new live file; the test then builds a
 * candidate or target, calls Export or Import, and compares the outcome, the rows, the digests and
 * the folder's listing. A refused or failed transfer must leave the live file byte for byte as it
 * was, and no transfer may leave extra files behind. The import's callback for the current dates
 * is counted, and cleanup requires that count to be zero. One test starts a child process that
 * runs another slot as the second writer.
 */
#include "ChildRun.h"
#include "SmallDisk.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "admin/ConfigurationSheet.h"
#include "admin/SettingsFileTransfer.h"
#include "core/MyIdentity.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"
#include "store/ProjectFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <thread>
#include <sys/stat.h>

using SettingsFileTransfer::Outcome;
using SettingsFileTransfer::Verdict;

namespace {

// The value of the ID row by which Import tells this user's settings from others: a candidate
// without that row is refused as NoMarker, one with another value as OtherMarker.
const QString Marker = QStringLiteral("our marker");
// The labels the program knows, for these tests.
const QStringList Known{QStringLiteral("ID"), QStringLiteral("DefaultFont")};
// The settings database's own key, which project files in the standard mode share.
QByteArray Key()
{
    return MyIdentity::DefaultDatabaseKey();
}

// The map's keys are the column names of SettingsDates. MakeSettings takes the map for a new file,
// and Import's callback returns one in the same form.
QVariantMap Dates(const QString& first, const QString& last)
{
    return {{QStringLiteral("FirstLaunchDate"), first}, {QStringLiteral("LastUpdateSearchDate"), last}};
}

// A settings database at path as the program makes one, with rows, and a dates row unless dates is empty.
bool MakeSettings(const QString& path, const QVariantMap& rows,
                  const QVariantMap& dates = Dates("2020-01-01 10:00:00", "2020-02-02 10:00:00"),
                  const QByteArray& key = Key())
{
    Database db;
    if (!db.Connect(path, key, Database::Mode::CreateNew)) {
        return false;
    }
    QMap<QString, QString> texts;
    for (auto row = rows.constBegin(); row != rows.constEnd(); ++row) {
        texts.insert(row.key(), row.value().toString());
    }
    // Filling, the optional delete and the commit are one chain: the commit is reached only if all
    // before it succeeded, and a false result means the file must not be used. An empty dates map
    // gives two empty texts here, and the DELETE then leaves the table without a row.
    Transaction transaction(db);
    return MyIdentity::FillNewDatabase(db, texts, dates.value(QStringLiteral("FirstLaunchDate")).toString(),
                                       dates.value(QStringLiteral("LastUpdateSearchDate")).toString()) &&
           (!dates.isEmpty() || db.Execute(QStringLiteral("DELETE FROM SettingsDates"))) && transaction.Commit();
}

// What the file's form is: its schema's entries and the settings the engine keeps in its header.
QStringList FormOf(const QString& path)
{
    // The result is meant for comparing two files, line by line. A file that does not open gives
    // an empty list.
    Database db;
    QStringList form;
    if (!db.Connect(path, Key(), Database::Mode::ReadOnly)) {
        return form;
    }
    // An index that the engine makes by itself has no SQL text, and joining NULL to a text would
    // make the whole line NULL, hence ifnull. Ordering by name keeps the order of creation out of
    // the comparison.
    Statement schema(db, QStringLiteral("SELECT type || ' ' || name || ': ' || ifnull(sql, '') FROM sqlite_master "
                                        "ORDER BY name"));
    while (schema.Step() == Statement::StepResult::Row) {
        form.append(schema.ColumnText(0));
    }
    for (const char* pragma : {"journal_mode", "user_version", "application_id", "page_size", "auto_vacuum"}) {
        Statement value(db, QStringLiteral("PRAGMA ") + QLatin1String(pragma));
        form.append(QLatin1String(pragma) + QLatin1Char('=') +
                    (value.Step() == Statement::StepResult::Row ? value.ColumnText(0) : QStringLiteral("?")));
    }
    return form;
}

// Columns are taken by position, the first as key and the second as value. For SettingsDates this
// gives one entry, the first launch date mapped to the last search date. Rows with equal keys
// collapse into the last one read, and a file that does not open gives an empty map.
QVariantMap Rows(const QString& path, const char* table = "Configuration")
{
    Database db;
    QVariantMap rows;
    if (!db.Connect(path, Key(), Database::Mode::ReadOnly)) {
        return rows;
    }
    Statement select(db, QStringLiteral("SELECT * FROM ") + QLatin1String(table));
    while (select.Step() == Statement::StepResult::Row) {
        rows.insert(select.ColumnText(0), select.ColumnText(1));
    }
    return rows;
}

// The digest covers the file's raw bytes, so it also shows changes that reading the rows would
// miss. A file that cannot be opened gives an empty array, which differs from any digest taken
// earlier.
QByteArray Digest(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

} // namespace

class TestSettingsFiles : public QObject
{
    Q_OBJECT

private:
    // One folder serves all tests of the class and is deleted with the object, so files of one
    // test would reach the next if init did not remove them.
    QTemporaryDir m_folder;
    QString m_live;
    // The rows of the settings that another program saves, and the value a save gives each of them.
    static constexpr int SavedRows = 500;
    // All rows of one save get the same letter: save 0 writes 400 times "a", save 1 "b", and so
    // on, repeating after 26. The saves 0 to 3 used here therefore differ, and a copy that mixes
    // two of them holds two distinct values.
    static QString SavedValue(int save) { return QString(400, QChar(char16_t(u'a' + save % 26))); }

    QString PathOf(const QString& name) const { return QDir(m_folder.path()).filePath(name); }
    // What the folder holds: nothing of a transfer may stay behind (temporary copies, journals).
    QStringList Entries() const { return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden); }
    // The permission bits alone, without the file type, or -1 if the file cannot be examined.
    static int Mode(const QString& path)
    {
        struct stat status = {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
    }

    int m_datesAsked = 0;

    // The current dates, counted: a candidate with dates of its own never needs them.
    std::function<QVariantMap()> NoDatesAsked()
    {
        // The callable holds this object's pointer and must not outlive it. The empty map it
        // returns would give Import no dates; the raised count is what makes the test fail.
        return [this] {
            ++m_datesAsked;
            return QVariantMap();
        };
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_folder.isValid());
        m_live = PathOf(QStringLiteral("AppSettings.db"));
        // The listing includes hidden files, so a leftover under a dotted name goes too. This
        // comes before MakeSettings, which creates the live file anew at the same path.
        for (const QString& name : Entries()) {
            QFile::remove(PathOf(name));
        }
        QVERIFY(MakeSettings(m_live, {{"ID", Marker}, {"DefaultFont", "Live"}}));
        m_datesAsked = 0;
    }

    // Qt Test calls this after every test function and every data row. Tests that do need the
    // current dates pass their own callback, which leaves the counter at 0.
    void cleanup() { QCOMPARE(m_datesAsked, 0); }

    void sheetListsStoredRowsInKeyOrder()
    {
        // The rows are written out of key order, but QVariantMap sorts them. The tabs inside
        // RecentProjectFiles must come through unchanged, the trailing ones included.
        const QVariantMap rows{{"UpdateAutoSearch", "False"},   {"AutoProjectBackup1", "True"},
                               {"PerformanceWarnings", "True"}, {"ID", "marker"},
                               {"DefaultTextColour", "0|0|0"},  {"RecentProjectFiles", "a\tb\t\t\t"}};
        const QStringList lines = ConfigurationSheet::Lines(rows, QStringLiteral("Overview"));
        QCOMPARE(lines, QStringList({"KEVO Burrowkeep | BWK1982", "Overview", "", "AutoProjectBackup1: True",
                                     "DefaultTextColour: 0|0|0", "ID: marker", "PerformanceWarnings: True",
                                     "RecentProjectFiles: a\tb\t\t\t", "UpdateAutoSearch: False"}));
        // Without rows the three heading lines remain, and each, the blank one too, ends in a line
        // break.
        QCOMPARE(ConfigurationSheet::Text({}, QStringLiteral("Overview")),
                 QStringLiteral("KEVO Burrowkeep | BWK1982\nOverview\n\n"));
    }

    void exportThenImportTheSameFile()
    {
        const QString exported = PathOf(QStringLiteral("BWK.AppSettings.db"));
        QFile::remove(exported);
        Outcome outcome = SettingsFileTransfer::Export(m_live, exported, Key());
        QCOMPARE(outcome.kind, Outcome::Kind::Done);
        QCOMPARE(Rows(exported), Rows(m_live));
        QCOMPARE(Rows(exported, "SettingsDates"), Rows(m_live, "SettingsDates"));
        // Exporting over an existing file replaces it whole.
        QVERIFY(MakeSettings(PathOf("other.db"), {{"ID", Marker}, {"DefaultFont", "Other"}}));
        // The target now holds the first export with the font "Live". Equal rows afterwards show
        // that nothing of it was merged into the new content.
        QCOMPARE(SettingsFileTransfer::Export(PathOf("other.db"), exported, Key()).kind, Outcome::Kind::Done);
        QCOMPARE(Rows(exported), Rows(PathOf("other.db")));
        // Removed so that the listing further down has only the live file and the export to
        // account for.
        QVERIFY(QFile::remove(PathOf("other.db")));

        // Taken before the import, since the live file may be a new file afterwards and its mode
        // has to be compared with the old one.
        const int liveMode = Mode(m_live);
        outcome = SettingsFileTransfer::Import(exported, m_live, Key(), Marker, NoDatesAsked(), Known);
        QCOMPARE(outcome.kind, Outcome::Kind::Done);
        QCOMPARE(Rows(m_live).value("DefaultFont").toString(), QStringLiteral("Other"));
        // These are the candidate's own dates, the defaults of MakeSettings, so the callback was
        // not needed.
        QCOMPARE(Rows(m_live, "SettingsDates"), QVariantMap({{"2020-01-01 10:00:00", "2020-02-02 10:00:00"}}));
        QVERIFY(QFile::exists(exported));
        QCOMPARE(Entries(), QStringList({"AppSettings.db", "BWK.AppSettings.db"}));
        // A new file of settings is readable by its owner only; the replaced live file keeps the mode it had.
        QCOMPARE(Mode(exported), 0600);
        QCOMPARE(Mode(m_live), liveMode);
    }

    // Another running program saves its settings while the export runs, as a second instance does, its save half
    // written into the file (a large save does not fit the engine's cache): the export is a whole copy of one save,
    // and passes the engine's check.
    void anExportWhileAnotherProgramSavesIsWhole()
    {
        // The 500 rows of 400 characters come to about 200,000 bytes, far more than the two cache
        // pages the child allows itself. The ID row is kept apart and is never changed by a save.
        QVariantMap rows{{"ID", Marker}};
        for (int row = 0; row < SavedRows; ++row) {
            rows.insert(QStringLiteral("Row%1").arg(row), SavedValue(0));
        }
        QVERIFY(QFile::remove(m_live));
        QVERIFY(MakeSettings(m_live, rows));
        const std::unique_ptr<QProcess> saver =
            ChildRun::Start(QStringLiteral("childSavesSettingsWhenTold"), {{QStringLiteral("path"), m_live}});
        // The child's output may arrive in pieces, so it is collected over all rounds. Waiting for
        // "midway" with the round's own number keeps an earlier round's line from being taken for
        // this one.
        QByteArray said;
        const QString exported = PathOf(QStringLiteral("exported.db"));
        for (int save = 1; save <= 3; ++save) {
            saver->write("save\n");
            QTRY_VERIFY_WITH_TIMEOUT((said += saver->readAll()).contains(QByteArray("midway ") + QByteArray::number(save)),
                                     TestWaits::EventLoopMs);
            Outcome outcome;
            // The export runs in a second thread because it may have to wait for the child's
            // commit, which this thread must still order. The QProcess stays in the thread that
            // created it.
            std::thread exporting([&] { outcome = SettingsFileTransfer::Export(m_live, exported, Key()); });
            saver->write("commit\n");
            // QProcess only queues what is written, and no event loop runs before the join.
            // Without this wait the child might never see "commit", and an export waiting for it
            // would not end normally.
            saver->waitForBytesWritten(TestWaits::EventLoopMs);
            // The thread writes outcome, so it may be read only after the join.
            exporting.join();
            QVERIFY2(outcome.kind == Outcome::Kind::Done, qPrintable(outcome.error));
            // The connection is local to the round and closes before the next export replaces the
            // file.
            Database copy;
            QVERIFY(copy.Connect(exported, Key(), Database::Mode::ReadOnly));
            Statement check(copy, QStringLiteral("PRAGMA quick_check"));
            QCOMPARE(check.Step(), Statement::StepResult::Row);
            QCOMPARE(check.ColumnText(0), QStringLiteral("ok"));
            // A whole copy has 500 rows with one distinct value. It may be the save before or the
            // one just committed; a mixture of both would count 2.
            Statement values(copy, QStringLiteral("SELECT count(*), count(DISTINCT Value) FROM Configuration "
                                                  "WHERE Label <> 'ID'"));
            QCOMPARE(values.Step(), Statement::StepResult::Row);
            QCOMPARE(values.ColumnInteger(0), qint64(SavedRows));
            QCOMPARE(values.ColumnInteger(1), qint64(1));
        }
        // The child is waiting for its next line at this point, with no save open, so it can be
        // ended at once.
        saver->kill();
        saver->waitForFinished(TestWaits::EventLoopMs);
    }

    void childSavesSettingsWhenTold()
    {
        // Qt Test also finds this slot in a normal run, where there is no path argument and nobody
        // to send lines.
        if (!ChildRun::IsChild()) {
            QSKIP("runs in a child process only");
        }
        Database db;
        QVERIFY(db.Connect(ChildRun::Argument(QStringLiteral("path")), Key()));
        // A save larger than the engine's cache: its pages go into the file before it commits.
        QVERIFY(db.Execute(QStringLiteral("PRAGMA cache_size = 2")));
        char line[16] = {};
        // Only the arrival of a line counts, not its words: the first starts a save, the second
        // commits it. The numbering starts at 1, as in the parent's loop, and the end of the input
        // ends the child.
        for (int save = 1; std::fgets(line, sizeof line, stdin) != nullptr; ++save) {
            Transaction transaction(db);
            Statement update(db, QStringLiteral("UPDATE Configuration SET Value = ? WHERE Label <> 'ID'"));
            QVERIFY(transaction.IsActive() && update.BindText(0, SavedValue(save)) && update.Run());
            std::printf("midway %d\n", save);
            // Output to a pipe is held in a buffer; without the flush the parent would wait for
            // "midway" until its timeout.
            std::fflush(stdout);
            // The transaction stays open, with its changes written but not committed, until the
            // parent's second line comes.
            QVERIFY(std::fgets(line, sizeof line, stdin) != nullptr);
            QVERIFY(transaction.Commit());
        }
    }

    void theLiveFileIsNeverCopiedOntoItself()
    {
        const QByteArray before = Digest(m_live);
        // Both directions are refused when source and target are one file, and the single digest
        // comparison at the end covers both calls.
        QCOMPARE(SettingsFileTransfer::Export(m_live, m_live, Key()).kind, Outcome::Kind::SameFile);
        // Reached by another spelling of the same path.
        const QString roundabout = m_folder.path() + QStringLiteral("/./AppSettings.db");
        QCOMPARE(SettingsFileTransfer::Import(roundabout, m_live, Key(), Marker, NoDatesAsked(), Known).kind,
                 Outcome::Kind::SameFile);
        QCOMPARE(Digest(m_live), before);
    }

    void refusedCandidates_data()
    {
        // Verdicts are kept as int, a type Qt Test can store and print without knowing the
        // enumeration.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("verdict");
        QTest::newRow("text file") << "text" << int(Verdict::NotOpened);
        QTest::newRow("project file") << "project" << int(Verdict::NoConfiguration);
        QTest::newRow("another key") << "key" << int(Verdict::NotOpened);
        QTest::newRow("no ID row") << "no id" << int(Verdict::NoMarker);
        QTest::newRow("another marker") << "marker" << int(Verdict::OtherMarker);
        QTest::newRow("100,000 rows") << "rows" << int(Verdict::TooLarge);
        QTest::newRow("an oversized value") << "value" << int(Verdict::TooLarge);
        QTest::newRow("no Value column") << "columns" << int(Verdict::NoConfiguration);
    }

    void refusedCandidates()
    {
        QFETCH(QString, kind);
        QFETCH(int, verdict);
        const QString candidate = PathOf(QStringLiteral("candidate.db"));
        QFile::remove(candidate);
        if (kind == QLatin1String("text")) {
            QFile text(candidate);
            QVERIFY(text.open(QIODevice::WriteOnly));
            // The text has the right label and marker, but it is not a database, so it fails at
            // opening and no row is looked at.
            text.write("Label\tValue\nID\tour marker\n");
        } else if (kind == QLatin1String("project")) {
            // Project files in the standard mode use the same key as the settings database.
            QVERIFY(ProjectFile::Create(candidate, QDateTime::currentDateTime()));
        } else if (kind == QLatin1String("key")) {
            QVERIFY(MakeSettings(candidate, {{"ID", Marker}}, Dates("a", "b"), QByteArrayLiteral("another key")));
        } else if (kind == QLatin1String("no id")) {
            QVERIFY(MakeSettings(candidate, {{"DefaultFont", "Arial"}}));
        } else if (kind == QLatin1String("marker")) {
            QVERIFY(MakeSettings(candidate, {{"ID", "someone else"}}));
        } else if (kind == QLatin1String("rows")) {
            QVERIFY(MakeSettings(candidate, {{"ID", Marker}}));
            Database db;
            QVERIFY(db.Connect(candidate, Key()));
            // The recursion adds Key1 to Key100000 beside the valid ID row, so the marker is right
            // and the size alone is the reason for the refusal.
            QVERIFY(db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                                              "i < 100000) INSERT INTO Configuration SELECT 'Key' || i, 'x' FROM n")));
        } else if (kind == QLatin1String("value")) {
            // Each "x" is one byte in UTF-8, which makes this value exactly one byte longer than
            // MaxTextBytes.
            QVERIFY(MakeSettings(
                candidate, {{"ID", Marker}, {"DefaultFont", QString(SettingsFileTransfer::MaxTextBytes + 1, u'x')}}));
        } else {
            Database db;
            QVERIFY(db.Connect(candidate, Key(), Database::Mode::CreateNew));
            // The ID row and its marker are there, but the second column is called Setting. A
            // table of the right name is not enough.
            QVERIFY(db.Execute(QStringLiteral("CREATE TABLE Configuration (Label VARCHAR, Setting VARCHAR)")));
            QVERIFY(db.Execute(QStringLiteral("INSERT INTO Configuration VALUES ('ID', 'our marker')")));
        }
        const QByteArray before = Digest(m_live);
        const Outcome outcome = SettingsFileTransfer::Import(candidate, m_live, Key(), Marker, NoDatesAsked(), Known);
        QCOMPARE(outcome.kind, Outcome::Kind::Refused);
        QCOMPARE(int(outcome.verdict), verdict);
        QCOMPARE(Digest(m_live), before);
        // Neither a working copy nor a journal may remain after a refusal.
        QCOMPARE(Entries(), QStringList({"AppSettings.db", "candidate.db"}));
    }

    void aCandidateWithoutDatesKeepsTheCurrentDates()
    {
        const QString candidate = PathOf(QStringLiteral("nodates.db"));
        QFile::remove(candidate);
        QVERIFY(MakeSettings(candidate, {{"ID", Marker}, {"DefaultFont", "Imported"}}, QVariantMap()));
        // This callback's dates differ from those of the live file made in init, so the comparison
        // below shows that Import took them from the callback.
        const Outcome outcome = SettingsFileTransfer::Import(
            candidate, m_live, Key(), Marker, [] { return Dates("2019-05-05 05:05:05", "2021-06-06 06:06:06"); },
            Known);
        QCOMPARE(outcome.kind, Outcome::Kind::Done);
        QCOMPARE(Rows(m_live).value("DefaultFont").toString(), QStringLiteral("Imported"));
        QCOMPARE(Rows(m_live, "SettingsDates"), QVariantMap({{"2019-05-05 05:05:05", "2021-06-06 06:06:06"}}));
        // The chosen file itself stays as it was.
        QVERIFY(Rows(candidate, "SettingsDates").isEmpty());
    }

    // Files made to run code, hang or change the live file's form when they are read or written.
    void hostileCandidates_data()
    {
        // The statements run in order on a valid settings file with the right marker, so each
        // refusal is due to what they change in its schema.
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<int>("verdict");
        QTest::newRow("Configuration is a view")
            << QStringList{"ALTER TABLE Configuration RENAME TO Real",
                           "CREATE VIEW Configuration AS SELECT Label, Value FROM Real"}
            << int(Verdict::NotPlainTables);
        // With the dates row deleted, an import that filled in dates inside the candidate would
        // fire the trigger and put 120,000,000 bytes into every Configuration row.
        QTest::newRow("a trigger on the dates")
            << QStringList{"DELETE FROM SettingsDates", "CREATE TRIGGER grow AFTER INSERT ON SettingsDates BEGIN "
                                                        "UPDATE Configuration SET Value = zeroblob(120000000); END"}
            << int(Verdict::NotPlainTables);
        // The recursion has no end condition, so reading the view would never finish. Its mere
        // presence in the schema must be enough for a refusal.
        QTest::newRow("a recursive view")
            << QStringList{"CREATE VIEW forever AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                           "SELECT i FROM n"}
            << int(Verdict::NotPlainTables);
        QTest::newRow("a virtual table") << QStringList{"CREATE VIRTUAL TABLE words USING fts5(word)"}
                                         << int(Verdict::NotPlainTables);
        // The stored text need not begin with the words a reader of it expects.
        QTest::newRow("a virtual Configuration written CREATE/**/VIRTUAL")
            << QStringList{"DROP TABLE Configuration", "CREATE VIRTUAL TABLE Configuration USING fts5(Label, Value)",
                           "INSERT INTO Configuration VALUES ('ID', 'our marker'), ('DefaultFont', 'Hostile')",
                           "PRAGMA writable_schema = ON",
                           "UPDATE sqlite_master SET sql = replace(sql, 'CREATE VIRTUAL', 'CREATE/**/VIRTUAL') "
                           "WHERE name = 'Configuration'"}
            << int(Verdict::NotPlainTables);
    }

    void hostileCandidates()
    {
        QFETCH(QStringList, statements);
        QFETCH(int, verdict);
        const QString candidate = PathOf(QStringLiteral("hostile.db"));
        QFile::remove(candidate);
        QVERIFY(MakeSettings(candidate, {{"ID", Marker}, {"DefaultFont", "Hostile"}}));
        {
            // All statements share one connection, since writable_schema holds only for the
            // connection that set it. The block closes it before the digest is taken and Import
            // opens the file.
            Database db;
            QVERIFY(db.Connect(candidate, Key()));
            for (const QString& statement : statements) {
                QVERIFY2(db.Execute(statement), qPrintable(db.ErrorMessage()));
            }
        }
        // The candidate is the user's file, so examining it must not change it either.
        const QByteArray candidateBefore = Digest(candidate);
        const QByteArray before = Digest(m_live);
        const Outcome outcome = SettingsFileTransfer::Import(candidate, m_live, Key(), Marker, NoDatesAsked(), Known);
        QCOMPARE(outcome.kind, Outcome::Kind::Refused);
        QCOMPARE(int(outcome.verdict), verdict);
        QVERIFY(!SettingsFileTransfer::VerdictText(outcome.verdict).isEmpty());
        QCOMPARE(Digest(m_live), before);
        QCOMPARE(Digest(candidate), candidateBefore);
        QCOMPARE(Entries(), QStringList({"AppSettings.db", "hostile.db"}));
    }

    void aDamagedOrSlowCandidateIsRefused()
    {
        const QString candidate = PathOf(QStringLiteral("candidate.db"));
        QFile::remove(candidate);
        // 20,000 characters do not fit into one page of 4096 bytes, so the file gets several pages
        // and has one past the first to damage.
        QVERIFY(MakeSettings(candidate, {{"ID", Marker}, {"DefaultFont", QString(20000, u'f')}}));
        const QByteArray before = Digest(m_live);

        // No question may take longer than the budget: with none left, the first one is stopped.
        SettingsFileTransfer::SetQueryBudgetMs(0);
        Outcome outcome = SettingsFileTransfer::Import(candidate, m_live, Key(), Marker, NoDatesAsked(), Known);
        // The budget outlasts the call, so it is restored before any comparison: a failing
        // QCOMPARE leaves the function at once and would leave later tests with no time at all.
        SettingsFileTransfer::SetQueryBudgetMs(SettingsFileTransfer::DefaultQueryBudgetMs);
        QCOMPARE(outcome.kind, Outcome::Kind::Refused);
        QCOMPARE(int(outcome.verdict), int(Verdict::TooSlow));

        // A page past the first made unreadable: the file opens, the quick check finds it.
        QFile file(candidate);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.size() > 3 * 4096);
        // The position is 100 bytes into the last page. In a file of 40,960 bytes it would be
        // 36,964; the first page with the database header stays intact.
        QVERIFY(file.seek(file.size() - 4096 + 100));
        file.write(QByteArray(64, '\x5a'));
        // Closing writes out what QFile still buffers, so that Import reads the damaged page.
        file.close();
        outcome = SettingsFileTransfer::Import(candidate, m_live, Key(), Marker, NoDatesAsked(), Known);
        QCOMPARE(outcome.kind, Outcome::Kind::Refused);
        QCOMPARE(int(outcome.verdict), int(Verdict::Damaged));
        QCOMPARE(Digest(m_live), before);
        QCOMPARE(Entries(), QStringList({"AppSettings.db", "candidate.db"}));
    }

    // What an accepted candidate brings is its known rows' values: the live file is made anew in the program's own
    // form, whatever the candidate's schema says.
    void anAcceptedCandidateGivesOnlyItsValues_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<bool>("hasDates");
        // The journal mode is kept in the file's header and stays after the connection closes.
        // FormOf would show it if the live file were a copy of the candidate.
        QTest::newRow("write-ahead mode") << QStringList{"PRAGMA journal_mode = WAL"} << true;
        // Filling in the dates must not run the candidate's defaults.
        QTest::newRow("a default that grows the file")
            << QStringList{"DROP TABLE SettingsDates",
                           "CREATE TABLE SettingsDates (FirstLaunchDate VARCHAR, LastUpdateSearchDate VARCHAR, "
                           "Pad BLOB DEFAULT (zeroblob(300000000)))"}
            << false;
        // The unknown label, the added index and table and both version numbers must be missing
        // from the live file, while the font is still taken over.
        QTest::newRow("its own columns, collation, check, index, table and version")
            << QStringList{"DROP TABLE Configuration",
                           "CREATE TABLE Configuration (Label TEXT COLLATE NOCASE, Value BLOB CHECK (length(Value) < "
                           "100) DEFAULT (zeroblob(1000000)))",
                           "INSERT INTO Configuration VALUES ('ID', 'our marker'), ('DefaultFont', 'Imported'), "
                           "('SomeoneElses', 'x')",
                           "CREATE INDEX ByValue ON Configuration (Value)",
                           "CREATE TABLE Extra (Pad)",
                           "PRAGMA user_version = 7",
                           "PRAGMA application_id = 42"}
            << true;
    }

    void anAcceptedCandidateGivesOnlyItsValues()
    {
        QFETCH(QStringList, statements);
        QFETCH(bool, hasDates);
        const QString candidate = PathOf(QStringLiteral("candidate.db"));
        QFile::remove(candidate);
        QVERIFY(MakeSettings(candidate, {{"ID", Marker}, {"DefaultFont", "Imported"}, {"SomeoneElses", "x"}}));
        {
            // The block ends the connection before the candidate is digested. In write-ahead mode,
            // closing the last connection also removes the side files, which the final listing
            // would otherwise show.
            Database db;
            QVERIFY(db.Connect(candidate, Key()));
            for (const QString& statement : statements) {
                QVERIFY2(db.Execute(statement), qPrintable(db.ErrorMessage()));
            }
        }
        const QString reference = PathOf(QStringLiteral("reference.db"));
        QVERIFY(MakeSettings(reference, {}));
        const QStringList programsForm = FormOf(reference);
        QVERIFY(QFile::remove(reference));
        const QByteArray candidateBefore = Digest(candidate);

        // These dates differ from the candidate's 2020 ones, so the result tells which of the two
        // were used.
        const QVariantMap current = Dates("2019-05-05 05:05:05", "2021-06-06 06:06:06");
        const Outcome outcome = SettingsFileTransfer::Import(
            candidate, m_live, Key(), Marker, [&current] { return current; }, Known);
        QCOMPARE(outcome.kind, Outcome::Kind::Done);
        QCOMPARE(Rows(m_live), QVariantMap({{"ID", Marker}, {"DefaultFont", "Imported"}}));
        QCOMPARE(Rows(m_live, "SettingsDates"),
                 hasDates ? QVariantMap({{"2020-01-01 10:00:00", "2020-02-02 10:00:00"}})
                          : QVariantMap({{current.value("FirstLaunchDate").toString(),
                                          current.value("LastUpdateSearchDate").toString()}}));
        QCOMPARE(FormOf(m_live), programsForm);
        // The defaults of 1,000,000 and 300,000,000 bytes would each go far beyond 64 KiB if they
        // were ever run for the live file.
        QVERIFY2(QFileInfo(m_live).size() < 64 * 1024, qPrintable(QString::number(QFileInfo(m_live).size())));
        QCOMPARE(Digest(candidate), candidateBefore);
        QCOMPARE(Entries(), QStringList({"AppSettings.db", "candidate.db"}));
    }

    // A real full disk under the live file or the export, with room for none of it or for all but its last bytes.
    void aFullDiskKeepsEveryFileWhole_data()
    {
        QTest::addColumn<bool>("exporting");
        QTest::addColumn<bool>("lastBytes");
        QTest::newRow("export, first bytes") << true << false;
        QTest::newRow("export, last bytes") << true << true;
        QTest::newRow("import, first bytes") << false << false;
        QTest::newRow("import, last bytes") << false << true;
    }

    void aFullDiskKeepsEveryFileWhole()
    {
        QFETCH(bool, exporting);
        QFETCH(bool, lastBytes);
        SmallDisk disk(1024 * 1024);
        // Where the small disk cannot be mounted, the test is skipped with the reason instead of
        // failing.
        if (!disk.IsMounted()) {
            QSKIP(qPrintable(disk.Reason()));
        }
        const QString source = PathOf(QStringLiteral("big.db"));
        QFile::remove(source);
        // The 30,000 characters make the source several pages long, so leaving one page too few
        // still lets most of the writing succeed.
        QVERIFY(MakeSettings(source, {{"ID", Marker}, {"DefaultFont", QString(30000, u'b')}}));
        const qint64 size = QFileInfo(source).size();
        // The file on the small disk that must stay as it was: an earlier export, or the live settings.
        const QString kept = QDir(disk.Path()).filePath(QStringLiteral("kept.db"));
        QVERIFY(QFile::copy(m_live, kept));
        const QByteArray before = Digest(kept);
        // For the last-bytes case the room is one page of 4096 bytes short: a source of 49,152
        // bytes would find 45,056 free. The disk is filled only after the kept file is on it.
        QVERIFY(disk.FillLeaving(lastBytes ? size - 4096 : 0));

        const Outcome outcome = exporting
                                    ? SettingsFileTransfer::Export(source, kept, Key())
                                    : SettingsFileTransfer::Import(source, kept, Key(), Marker, NoDatesAsked(), Known);
        QCOMPARE(outcome.kind, Outcome::Kind::Failed);
        // The error must end with the system's own text for a full disk, so a failure for some
        // other reason does not pass.
        QVERIFY2(outcome.error.endsWith(QStringLiteral("No space left on device")), qPrintable(outcome.error));
        QCOMPARE(Digest(kept), before);
        // Only the file that fills the disk and the kept file may be there; a partly written copy
        // would show up here.
        QCOMPARE(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), QStringList({".filler", "kept.db"}));
    }

    void aFailedExportIsReportedAndLeavesTheTargetAlone()
    {
        // The folder is never created, so there is no place to write the export. The error has to
        // name the full target path.
        const QString target = PathOf(QStringLiteral("missing-folder/BWK.AppSettings.db"));
        const Outcome outcome = SettingsFileTransfer::Export(m_live, target, Key());
        QCOMPARE(outcome.kind, Outcome::Kind::Failed);
        QVERIFY(outcome.error.contains(target));
        QVERIFY(!QFile::exists(target));
    }
};

BWK_TEST_MAIN(TestSettingsFiles)
#include "tst_SettingsFiles.moc"
