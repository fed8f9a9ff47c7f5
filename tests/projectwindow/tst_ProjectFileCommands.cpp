/*
 * Drives the creating and opening of project files from end to end: dialogue answers are queued in
 * ModalSeam, a ProjectFileCommands call or a start window button then runs, and the result is read
 * back from the file, the open windows and two application-wide records, the list of open projects
 * and the recent files text. Answers have to be queued before the call that shows the dialogue,
 * since the call returns only after the dialogue is done. Both records live in the App singleton,
 * so the set-up before a test resets them and the clean-up afterwards closes the windows.
 */
#include "ProjectFixture.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "WindowLookup.h"
#include "core/WMain.h"
#include "projectwindow/ProjectFileCommands.h"
#include "projectwindow/WProjectView.h"
#include "store/GeneralTasksProjectFiles.h"
#include "store/ProjectFile.h"
#include "store/SayProjectFile.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <sqlcipher/sqlite3.h>

using namespace ProjectFixture;

// One object serves the whole run, so the tests share its temporary folder. File names therefore
// differ from test to test; a reused name would meet the file an earlier test left behind.
class TestProjectFileCommands : public QObject
{
    Q_OBJECT

private:
    // Created with the test object and deleted with its contents when that object goes, which is
    // after the last cleanup has closed the windows.
    QTemporaryDir m_dir;

    // Native separators matter because the tests compare these paths as text with the ones the
    // application records.
    QString PathOf(const QString& name) const { return QDir::toNativeSeparators(m_dir.filePath(name)); }

    // A missing key reads as an empty list, the same as a list that was emptied.
    static QStringList OpenProjectFiles()
    {
        return App::Instance()->DataExchange.value(QStringLiteral("OpenProjectFiles")).toStringList();
    }

    // One text with tab-separated places: a single file is recorded as its path followed by four
    // tabs, which makes five places.
    static QString RecentFiles()
    {
        return App::Instance()->ConfigDetails.value(QStringLiteral("RecentProjectFiles")).toString();
    }

