#include "ChildRun.h"
#include "FileFixtures.h"
#include "LogReading.h"
#include "TestMain.h"
#include "core/MyIdentity.h"
#include "core/MyLog.h"
#include "dialogs/WSoftwareErrorMessage.h"
#include "platform/AtomicFileWriter.h"
#include "platform/Database.h"
#include "platform/NamedMutex.h"
#include "platform/UnfinishedWriteJournal.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The entries of the most recent start: from its greeting on.
QStringList LastStart()
{
    const QStringList messages = LogMessages();
    return messages.mid(messages.lastIndexOf(QStringLiteral("Starting application. Hello :-)")));
}

int ModeOf(const QString& path)
{
    struct stat status
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// An object whose event handler throws what it is told to.
class Thrower : public QObject
{
public:
    std::function<void()> toThrow;
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User) {
            toThrow();
        }
        return QObject::event(event);
    }
};

} // namespace

class TestAppStartup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_lockFolder;
    App* app() { return App::Instance(); }

private Q_SLOTS:
    void initTestCase()
    {
        // The single-instance lock lives in the user's runtime folder; this run gets its own, so that tests running
        // at the same time, or a running program, do not count as other instances.
        QVERIFY(m_lockFolder.isValid());
        qputenv("TMPDIR", QFile::encodeName(m_lockFolder.path()));
        QCOMPARE(QDir::tempPath(), QDir(m_lockFolder.path()).canonicalPath());
        const QString runtime = QDir(m_lockFolder.path()).filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkdir(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        QCOMPARE(NamedMutex::UserLockFolder(), runtime);
    }

    void firstStartLogsItsStepsInOrder()
    {
        QVERIFY(!QFileInfo::exists(app()->SystemFolder()));
        // The settings name the user's projects: they are the owner's only even under the most open umask.
        const mode_t previousMask = ::umask(0);
        app()->Event_Open();
        ::umask(previousMask);
        QCOMPARE(ModeOf(app()->SystemFolder()), 0700);
        QCOMPARE(ModeOf(MyIdentity::SettingsFilePath()), 0600);
        // The workspace holds the runs' record workspaces and backups: the owner's only as well.
        QCOMPARE(ModeOf(app()->WorkspaceFolder()), 0700);
        QCOMPARE(ModeOf(app()->TemporaryFolder()), 0700);
        const QStringList messages = LogMessages();
        const qsizetype greeting = messages.indexOf(QStringLiteral("Starting application. Hello :-)"));
        QVERIFY2(greeting > 0, "the rotation's creation lines come first");
        const QStringList start = messages.mid(greeting);
        QCOMPARE(start.size(), 8);
        QCOMPARE(start.at(1), QStringLiteral("Database AppSettings.db does not exist; creating a new one."));
        QVERIFY2(start.at(2).contains(QStringLiteral("AppSettings.db")), qPrintable(start.at(2)));
        QCOMPARE(start.at(3), QStringLiteral("The folder ./Workspace/ does not exist; creating a new one."));
        QCOMPARE(start.at(4), QStringLiteral("The folder ./Workspace/Temporary/ does not exist; creating a new one."));
        QCOMPARE(start.at(5), QStringLiteral("Software configuration loaded successfully."));
        QVERIFY2(start.at(6).contains(QStringLiteral("saved")), qPrintable(start.at(6)));
        QCOMPARE(start.at(7), QStringLiteral("My first time here... the software has been initialized successfully."));
        QVERIFY(QFileInfo(app()->TemporaryFolder()).isDir());
        QVERIFY(app()->HoldsInstanceLock());
        QCOMPARE(app()->DataExchange.value(QStringLiteral("OpenProjectFiles")).toStringList(), QStringList());
        QVERIFY(app()->DataExchange.value(QStringLiteral("MyInstance")).value<NamedMutex*>() != nullptr);
        QCOMPARE(app()->ConfigText(QStringLiteral("CurrentSoftwareLocation")),
                 QDir::toNativeSeparators(app()->ProgramFilePath()));
    }

    void aLaterStartFromTheSamePlaceSavesNothing()
    {
        app()->Event_Open();
        QCOMPARE(LastStart(), QStringList({QStringLiteral("Starting application. Hello :-)"),
                                           QStringLiteral("Software configuration loaded successfully.")}));
    }

    // A start whose save of the settings fails says so, and never that the program was initialized.
    void aFailedSaveAtTheStartIsNoSuccess()
    {
        app()->ConfigDetails.insert(QStringLiteral("CurrentSoftwareLocation"), QStringLiteral("/elsewhere/Burrowkeep"));
        QVERIFY(MyIdentity::ConfigSave(true));
        const auto refuseInserts = [](bool refuse) {
            Database db;
            return db.Connect(MyIdentity::SettingsFilePath(), MyIdentity::DefaultDatabaseKey()) &&
                   db.Execute(refuse ? QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Configuration BEGIN "
                                                      "SELECT RAISE(ABORT, 'refused'); END")
                                     : QStringLiteral("DROP TRIGGER refuse"));
        };
        QVERIFY(refuseInserts(true));
        app()->Event_Open();
        const QStringList start = LastStart();
        QVERIFY(refuseInserts(false));
        if (WSoftwareErrorMessage::IsShown()) {
            WSoftwareErrorMessage::Instance()->close();
        }
        QVERIFY2(
            !start.contains(QStringLiteral("My first time here... the software has been initialized successfully.")),
            qPrintable(start.join(u'\n')));
        QCOMPARE(start.last(),
                 QStringLiteral("My first time here... the settings could not be saved; the next start tries again."));
    }

    void aMovedProgramIsRecordedAgain()
    {
        app()->ConfigDetails.insert(QStringLiteral("CurrentSoftwareLocation"), QStringLiteral("/elsewhere/Burrowkeep"));
        QVERIFY(MyIdentity::ConfigSave(true));
        app()->Event_Open();
        const QStringList start = LastStart();
        QCOMPARE(start.last(), QStringLiteral("My first time here... the software has been initialized successfully."));
        QCOMPARE(app()->ConfigText(QStringLiteral("CurrentSoftwareLocation")),
                 QDir::toNativeSeparators(app()->ProgramFilePath()));
        QVERIFY(MyIdentity::ConfigRead().value(QStringLiteral("CurrentSoftwareLocation")).toString() ==
                QDir::toNativeSeparators(app()->ProgramFilePath()));
    }

    void leftoversOfAnEarlierRunAreRemovedAtStart()
    {
        const QDir temporary(app()->TemporaryFolder());
        QTemporaryDir outside;
        const QString precious = QDir(outside.path()).filePath(QStringLiteral("precious.txt"));
        QVERIFY(WriteFile(precious, "keep me"));
        QVERIFY(WriteFile(temporary.filePath(QStringLiteral("old.tar")), "x"));
        QVERIFY(WriteFile(temporary.filePath(QStringLiteral(".hidden")), "x"));
        QVERIFY(temporary.mkpath(QStringLiteral("empty")));
        QVERIFY(temporary.mkpath(QStringLiteral("full")));
        QVERIFY(WriteFile(temporary.filePath(QStringLiteral("full/inside.txt")), "x"));
        QVERIFY(QFile::link(outside.path(), temporary.filePath(QStringLiteral("link"))));
        const QDir workspace(app()->WorkspaceFolder());
        QVERIFY(workspace.mkpath(QStringLiteral("20261217033612123456789012/Attachments")));
        QVERIFY(workspace.mkpath(QStringLiteral("Keep")));
        // Files that only look like what a killed write leaves, and that no writer recorded, are not the program's to
        // remove, even in its own folders.
        const QDir system(app()->SystemFolder());
        const QString unfinished = AtomicFileWriter::UnfinishedSuffix();
        QVERIFY(WriteFile(system.filePath(QStringLiteral("AppSettings.db.k2") + unfinished), "not recorded"));
        QVERIFY(WriteFile(workspace.filePath(QStringLiteral("Keep.txt")), "mine"));

        app()->Event_Open();
        QCOMPARE(system.entryList({QStringLiteral("*") + unfinished}, QDir::Files),
                 QStringList{QStringLiteral("AppSettings.db.k2") + unfinished});
        QCOMPARE(workspace.entryList(QDir::Files), QStringList{QStringLiteral("Keep.txt")});
        QCOMPARE(temporary.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList({QStringLiteral("full")}));
        QVERIFY(QFileInfo::exists(precious));
        QVERIFY(!workspace.exists(QStringLiteral("20261217033612123456789012")));
        QVERIFY(workspace.exists(QStringLiteral("Keep")));
    }

    // An export killed among the user's documents leaves nothing there after the next start.
    void aWriteKilledElsewhereIsRemovedAtTheNextStart()
    {
        const QString journal = UnfinishedWriteJournal::Folder();
        QCOMPARE(journal, QDir(app()->SystemFolder()).filePath(QStringLiteral("UnfinishedWrites")));
        QTemporaryDir documents;
        QVERIFY(ChildRun::RunUntilKilled(QStringLiteral("childIsKilledWhileWriting"),
                                         {{QStringLiteral("path"), documents.filePath(QStringLiteral("export.txt"))},
                                          {QStringLiteral("journal"), journal}}));
        const QDir folder(documents.path());
        QCOMPARE(folder.entryList(QDir::Files).size(), 1);

        app()->Event_Open();
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
        QCOMPARE(QDir(journal).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    }

    void childIsKilledWhileWriting()
    {
        if (!ChildRun::IsChild()) {
            QSKIP("runs in a child process only");
        }
        QFAIL(qPrintable(WriteUntilKilled(ChildRun::Argument(QStringLiteral("path")),
                                          ChildRun::Argument(QStringLiteral("journal")))));
    }

    void anotherInstanceIsLoggedAndItsFilesAreLeftAlone()
    {
        // A temporary folder removed while the program runs is made again at the end. This also lets this run's
        // lock go, so that another process can take it, as a running instance would.
        QVERIFY(QDir(app()->TemporaryFolder()).removeRecursively());
        app()->Event_Close();
        QCOMPARE(LogMessages().mid(LogMessages().size() - 2),
                 QStringList({QStringLiteral("The folder ./Workspace/Temporary/ does not exist; creating a new one."),
                              QStringLiteral("Goodbye.")}));
        QVERIFY(QFileInfo(app()->TemporaryFolder()).isDir());

        // The other instance: its record workspaces in its own folder, locked inside, and the instance lock.
        const QString other = QDir(app()->WorkspaceFolder()).filePath(QStringLiteral("Program-99-other"));
        const QString otherAttachment =
            other + QStringLiteral("/Window1/202612170400009876543210987654321012345/Attachments/a.txt");
        QVERIFY(QDir().mkpath(QFileInfo(otherAttachment).absolutePath()));
        QVERIFY(WriteFile(otherAttachment, "the other program's plaintext"));
        NamedMutex probe(App::InstanceLockName());
        QProcess holder;
        // One process that takes both locks and then only waits: killing it ends the only holder.
        holder.start(
            QStringLiteral("bash"),
            {QStringLiteral("-c"),
             QStringLiteral("exec 8>>\"$0\" 9>>\"$1\" && flock -n 9 && flock -n 8 && echo held && exec sleep 60"),
             probe.LockFilePath(), other + QStringLiteral("/Owner.lock")});
        if (!holder.waitForStarted(5000) || QStandardPaths::findExecutable(QStringLiteral("flock")).isEmpty()) {
            QSKIP("bash and the flock command are needed to hold the lock from another process");
        }
        // Told when both locks are held, rather than probed for them: a probe would take a free lock for a moment.
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("held"));

        const QString inUse = QDir(app()->TemporaryFolder()).filePath(QStringLiteral("in-use.backup1"));
        QVERIFY(WriteFile(inUse, "x"));
        const QString beingWritten =
            QDir(app()->SystemFolder())
                .filePath(QStringLiteral("AppSettings.db.q7") + AtomicFileWriter::UnfinishedSuffix());
        QVERIFY(WriteFile(beingWritten, "x"));

        app()->Event_Open();
        const QStringList start = LastStart();
        QVERIFY(start.contains(QStringLiteral("At least another instance of the software is already running.")));
        QCOMPARE(start.last(), QStringLiteral("Software configuration loaded successfully."));
        QVERIFY(!app()->HoldsInstanceLock());
        QVERIFY(QFileInfo::exists(inUse));
        QVERIFY(QFileInfo::exists(beingWritten));
        QVERIFY(QFileInfo::exists(otherAttachment));

        // The second program's quit leaves the first one's files alone as well.
        app()->Event_Close();
        QVERIFY(QFileInfo::exists(inUse));
        QVERIFY(QFileInfo::exists(otherAttachment));

        holder.kill();
        holder.waitForFinished(5000);
        // The other process ended: the system released its locks, and what it left behind goes at the next start.
        QVERIFY(probe.TryLock());
        probe.Release();
        app()->Event_Open();
        QVERIFY(app()->HoldsInstanceLock());
        QVERIFY(!QFileInfo::exists(inUse));
        QVERIFY(!QFileInfo::exists(other));
    }

    void anotherUsersFileCannotBlockTheInstanceLock()
    {
        app()->Event_Close();
        // In the temporary folder that all users share, anyone could put an item under the lock's name that this
        // user cannot open; the lock lives in this user's own folder instead.
        QVERIFY(QDir(QDir::tempPath()).mkpath(App::InstanceLockName() + QStringLiteral(".lock")));
        const QString lockFile = NamedMutex(App::InstanceLockName()).LockFilePath();
        QCOMPARE(QFileInfo(lockFile).absolutePath(), NamedMutex::UserLockFolder());
        const QFileInfo folder(NamedMutex::UserLockFolder());
        QCOMPARE(folder.ownerId(), static_cast<uint>(::getuid()));
        QCOMPARE(folder.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup |
                                         QFileDevice::WriteGroup),
                 QFileDevice::Permissions());

        app()->Event_Open();
        QVERIFY(app()->HoldsInstanceLock());
        QVERIFY(!LastStart().contains(QStringLiteral("At least another instance of the software is already running.")));
    }

    void anEscapedExceptionIsLoggedAndShownAndTheProgramGoesOn_data()
    {
        QTest::addColumn<bool>("withMessage");
        QTest::addColumn<QString>("logged");
        QTest::newRow("with a message") << true << "App.UnhandledException: disk on fire";
        QTest::newRow("without one") << false << "App.UnhandledException. No detailed information is available.";
    }

    void anEscapedExceptionIsLoggedAndShownAndTheProgramGoesOn()
    {
        QFETCH(bool, withMessage);
        QFETCH(QString, logged);
        Thrower thrower;
        thrower.toThrow = [withMessage] {
            if (withMessage) {
                throw std::runtime_error("disk on fire");
            }
            throw 42;
        };
        QEvent event(QEvent::User);
        QCOMPARE(QCoreApplication::sendEvent(&thrower, &event), false);
        QCOMPARE(LogMessages().last(), logged);
        QVERIFY(WSoftwareErrorMessage::IsShown());
        QVERIFY(WSoftwareErrorMessage::Instance()
                    ->findChild<QLabel*>(QStringLiteral("LMessage"))
                    ->text()
                    .startsWith(QStringLiteral("Internal error detected !")));
        // The program goes on: events are still delivered.
        thrower.toThrow = [] {
        };
        QCOMPARE(QCoreApplication::sendEvent(&thrower, &event), true);
        WSoftwareErrorMessage::Instance()->close();
    }

    void anExceptionWhileTheErrorIsHandledIsNotHandledAgain()
    {
        // Every event of the error window throws, also those sent while the first exception is being handled.
        class ThrowingFilter : public QObject
        {
        public:
            int thrown = 0;
            bool eventFilter(QObject* watched, QEvent*) override
            {
                if (watched->inherits("WSoftwareErrorMessage") && thrown < 2) {
                    ++thrown;
                    throw std::runtime_error("the window fails too");
                }
                return false;
            }
        } filter;
        qApp->installEventFilter(&filter);
        Thrower thrower;
        thrower.toThrow = [] {
            throw std::runtime_error("first");
        };
        QEvent event(QEvent::User);
        const qsizetype before = LogMessages().size();
        QCoreApplication::sendEvent(&thrower, &event);
        qApp->removeEventFilter(&filter);
        QVERIFY(filter.thrown > 0);
        QCOMPARE(LogMessages().mid(before), QStringList({QStringLiteral("App.UnhandledException: first")}));
        if (WSoftwareErrorMessage::IsShown()) {
            WSoftwareErrorMessage::Instance()->close();
        }
    }
};

BWK_TEST_MAIN(TestAppStartup)
#include "tst_AppStartup.moc"
