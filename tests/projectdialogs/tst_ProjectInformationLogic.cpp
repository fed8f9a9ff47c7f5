/*
 * Runs the save and clean-up jobs of the project information dialog on real project files and then
 * looks at what is left on disk. Two fixtures are made once in initTestCase; the cases that change
 * a key mostly copy one, change the key through an open connection and a lock, and read the result
 * back through separate connections. CheckWhole compares the records with a map taken before the
 * change. One case runs the changes in a child process, which it kills. The colour and length
 * rules are checked from plain tables.
 */
#include "ChildRun.h"
#include "ProjectFixture.h"
#include "SmallDisk.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "WalProject.h"
#include "platform/AdvisoryFileLock.h"
#include "platform/AtomicFileWriter.h"
#include "platform/UnfinishedWriteJournal.h"
#include "projectdialogs/ProjectInformationJobs.h"
#include "projectdialogs/ProjectInformationRules.h"
#include "store/ProjectKeyChange.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <atomic>
#include <optional>
#include <sys/stat.h>
#include <thread>

using namespace ProjectFixture;
using ProjectInformationJobs::SaveInput;
using ProjectInformationJobs::SaveResult;

Q_DECLARE_METATYPE(std::optional<QColor>)

namespace {

// The keys of the tests by name: the default database key, or a password.
const QString Standard = QStringLiteral("standard");
// Standard is a marker that Key turns into the default key; this one and the next are used as
// passwords, letter for letter.
const QString OldSecret = QStringLiteral("old secret");
// Has characters outside ASCII: its 10 characters become 15 bytes in UTF-8, so a save that encoded
// the password otherwise would leave a file that Key(NewSecret) does not open.
const QString NewSecret = QStringLiteral("Gr\u00FC\u00DF \u00A7 \u20AC-9");

// The tests pass keys around by name, which also serves for row titles and for the expected
// PasswordFlag; the bytes are made here at the last moment.
QByteArray Key(const QString& name)
{
    return name == Standard ? MyIdentity::DefaultDatabaseKey() : name.toUtf8();
}

// The zero byte keeps the two parts apart: without it, text "ab" with data "c" would give the same
// digest as "a" with "bc". A digest also keeps the megabyte record out of the maps that are
// compared.
QByteArray Digest(const QByteArray& text, const QByteArray& data)
{
    return QCryptographicHash::hash(text + '\0' + data, QCryptographicHash::Sha256);
}

} // namespace

class TestProjectInformationLogic : public QObject
{
    Q_OBJECT

private:
    // Holds the fixtures and the files of NewProject, and is removed together with the test
    // object.
    QTemporaryDir m_dir;
    // Numbers the files of NewProject, p1.burrow, p2.burrow and so on, so that no case gets a file
    // an earlier one has used.
    int m_files = 0;
    // Made once: every case that changes a key starts from a copy of one of them.
    QString m_standardFixture;
    QString m_passwordFixture;

    // Makes a project with one record and returns its path, or an empty string on failure. Without
    // a password the project opens with the default database key.
    QString NewProject(const QByteArray& password = {})
    {
        const QString path = m_dir.filePath(QStringLiteral("p%1.burrow").arg(++m_files));
        return MakeProject(path, {{QStringLiteral("One")}}, password) ? path : QString();
    }