    // Returns an empty array both for an empty file and for one that can't be opened.
    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    // Runs once, ahead of the tests; if a check fails here, Qt Test skips the test functions. The
    // folder is made first, then the identity database, and later tests open project files
    // directly with the default key that MyIdentity supplies.
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(App::Instance()->SystemFolder()));
        QVERIFY(MyIdentity::DatabaseCreate());
    }

    // Runs before each test. Rebuilding the configuration drops recent files gathered by the
    // previous test, and the open list is emptied because some tests write to it without ever
    // opening a window.
    void init()
    {
        ModalSeam::Reset();
        App::Instance()->ConfigDetails = App::Instance()->BuildConfiguration();
        App::Instance()->DataExchange.insert(QStringLiteral("OpenProjectFiles"), QStringList());
    }

    // Runs after each test, also after a failed one. ForcedQuit is set only around the closing:
    // the journey test needs the start window to return when the last project closes, so the flag
    // must not survive into the next test.
    void cleanup()
    {
        App::Instance()->DataExchange.insert(QStringLiteral("ForcedQuit"), true);
        for (WProjectView* window : ProjectWindows()) {
            window->close();
        }
        if (WMain::Exists()) {
            WMain::Instance()->close();
        }
        App::Instance()->DataExchange.remove(QStringLiteral("ForcedQuit"));
        // Deferred deletions otherwise wait for an event loop, and windows closed here could still
        // be around when the next test counts them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Comes last because a failing comparison returns at once, which would skip any tidying
        // placed after it. A count above zero means a test queued an answer for a dialogue that
        // never appeared.
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
    }

    void cancelledDialoguesChangeNothing()
    {
        // An empty file name stands for a cancelled file dialogue. One is queued for creating and
        // another for opening, as each answer serves one dialogue.
        ModalSeam::QueueFileName(QString());
        const QVariantMap created = ProjectFileCommands::CreateProjectFile();
        QCOMPARE(created.value(QStringLiteral("Status")), QVariant(false));
        QVERIFY(!created.contains(QStringLiteral("FilePath")));
        ModalSeam::QueueFileName(QString());
        QVERIFY(!ProjectFileCommands::OpenProjectFile());
        QVERIFY(OpenProjectFiles().isEmpty());
        QVERIFY(RecentFiles().isEmpty());
        // A given file that does not exist: False, and nothing is shown.
        QVERIFY(!ProjectFileCommands::OpenProjectFile(PathOf(QStringLiteral("nowhere.burrow"))));
    }

    void newProjectFileHasExactlyTheSchemaAndOneInfoRow()
    {
        const QString path = PathOf(QStringLiteral("My personal data vault.burrow"));
        ModalSeam::QueueFileName(path);
        const QVariantMap created = ProjectFileCommands::CreateProjectFile();
        QCOMPARE(created.value(QStringLiteral("Status")), QVariant(true));
        QCOMPARE(created.value(QStringLiteral("FilePath")).toString(), path);
        // Creating already enters the path in the open list, before any window exists.
        QCOMPARE(OpenProjectFiles(), QStringList{path});
        QCOMPARE(RecentFiles(), path + QStringLiteral("\t\t\t\t"));

        // Encrypted: no plain header, no readable text, and another key is refused as "not a database".
        const QByteArray raw = Bytes(path);
        QVERIFY(!raw.startsWith("SQLite format 3"));
        QVERIFY(!raw.contains("ProjectInfo"));
        Database wrong;
        QVERIFY(!wrong.Connect(path, QByteArrayLiteral("not the key at all")));
        // With a wrong key SQLCipher can't make out a valid first page, so the failure has this
        // code rather than one about access or a missing file.
        QCOMPARE(wrong.ErrorCode(), SQLITE_NOTADB);

        Database database;
        QVERIFY(database.Connect(path, MyIdentity::DefaultDatabaseKey()));
        QStringList schema;
        {
            // The inner scope ends this statement before the next one is prepared. Ordering by
            // rowid gives the entries in the order they were created.
            Statement select(database, QStringLiteral("SELECT sql FROM sqlite_master ORDER BY rowid"));
            while (select.Step() == Statement::StepResult::Row) {
                schema.append(select.ColumnText(0));
            }
        }
        // The two empty entries are the indexes SQLite makes by itself for a VARCHAR primary key;
        // their sql column is NULL, which reads as empty text. Each follows its table, so the
        // order is table, automatic index, table, automatic index, then the explicit index.
        QCOMPARE(schema,
                 (QStringList{QStringLiteral("CREATE TABLE ProjectInfo (ProjectDescription VARCHAR PRIMARY KEY, "
                                             "PasswordFlag VARCHAR, Password VARCHAR, RecordIndex VARCHAR, "
                                             "SearchHistory VARCHAR, AdditionDate TIMESTAMP, UpdateDate TIMESTAMP)"),
                              QString(),
                              QStringLiteral("CREATE TABLE Data (IDTag VARCHAR PRIMARY KEY, Text VARCHAR, BinaryData "
                                             "BLOB, Attachments VARCHAR, Hyperlinks VARCHAR, AdditionDate TIMESTAMP, "
                                             "UpdateDate TIMESTAMP)"),
                              QString(), QStringLiteral("CREATE INDEX Index1 ON Data (IDTag)")}));
        // The two counts travel as subqueries in the same row, so one step yields the info fields
        // together with the proof that ProjectInfo has one row and Data has none.
        Statement info(database, QStringLiteral("SELECT ProjectDescription, PasswordFlag, Password, RecordIndex, "
                                                "SearchHistory, AdditionDate, UpdateDate, (SELECT count(*) FROM "
                                                "ProjectInfo), (SELECT count(*) FROM Data) FROM ProjectInfo"));
        QCOMPARE(info.Step(), Statement::StepResult::Row);
        QVERIFY(info.ColumnText(0).startsWith(QStringLiteral("My personal data vault.burrow | ")));
        QVERIFY(info.ColumnText(0).endsWith(u'.'));
        QCOMPARE(info.ColumnText(1), QStringLiteral("FALSE"));
        // NULL and empty text are told apart here: a project without a password has NULL, while
        // the record index and the search history start as empty text. Reading the text alone
        // would not show the difference.
        QVERIFY(info.IsNull(2));
        QVERIFY(!info.IsNull(3) && info.ColumnText(3).isEmpty());
        QVERIFY(!info.IsNull(4) && info.ColumnText(4).isEmpty());
        QCOMPARE(info.ColumnText(5).size(), 19);
        // A new project has never been changed, so its update date equals its addition date.
        QCOMPARE(info.ColumnText(5), info.ColumnText(6));
        QCOMPARE(info.ColumnInteger(7), 1);
        QCOMPARE(info.ColumnInteger(8), 0);
    }

    void aNameWithoutTheProjectSuffixGetsIt()
    {
        ModalSeam::QueueFileName(PathOf(QStringLiteral("Typed bare")));
        const QVariantMap created = ProjectFileCommands::CreateProjectFile();
        QCOMPARE(created.value(QStringLiteral("Status")), QVariant(true));
        const QString path = PathOf(QStringLiteral("Typed bare.burrow"));
        QCOMPARE(created.value(QStringLiteral("FilePath")).toString(), path);
        QVERIFY(QFile::exists(path));
        // The bare name must not exist either, which shows the suffix was added before the file
        // was written and not by making a second file.
        QVERIFY(!QFile::exists(PathOf(QStringLiteral("Typed bare"))));
        // Creating leaves the path in the open list and no window will close it here, so the test
        // gives it back itself.
        GeneralTasks::ReleaseProjectPath(path);

        // The suffix in other letter case is the suffix.
        ModalSeam::QueueFileName(PathOf(QStringLiteral("Upper.BURROW")));
        QCOMPARE(ProjectFileCommands::CreateProjectFile().value(QStringLiteral("FilePath")).toString(),
                 PathOf(QStringLiteral("Upper.BURROW")));
        GeneralTasks::ReleaseProjectPath(PathOf(QStringLiteral("Upper.BURROW")));

        // Nobody confirmed replacing the file that the suffix leads to: it stays as it is.
        const QString kept = PathOf(QStringLiteral("Kept.burrow"));
        // The dialogue will be given "Kept", so any question about replacing would have concerned
        // that name and not "Kept.burrow", where the suffix leads.
        QVERIFY(MakeProject(kept, {{QStringLiteral("Keep me")}}));
        const QByteArray before = Bytes(kept);
        ModalSeam::QueueFileName(PathOf(QStringLiteral("Kept")));
        // The returned record is filled in when the dialogue appears, so its headline and message
        // can only be read after the command has returned.
        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction"));
        QCOMPARE(ProjectFileCommands::CreateProjectFile().value(QStringLiteral("Status")), QVariant(false));
        QCOMPARE(note->Headline, QStringLiteral("An error occurred"));
        QVERIFY(note->Message.startsWith(QStringLiteral("Kept.burrow: ")));
        QCOMPARE(Bytes(kept), before);
    }

    void creatingOverAnOpenProjectIsRefused()
    {
        const QString path = PathOf(QStringLiteral("Open one.burrow"));
        QVERIFY(MakeProject(path, {{QStringLiteral("Keep me")}}));
        const QByteArray before = Bytes(path);
        // The entry is in capitals while the dialogue returns the path as it was made, so the
        // refusal also shows that letter case doesn't make a different project. No window is
        // needed: the list alone decides.
        App::Instance()->DataExchange.insert(QStringLiteral("OpenProjectFiles"), QStringList{path.toUpper()});

        ModalSeam::QueueFileName(path);
        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction"));
        const QVariantMap created = ProjectFileCommands::CreateProjectFile();
        QCOMPARE(created.value(QStringLiteral("Status")), QVariant(false));
        QCOMPARE(note->Headline, QStringLiteral("Project already in use !"));
        QCOMPARE(note->Message, QStringLiteral("This project has been already opened in a different window. Please "
                                               "use this window to access it."));
        QCOMPARE(Bytes(path), before);
        // Still the single entry in capitals: a refused attempt neither adds its own spelling nor
        // releases the entry of the project that is open.
        QCOMPARE(OpenProjectFiles(), QStringList{path.toUpper()});
        QVERIFY(RecentFiles().isEmpty());
    }

    void creatingOverAClosedProjectReplacesIt()
    {
        const QString path = PathOf(QStringLiteral("Old one.burrow"));
        // Two records go in, so the count of zero further down can only come from a new file and
        // not from the old one being reused.
        QVERIFY(MakeProject(path, {{QStringLiteral("Gone soon")}, {QStringLiteral("Also")}}));
        ModalSeam::QueueFileName(path);
        QCOMPARE(ProjectFileCommands::CreateProjectFile().value(QStringLiteral("Status")), QVariant(true));
        Database database;
        QVERIFY(database.Connect(path, MyIdentity::DefaultDatabaseKey()));
        Statement counts(database, QStringLiteral("SELECT (SELECT count(*) FROM ProjectInfo), (SELECT count(*) FROM "
                                                  "Data), (SELECT RecordIndex FROM ProjectInfo)"));
        QCOMPARE(counts.Step(), Statement::StepResult::Row);
        QCOMPARE(counts.ColumnInteger(0), 1);
        QCOMPARE(counts.ColumnInteger(1), 0);
        QCOMPARE(counts.ColumnText(2), QString());
        // Nothing of the unfinished file is left beside it.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("Old one")),
                 QStringList{QStringLiteral("Old one.burrow")});
    }

    void failedCreationIsReportedAndFreesThePath()
    {
        // The folder in this path is never created, so the file can't be written there.
        const QString path = PathOf(QStringLiteral("no such folder/New.burrow"));
        ModalSeam::QueueFileName(path);
        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction"));
        const QVariantMap created = ProjectFileCommands::CreateProjectFile();
        QCOMPARE(created.value(QStringLiteral("Status")), QVariant(false));
        QVERIFY(!created.contains(QStringLiteral("FilePath")));
        QCOMPARE(note->Headline, QStringLiteral("An error occurred"));
        QVERIFY(note->Message.startsWith(QStringLiteral("New.burrow: ")));
        QVERIFY(OpenProjectFiles().isEmpty());
        QVERIFY(RecentFiles().isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    // A project whose name leaves no room for the engine's journal beside it would open and then fail every save: it
    // is refused at once, with a message that says why. Made under a shorter name, as another tool could have made it.
    void aProjectNameTooLongForTheEngineIsNotOpened()
    {
        // The suffix has 7 characters, so the name ends up exactly one over the limit. With a
        // limit of 200, for example, 200 + 1 - 7 gives 194 letters, and the suffix brings it to
        // 201.
        const QString name =
            QString(int(ProjectFile::LongestName) + 1 - 7, QLatin1Char('n')) + QStringLiteral(".burrow");
        QVERIFY(MakeProject(PathOf(QStringLiteral("short.burrow")), {{QStringLiteral("One")}}));
        QVERIFY(QFile::rename(PathOf(QStringLiteral("short.burrow")), PathOf(name)));
        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction"));
        QVERIFY(!ProjectFileCommands::OpenProjectFile(PathOf(name)));
        // The name goes in first and the limit second. As the name holds no percent sign, the
        // second replacement can't hit anything inside it.
        QCOMPARE(note->Message, SayProjectFile::NameTooLongMessage().arg(name).arg(ProjectFile::LongestName));
        QVERIFY(ProjectWindows().isEmpty());
        QVERIFY(OpenProjectFiles().isEmpty());
    }

    void openingTheSameFileTwiceIsRefused()
    {
        const QString path = PathOf(QStringLiteral("Twice.burrow"));
        QVERIFY(MakeProject(path, {{QStringLiteral("One")}}));
        ModalSeam::QueueFileName(path);
        QVERIFY(ProjectFileCommands::OpenProjectFile());
        QCOMPARE(ProjectWindows().size(), 1);
        QCOMPARE(ProjectWindows().first()->windowTitle(), QStringLiteral("Twice"));
        QCOMPARE(OpenProjectFiles(), QStringList{path});
        const QString recent = RecentFiles();
        QCOMPARE(recent, path + QStringLiteral("\t\t\t\t"));

        // The same file again, also through other spellings of its path: a detour and a link.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("sub")));
        QVERIFY(QFile::link(path, m_dir.filePath(QStringLiteral("link.burrow"))));
        const QStringList spellings = {path, PathOf(QStringLiteral("sub/../Twice.burrow")),
                                       PathOf(QStringLiteral("link.burrow"))};
        for (const QString& again : spellings) {
            // A new click is queued per round, since each refused spelling shows its own message.
            const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction"));
            QVERIFY2(!ProjectFileCommands::OpenProjectFile(again), qPrintable(again));
            QCOMPARE(note->Headline, QStringLiteral("Project already in use !"));
        }
        QCOMPARE(ProjectWindows().size(), 1);
        QCOMPARE(OpenProjectFiles(), QStringList{path});
        // The refused spellings must not enter the recent files either, or one project would be
        // listed several times.
        QCOMPARE(RecentFiles(), recent);
    }

    void fromTheStartWindowToAProjectAndBack()
    {
        const auto click = [](const char* name) {
            auto* button = WMain::Instance()->findChild<QAbstractButton*>(QString::fromLatin1(name));
            QVERIFY(button != nullptr);
            button->click();
        };
        // Called for its effect alone: the start window has to be there before the first button is
        // looked up.
        WMain::Instance();

        // Create: the new project shows in its window, titled with its name, describing itself.
        const QString path = PathOf(QStringLiteral("Journey.burrow"));
        ModalSeam::QueueFileName(path);
        click("BBCreateNewProject");
        QCOMPARE(ProjectWindows().size(), 1);
        WProjectView* window = ProjectWindows().first();
        QCOMPARE(window->windowTitle(), QStringLiteral("Journey"));
        QVERIFY(window->LInformation->text().startsWith(QStringLiteral("Journey.burrow | ")));
        // The start window doesn't have to be gone the moment the click returns, so this keeps
        // handling events until it is, up to the time limit.
        QTRY_VERIFY_WITH_TIMEOUT(!WMain::Exists(), TestWaits::EventLoopMs);

        // Closing the only project window brings the start window back.
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Existence is asked first, so the visibility check is reached only once there is a start
        // window to ask.
        QTRY_VERIFY_WITH_TIMEOUT(WMain::Exists() && WMain::Instance()->isVisible(), TestWaits::EventLoopMs);
        QVERIFY(OpenProjectFiles().isEmpty());

        // Reopen from the open dialogue; the recent files list it.
        ModalSeam::QueueFileName(path);
        click("BBLoadProject");
        QCOMPARE(ProjectWindows().size(), 1);
        QCOMPARE(ProjectWindows().first()->windowTitle(), QStringLiteral("Journey"));
        QCOMPARE(RecentFiles().split(u'\t').first(), path);

        // A protected project handed over by the system opens after the prompt.
        const QString locked = PathOf(QStringLiteral("Protected.burrow"));
        QVERIFY(MakeProject(locked, {{QStringLiteral("Secret")}}, "pass word"));
        // Runs while the prompt is open: it types the password, presses the button and hands back
        // the result the prompt then holds. It is queued first because the opening below waits for
        // the prompt.
        ModalSeam::QueueDialogHandler([](QDialog& prompt) {
            prompt.findChild<QLineEdit*>(QStringLiteral("TFPassword"))->setText(QStringLiteral("pass word"));
            prompt.findChild<QAbstractButton*>(QStringLiteral("BBAction1"))->click();
            return prompt.result();
        });
        App::Instance()->Event_OpenDocument(locked);
        // The reopened Journey project is still there, so the protected one makes two, in the
        // windows and in the open list alike.
        QCOMPARE(ProjectWindows().size(), 2);
        QCOMPARE(OpenProjectFiles().size(), 2);
    }

    void aWindowThatDoesNotOpenIsNoRecentFile()
    {
        const QString path = PathOf(QStringLiteral("Locked.burrow"));
        QVERIFY(MakeProject(path, {}, "a password"));
        // Taken before the attempt, so the comparison below shows that the cancelled opening left
        // the text as it was.
        const QString recent = RecentFiles();
        // The password prompt is cancelled: no window, so the file is not a recently used one.
        QueueClick(QStringLiteral("BBAction2"));
        QVERIFY(!ProjectFileCommands::OpenProjectFile(path));
        QCOMPARE(RecentFiles(), recent);
        QVERIFY(!RecentFiles().contains(path));
        QVERIFY(OpenProjectFiles().isEmpty());
        QVERIFY(ProjectWindows().isEmpty());
    }
};

// Supplies the program's entry point for this class. The moc file is included after the class
// because Q_OBJECT is used in a source file, and the generated code needs the full class
// definition above it.
BWK_TEST_MAIN(TestProjectFileCommands)
#include "tst_ProjectFileCommands.moc"