    // Three records and one of a megabyte, so that a copy of the project needs room that a small disk lacks.
    QString NewFixture(const QString& name, const QString& keyName)
    {
        const QString path = m_dir.filePath(name);
        if (!MakeProject(path, {{QStringLiteral("One")}, {QStringLiteral("Two")}, {QStringLiteral("Three")}})) {
            return QString();
        }
        Database database;
        if (!database.Connect(path, MyIdentity::DefaultDatabaseKey())) {
            return QString();
        }
        QByteArray big(1024 * 1024, '\0');
        // The fixed seed gives the same bytes in each run. fillRange counts in 32-bit words, hence
        // the division by 4: 1,048,576 bytes are 262,144 words, with no rest left unfilled.
        QRandomGenerator(27).fillRange(reinterpret_cast<quint32*>(big.data()), big.size() / 4);
        Statement insert(database, QStringLiteral("INSERT INTO Data (IDTag, Text, BinaryData) VALUES ('big', '', ?)"));
        if (!insert.BindBlob(0, big) || !insert.Run()) {
            return QString();
        }
        // The flag is set along with the key, since CheckWhole expects TRUE for a password and
        // FALSE for the default key. A standard fixture needs neither step.
        if (keyName != Standard && (!database.Execute(QStringLiteral("UPDATE ProjectInfo SET PasswordFlag = 'TRUE'")) ||
                                    !database.Rekey(Key(keyName)))) {
            return QString();
        }
        return path;
    }

    // Goes through ProjectFile::Open, while Info and Records connect to the database directly.
    static bool OpensWith(const QString& path, const QByteArray& key)
    {
        Database probe;
        return ProjectFile::Open(probe, path, key) == ProjectFile::OpenResult::Opened;
    }

    // When the file does not open with the key, the fields keep their initial values, so a
    // comparison with an expected text fails instead of stopping the test here.
    static ProjectFile::ProjectInfo Info(const QString& path, const QByteArray& key)
    {
        Database database;
        ProjectFile::ProjectInfo info;
        if (database.Connect(path, key)) {
            ProjectFile::ReadProjectInfo(database, info);
        }
        return info;
    }

    // Every record's text and data, by IDTag; empty when the file does not open with key.
    static QMap<QString, QByteArray> Records(const QString& path, const QByteArray& key)
    {
        QMap<QString, QByteArray> records;
        Database database;
        if (database.Connect(path, key)) {
            Statement select(database, QStringLiteral("SELECT IDTag, Text, BinaryData FROM Data"));
            while (select.Step() == Statement::StepResult::Row) {
                // The key is the IDTag, so two rows with the same tag would leave one entry; the
                // cases that compare maps first check that there are four.
                records.insert(select.ColumnText(0), Digest(select.ColumnBytes(1), select.ColumnBytes(2)));
            }
        }
        return records;
    }

    // The file opens with the key of that name, passes the engine's full check, holds records, and its flag and its
    // stored password say what that key is.
    static void CheckWhole(const QString& path, const QString& keyName, const QMap<QString, QByteArray>& records)
    {
        // A failing check returns from this helper and not from the test that called it; the
        // failure is recorded all the same, and the caller runs on.
        QVERIFY2(OpensWith(path, Key(keyName)), qPrintable(keyName));
        {
            // In a block of its own, so that the statements and then the connection are gone
            // before Records opens the file again.
            Database database;
            QVERIFY(database.Connect(path, Key(keyName)));
            Statement check(database, QStringLiteral("PRAGMA integrity_check"));
            QCOMPARE(check.Step(), Statement::StepResult::Row);
            QCOMPARE(check.ColumnText(0), QStringLiteral("ok"));
            Statement stored(database, QStringLiteral("SELECT PasswordFlag, Password FROM ProjectInfo"));
            QCOMPARE(stored.Step(), Statement::StepResult::Row);
            QCOMPARE(stored.ColumnText(0), keyName == Standard ? QStringLiteral("FALSE") : QStringLiteral("TRUE"));
            // The password column stays empty under either kind of key: the file tells that it has
            // a password, not which one.
            QCOMPARE(stored.ColumnText(1), QString());
        }
        QCOMPARE(Records(path, Key(keyName)), records);
    }

    // The password counts when changed is true. With encryption on and changed false, an empty
    // password leaves the present key in place, as unchangedPasswordKeepsTheFile shows.
    static SaveInput Input(const QString& description, bool encryption, const QString& password, bool changed)
    {
        SaveInput input;
        input.ProjectDescription = description;
        input.EncryptionFlag = encryption;
        input.ProjectPassword = password;
        input.PasswordChanged = changed;
        return input;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(App::Instance()->SystemFolder()));
        // The child process works on the path its parent hands it, so it does not need the
        // fixtures.
        if (ChildRun::IsChild()) {
            return;
        }
        m_standardFixture = NewFixture(QStringLiteral("standard.burrow"), Standard);
        m_passwordFixture = NewFixture(QStringLiteral("password.burrow"), OldSecret);
        QVERIFY(!m_standardFixture.isEmpty());
        QVERIFY(!m_passwordFixture.isEmpty());
    }

    void passwordBackgrounds_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<std::optional<QColor>>("colour");
        const QColor red(255, 112, 112);
        const QColor yellow(255, 250, 138);
        const QColor mint(178, 243, 226);
        const QColor blue(200, 208, 255);
        // The lengths sit at the edges of the bands: red up to 3, yellow from 4 to 6, mint for 7
        // and 8, no colour at all for 9, and blue from 10 on. Moving an edge by one breaks a row
        // here.
        const QList<std::pair<int, std::optional<QColor>>> cases = {{0, red},          {3, red},   {4, yellow},
                                                                    {6, yellow},       {7, mint},  {8, mint},
                                                                    {9, std::nullopt}, {10, blue}, {40, blue}};
        for (const auto& [length, colour] : cases) {
            QTest::addRow("%d characters", length) << length << colour;
        }
    }

    void passwordBackgrounds()
    {
        QFETCH(int, length);
        QFETCH(std::optional<QColor>, colour);
        QCOMPARE(ProjectInformationRules::PasswordBackground(length), colour);
    }

    void saveThresholds()
    {
        using namespace ProjectInformationRules;
        // Save refuses below 3 characters; a key released in the field holds it back at 3 as well.
        QVERIFY(TooShortForKey(true, 2));
        QVERIFY(!TooShortForKey(true, 3));
        // Without encryption the length does not matter: 0 and 1 pass here, though both lie below
        // the limits checked above.
        QVERIFY(!TooShortForKey(false, 0));
        QVERIFY(TooShortAfterKey(true, 3));
        QVERIFY(!TooShortAfterKey(true, 4));
        QVERIFY(!TooShortAfterKey(false, 1));
    }

    void lampColours_data()
    {
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<bool>("saveEnabled");
        QTest::addColumn<bool>("encryption");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("length");
        QTest::addColumn<QColor>("colour");
        // Length 2 would be too short for a new password, yet the lamp is mint: with unsaved
        // changes and Save enabled, the length is not what decides.
        QTest::newRow("ready to save") << true << true << true << true << 2 << QColor(178, 243, 226);
        // This row and the next differ in length alone, 3 against 4, which is the same edge as in
        // TooShortAfterKey.
        QTest::newRow("new password too short") << true << false << true << true << 3 << QColor(255, 112, 112);
        QTest::newRow("new password long enough, save held")
            << true << false << true << true << 4 << QColor(120, 152, 255);
        QTest::newRow("standard mode") << true << false << false << true << 0 << QColor(120, 152, 255);
        // Save is enabled here as in the first row, but with nothing unsaved the lamp keeps its
        // resting blue.
        QTest::newRow("nothing changed") << false << true << true << false << 0 << QColor(120, 152, 255);
    }

    void lampColours()
    {
        QFETCH(bool, unsaved);
        QFETCH(bool, saveEnabled);
        QFETCH(bool, encryption);
        QFETCH(bool, changed);
        QFETCH(int, length);
        QFETCH(QColor, colour);
        QCOMPARE(ProjectInformationRules::LampColour({unsaved, saveEnabled, encryption, changed, length}), colour);
    }

    // Each direction of a change of key, on a disk with room and on a disk that fills during the change. After it
    // the file opens with exactly one of the two keys, is whole, holds every record, and its flag names its key; the
    // connection that made the change then saves a record, and the file opens with that record.
    void keyChanges_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("fullDisk");
        // Standard to standard is left out, as it changes no key. Three directions on two kinds of
        // disk make six rows.
        const QList<std::pair<QString, QString>> directions = {
            {Standard, NewSecret}, {OldSecret, NewSecret}, {OldSecret, Standard}};
        for (const bool fullDisk : {false, true}) {
            for (const auto& [from, to] : directions) {
                QTest::addRow("%s to %s%s", qPrintable(from), qPrintable(to), fullDisk ? ", full disk" : "")
                    << from << to << fullDisk;
            }
        }
    }

    void keyChanges()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, fullDisk);
        const QString fixture = from == Standard ? m_standardFixture : m_passwordFixture;
        const qint64 size = QFileInfo(fixture).size();
        // Declared before the connection and the lock. A failed check returns early, and locals
        // are destroyed in reverse order, so both are gone while the disk object still exists.
        std::unique_ptr<SmallDisk> disk;
        QTemporaryDir roomy;
        QString folder = roomy.path();
        if (fullDisk) {
            // Room for the project, and for less than half of a copy of it.
            disk = std::make_unique<SmallDisk>(size + size / 2);
            if (!disk->IsMounted()) {
                QSKIP(qPrintable(disk->Reason()));
            }
            folder = disk->Path();
        }
        const QString path = QDir(folder).filePath(QStringLiteral("keys.burrow"));
        QVERIFY(QFile::copy(fixture, path));
        // Taken before the change, under the old key; this is what the file must still hold
        // afterwards, whichever way the save ends.
        const QMap<QString, QByteArray> records = Records(path, Key(from));
        QCOMPARE(records.size(), 4);

        Database connection;
        QVERIFY(connection.Connect(path, Key(from)));
        AdvisoryFileLock lock;
        QCOMPARE(lock.TryLock(path), AdvisoryFileLock::Result::Locked);
        const SaveInput input = Input(QStringLiteral("Changed"), to != Standard, to, true);
        ProjectInformationJobs::SaveReport report;
        const SaveResult result =
            ProjectInformationJobs::SaveSettings(connection, lock, input, QDateTime::currentDateTime(), &report);
        // The key the file must open with at the end: the new one after a save, the old one again
        // when the disk is full.
        QString expectedKey = to;
        if (fullDisk) {
            // The save refuses to start, and so does a clean-up, each saying how much room it needs.
            QCOMPARE(result, SaveResult::NotEnoughRoom);
            // The room asked for exceeds the size of the project itself, because a whole copy has
            // to fit beside it.
            QVERIFY(report.Room.Needed > size);
            QVERIFY(report.Room.Available < report.Room.Needed);
            ProjectFileRoom::Check cleanUpRoom;
            QCOMPARE(ProjectInformationJobs::CleanUp(connection, nullptr, &cleanUpRoom),
                     ProjectInformationJobs::CleanUpResult::NotEnoughRoom);
            // A clean-up asks for the same room as a change of key, so the two figures must agree.
            QCOMPARE(cleanUpRoom.Needed, report.Room.Needed);
            // Without the check the change meets the full disk in the engine, and must leave the project as it was.
            QString reason;
            // Writes the flag into the attached copy and not into the project. When the change
            // fails, the project's own flag thus still names the old key, which CheckWhole
            // confirms below.
            const auto setFlag = [&](Database& database) {
                return database.Execute(QStringLiteral("UPDATE %1.ProjectInfo SET PasswordFlag = '%2'")
                                            .arg(ProjectKeyChange::CopySchema(), to != Standard ? "TRUE" : "FALSE"));
            };
            QCOMPARE(ProjectKeyChange::Change(connection, lock, Key(to), setFlag, &reason),
                     ProjectKeyChange::Outcome::Unchanged);
            // SQLite words this error as "database or disk is full"; looking for it makes sure
            // that the change failed for want of room and not for some other reason.
            QVERIFY2(reason.contains(QStringLiteral("full")), qPrintable(reason));
            expectedKey = from;
        } else {
            QCOMPARE(result, SaveResult::Saved);
            struct stat status = {};
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
            // Readable and writable by the owner alone. The mask takes off the file type bits that
            // st_mode also carries.
            QCOMPARE(status.st_mode & 0777, 0600u);
        }
        // The caller's lock must outlast the change on both paths, since the same connection goes
        // on writing below.
        QVERIFY(lock.IsHeld());
        // The exact list also rules out a half-made copy or a journal left beside the project.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("keys.burrow")});
        CheckWhole(path, expectedKey, records);
        // A refused save has written no description, so this holds for the successful path alone.
        if (!fullDisk) {
            QCOMPARE(Info(path, Key(to)).ProjectDescription, QStringLiteral("Changed"));
        }

        // The same connection goes on saving records into the file as it now is.
        {
            // The block ends the statement before the connection is closed.
            Statement update(connection, QStringLiteral("UPDATE Data SET Text = ? WHERE IDTag = ?"));
            QVERIFY(update.BindText(0, QStringLiteral("saved afterwards")));
            QVERIFY(update.BindText(1, IDTag(1)));
            QVERIFY(update.Run());
        }
        connection.Close();
        lock.Release();
        // The update touched the text alone, so the data is still the "None" that the fixture gave
        // this record.
        QCOMPARE(Records(path, Key(expectedKey)).value(IDTag(1)), Digest("saved afterwards", "None"));
    }

    // The change runs in another process that is killed at several moments; it changes keys round and round
    // (standard, one password, another), so that every moment falls somewhere into a change.
    void killedChangesLeaveOneWholeProject_data()
    {
        QTest::addColumn<int>("delayMs");
        // The moments are spread out to hit different stages of a change, and stretched for slow
        // builds, where each change takes longer.
        for (const int delay : {300, 700, 1100, 1500, 1900, 2600}) {
            QTest::addRow("%d ms", delay) << delay * TestWaits::SlowBuildFactor;
        }
    }

    void killedChangesLeaveOneWholeProject()
    {
        QFETCH(int, delayMs);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("killed.burrow"));
        QVERIFY(QFile::copy(m_standardFixture, path));
        const QMap<QString, QByteArray> records = Records(path, Key(Standard));

        // A folder apart from the project's, so that the journal does not turn up in the listing
        // at the end.
        QTemporaryDir system;
        const QString journal = system.filePath(QStringLiteral("journal"));
        const std::unique_ptr<QProcess> child =
            ChildRun::Start(QStringLiteral("childChangesKeysRoundAndRound"),
                            {{QStringLiteral("path"), path}, {QStringLiteral("journal"), journal}});
        QVERIFY(child->waitForStarted(TestWaits::EventLoopMs));
        QTest::qWait(delayMs);
        // Read before the kill. A child that had already ended, through a failed check or after
        // its last change, would not have been caught in a change, so the case then fails and
        // prints its output.
        const bool stillRunning = child->state() == QProcess::Running;
        child->kill();
        QVERIFY(child->waitForFinished(TestWaits::EventLoopMs));
        QVERIFY2(stillRunning, child->readAll().constData());

        QStringList opening;
        // Which key the file has depends on the moment of the kill, so all three are tried.
        // Exactly one must open it: none would mean a lost project.
        for (const QString& key : {Standard, OldSecret, NewSecret}) {
            if (OpensWith(path, Key(key))) {
                opening.append(key);
            }
        }
        QCOMPARE(opening.size(), 1);
        CheckWhole(path, opening.constFirst(), records);
        // What the killed change left beside the project goes by its record at the next start, and nothing else
        // does: not even a file of the user's that looks like a change's copy.
        const QString usersFile = path + QStringLiteral(".notes") + AtomicFileWriter::UnfinishedSuffix();
        // The temporary QFile creates an empty file and closes it again at the end of the
        // statement.
        QVERIFY(QFile(usersFile).open(QIODevice::WriteOnly));
        // The same folder the child recorded its unfinished writes in; without it RemoveLeftovers
        // would not know of them. It is taken back after the clean-up, as the temporary folder
        // goes with this case.
        UnfinishedWriteJournal::SetFolder(journal);
        UnfinishedWriteJournal::RemoveLeftovers();
        UnfinishedWriteJournal::SetFolder(QString());
        // QDir lists by name, so the project comes before the user's file, whose name is longer by
        // a suffix.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("killed.burrow"), QFileInfo(usersFile).fileName()}));
    }

    // A slot like the others, so that the parent can start it by name; an ordinary run of the
    // tests skips it.
    void childChangesKeysRoundAndRound()
    {
        if (!ChildRun::IsChild()) {
            QSKIP("runs in a child process only");
        }
        const QString path = ChildRun::Argument(QStringLiteral("path"));
        UnfinishedWriteJournal::SetFolder(ChildRun::Argument(QStringLiteral("journal")));
        Database connection;
        QVERIFY(connection.Connect(path, Key(Standard)));
        AdvisoryFileLock lock;
        QCOMPARE(lock.TryLock(path), AdvisoryFileLock::Result::Locked);
        // The project starts with the standard key, so each step goes to a different one: change 0
        // to OldSecret, 1 to NewSecret, 2 to Standard, 3 to OldSecret again.
        const QStringList round = {OldSecret, NewSecret, Standard};
        // The limit makes the child end by itself if its parent does not kill it.
        for (int change = 0; change < 1000; ++change) {
            const QString to = round.at(change % round.size());
            QCOMPARE(ProjectInformationJobs::SaveSettings(connection, lock, Input(to, to != Standard, to, true),
                                                          QDateTime::currentDateTime()),
                     SaveResult::Saved);
        }
    }

    // A project that another tool left in WAL mode, with records only in its -wal file, opened as the program opens
    // projects: a record is saved and the key is changed. The new file holds every record under the new key and passes
    // the full check, and no -wal file of the old key is left beside it.
    void walProjectChangesItsKeyWhole()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("wal.burrow"));
        QVERIFY(WalProject::MakeWalProject(path, {{QStringLiteral("One")}, {QStringLiteral("Two")}},
                                           {QStringLiteral("only in the log 1"), QStringLiteral("only in the log 2")}));
        Database connection;
        // Opened through ProjectFile::Open and not Connect, as the program's way of opening a WAL
        // project is part of what is checked.
        QCOMPARE(ProjectFile::Open(connection, path, Key(Standard)), ProjectFile::OpenResult::Opened);
        AdvisoryFileLock lock;
        QCOMPARE(lock.TryLock(path), AdvisoryFileLock::Result::Locked);
        {
            Statement update(connection, QStringLiteral("UPDATE Data SET Text = ? WHERE IDTag = ?"));
            QVERIFY(update.BindText(0, QStringLiteral("saved before the change")));
            QVERIFY(update.BindText(1, IDTag(1)));
            QVERIFY(update.Run());
        }
        const QMap<QString, QByteArray> records = Records(path, Key(Standard));
        // Two records from the project and two that were in the log; a smaller number would mean
        // that the log was not taken in.
        QCOMPARE(records.size(), 4);
        QCOMPARE(records.value(IDTag(1)), Digest("saved before the change", "None"));

        QCOMPARE(ProjectInformationJobs::SaveSettings(connection, lock, Input(QString(), true, NewSecret, true),
                                                      QDateTime::currentDateTime()),
                 SaveResult::Saved);
        connection.Close();
        lock.Release();
        CheckWhole(path, NewSecret, records);
        // SQLite keeps a -wal and a -shm file beside a database in WAL mode; neither may remain.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("wal.burrow")});
    }

    // A thread that writes through the connection while another one changes the key: each write is refused while
    // the change runs, and every write that answered OK is in the file under the new key.
    void writesDuringAChangeAreRefusedNeverLost()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("busy.burrow"));
        QVERIFY(QFile::copy(m_standardFixture, path));
        Database connection;
        QVERIFY(connection.Connect(path, Key(Standard)));
        AdvisoryFileLock lock;
        QCOMPARE(lock.TryLock(path), AdvisoryFileLock::Result::Locked);
        std::atomic<bool> done{false};
        // Starts with a value other than the expected one, so that a result that was not set
        // cannot pass as Saved.
        SaveResult result = SaveResult::RowNotRead;
        // No check that can return early may stand between here and the join: destroying a thread
        // that is still joinable ends the whole program. The thread also uses these locals by
        // reference. It sets the result before done, and the result is read after the join.
        std::thread change([&] {
            result = ProjectInformationJobs::SaveSettings(connection, lock, Input(QString(), true, NewSecret, true),
                                                          QDateTime::currentDateTime());
            done = true;
        });
        QStringList written;
        int refused = 0;
        int otherFailures = 0;
        for (int i = 0; !done; ++i) {
            const QString tag = QStringLiteral("written-%1").arg(i);
            Statement insert(connection, QStringLiteral("INSERT INTO Data (IDTag, Text) VALUES (?, ?)"));
            // A tag counts as written when both binds and the run succeed; any other outcome is
            // sorted by the connection's error code.
            if (insert.BindText(0, tag) && insert.BindText(1, tag) && insert.Run()) {
                written.append(tag);
            } else if (connection.ErrorCode() == Database::RefusedCode) {
                ++refused;
            } else {
                ++otherFailures;
            }
        }
        change.join();
        QCOMPARE(result, SaveResult::Saved);
        // At least one refusal shows that the writes really overlapped the change; without it the
        // case would have tested nothing.
        QVERIFY(refused > 0);
        QCOMPARE(otherFailures, 0);
        connection.Close();
        lock.Release();
        const QMap<QString, QByteArray> stored = Records(path, Key(NewSecret));
        // Refused tags are not looked for. The promise under test covers the writes that were
        // answered with success.
        for (const QString& tag : std::as_const(written)) {
            QVERIFY2(stored.contains(tag), qPrintable(tag));
        }
    }

    void openTransactionIsLeftAlone()
    {
        const QString path = NewProject();
        Database database;
        QVERIFY(database.Connect(path, Key(Standard)));
        AdvisoryFileLock lock;
        QVERIFY(database.Begin());
        QVERIFY(database.Execute(QStringLiteral("UPDATE ProjectInfo SET SearchHistory = 'uncommitted'")));
        // The save must neither commit nor roll back what the caller has begun: the transaction is
        // still open afterwards, and its update reaches the file through the caller's own commit.
        QCOMPARE(ProjectInformationJobs::SaveSettings(database, lock, Input(QString(), true, NewSecret, true),
                                                      QDateTime::currentDateTime()),
                 SaveResult::KeyNotChanged);
        QVERIFY(database.InTransaction());
        QVERIFY(database.Commit());
        database.Close();
        QCOMPARE(Info(path, Key(Standard)).SearchHistory, QStringLiteral("uncommitted"));
    }

    void unchangedPasswordKeepsTheFile()
    {
        const QString path = NewProject(OldSecret.toUtf8());
        // A file put in the place of another has a different inode number, while an update within
        // the file keeps it, so comparing the number before and after tells the two apart.
        const auto inode = [&path]() {
            struct stat status = {};
            return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
        };
        const auto before = inode();
        {
            Database database;
            QVERIFY(database.Connect(path, Key(OldSecret)));
            AdvisoryFileLock lock;
            // Encryption stays on and the password field is empty but unchanged, which must not be
            // taken for a new, empty password.
            QCOMPARE(ProjectInformationJobs::SaveSettings(database, lock,
                                                          Input(QStringLiteral("New summary"), true, QString(), false),
                                                          QDateTime::currentDateTime()),
                     SaveResult::Saved);
        }
        // An ordinary update of the row: the file is the same file, under the same key.
        QCOMPARE(inode(), before);
        QCOMPARE(Info(path, Key(OldSecret)).ProjectDescription, QStringLiteral("New summary"));
    }

    void refusedSavesWriteNothing()
    {
        const QString path = NewProject();
        Database database;
        QVERIFY(database.Connect(path, MyIdentity::DefaultDatabaseKey()));
        AdvisoryFileLock lock;
        const QString before = Info(path, MyIdentity::DefaultDatabaseKey()).ProjectDescription;
        // Two characters, one below the least that Save accepts.
        QCOMPARE(ProjectInformationJobs::SaveSettings(database, lock,
                                                      Input(QStringLiteral("x"), true, QStringLiteral("ab"), true),
                                                      QDateTime::currentDateTime()),
                 SaveResult::PasswordTooShort);
        QCOMPARE(Info(path, MyIdentity::DefaultDatabaseKey()).ProjectDescription, before);

        // A save builds on the project's existing row, so without that row it reports RowNotRead
        // instead of making a new one.
        QVERIFY(database.Execute(QStringLiteral("DELETE FROM ProjectInfo")));
        QCOMPARE(ProjectInformationJobs::SaveSettings(
                     database, lock, Input(QStringLiteral("x"), false, QString(), true), QDateTime::currentDateTime()),
                 SaveResult::RowNotRead);
    }

    void cleanUpShrinksTheFileAfterALargeDeletion()
    {
        const QString path = NewProject();
        Database database;
        QVERIFY(database.Connect(path, MyIdentity::DefaultDatabaseKey()));
        {
            Statement insert(database, QStringLiteral("INSERT INTO Data (IDTag, BinaryData) VALUES ('big', ?)"));
            QVERIFY(insert.BindBlob(0, QByteArray(4 * 1024 * 1024, 'x')));
            QVERIFY(insert.Run());
        }
        // SQLite keeps the freed pages in the file, so it is still larger than 4 MiB after the
        // deletion; giving them back is the work of the clean-up.
        QVERIFY(database.Execute(QStringLiteral("DELETE FROM Data WHERE IDTag = 'big'")));
        const qint64 before = QFileInfo(path).size();
        QVERIFY(before > 4 * 1024 * 1024);
        QString error;
        QCOMPARE(ProjectInformationJobs::CleanUp(database, &error), ProjectInformationJobs::CleanUpResult::Cleaned);
        QVERIFY(error.isEmpty());
        // Asks for 3 of the 4 MiB back, which leaves some margin for how the pages are laid out.
        QVERIFY(QFileInfo(path).size() < before - 3 * 1024 * 1024);
        database.Close();
        QCOMPARE(Info(path, MyIdentity::DefaultDatabaseKey()).ProjectDescription.isEmpty(), false);
    }

    void failedCleanUpIsReported()
    {
        const QString path = NewProject();
        Database database;
        QVERIFY(database.Connect(path, MyIdentity::DefaultDatabaseKey()));
        // SQLite refuses VACUUM inside a transaction, which makes this a simple way to have the
        // clean-up fail.
        QVERIFY(database.Begin());
        QString error;
        QCOMPARE(ProjectInformationJobs::CleanUp(database, &error), ProjectInformationJobs::CleanUpResult::Failed);
        QVERIFY2(error.startsWith(QStringLiteral("VACUUM: ")), qPrintable(error));
        // Succeeds only while a transaction is open, so the failed clean-up has left the caller's
        // in place.
        QVERIFY(database.Rollback());
    }
};

BWK_TEST_MAIN(TestProjectInformationLogic)
#include "tst_ProjectInformationLogic.moc"
