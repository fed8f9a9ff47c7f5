/*
 * Checks that copies of an open project are complete, rotated in order and made at the right time,
 * both by running ProjectBackupThread directly and through a project window. The direct tests open
 * their own connection and lock descriptor and pass both on; the window tests send timer ticks by
 * hand and use a clock that stands still until a test moves it. Events in the middle of a copy,
 * such as a full disk or a save, are brought about by replacing the file the thread writes to. Two
 * slots are the bodies of child processes, used where a lock must be seen from outside or a run
 * must be killed.
 */
#include "ChildRun.h"
#include "RecordWindowFixture.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "WalProject.h"
#include "backup/ProjectBackup.h"
#include "backup/ProjectBackupThread.h"
#include "core/MyBevelButton.h"
#include "platform/AdvisoryFileLock.h"
#include "platform/FileCopy.h"
#include "platform/FileTimes.h"
#include "projectwindow/CProjectBackupHandlers.h"
#include "projectwindow/ProjectBackupHold.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>
#include <QTimerEvent>
#include <functional>
#include <limits>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>

using namespace ProjectFixture;
using namespace RecordWindowFixture;
using Outcome = ProjectBackupThread::Outcome;

namespace {

// A file that cannot be opened gives a marker text and not an empty array, so it is not taken for
// an existing empty file.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A copy target that behaves like a file until its trigger point, where it fails (a full disk) or runs an action
// first (a save that lands in the middle of the copy).
class TriggerFile : public QFile
{
public:
    // triggerAt is a number of bytes; atTrigger says with its return value whether the write goes
    // on (true) or fails (false).
    TriggerFile(const QString& path, qint64 triggerAt, std::function<bool()> atTrigger)
        : QFile(path), m_triggerAt(triggerAt), m_atTrigger(std::move(atTrigger))
    {
    }

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        // Fires on the first write that would pass the mark, before its bytes are written. Counted
        // in chunks, with the mark at 1: the first write gives 0 + 1, which is not above 1, and
        // the second gives 1 + 1 and triggers, so the action runs between the two chunks.
        if (!m_triggered && m_written + length > m_triggerAt) {
            // Set before the action runs; the later writes are past the mark as well and would
            // otherwise run it again.
            m_triggered = true;
            if (!m_atTrigger()) {
                setErrorString(QStringLiteral("No space left on device"));
                return -1;
            }
        }
        m_written += length;
        return QFile::writeData(data, length);
    }

private:
    qint64 m_triggerAt;
    std::function<bool()> m_atTrigger;
    qint64 m_written = 0;
    bool m_triggered = false;
};

// Runs action on the event loop and waits for it there, from a worker thread.
void RunOnEventLoop(const std::function<void()>& action)
{
    // The lambda may capture by reference because this function does not return before done is
    // released. It must not be called on the event loop's own thread, which would block in acquire
    // and never get to the queued action.
    QSemaphore done;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            action();
            done.release();
        },
        Qt::QueuedConnection);
    done.acquire();
}

// The permission bits without the file type, or -1 when the file cannot be examined, which equals
// no real mode.
int Mode(const QString& path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
}

// Whether another process can take the project file's write lock now: it cannot while this process's connection
// holds a write transaction, unless the process's locks were dropped (by closing another descriptor of the file).
bool OtherProcessCanWrite(const QString& path)
{
    const std::unique_ptr<QProcess> child =
        ChildRun::Start(QStringLiteral("childTriesToWrite"), {{QStringLiteral("path"), path}});
    // A child that does not end in time counts as able to write, so a hanging child is not taken
    // for a held lock.
    if (!child->waitForFinished(TestWaits::ProjectWorkMs)) {
        return true;
    }
    const QByteArray output = child->readAll();
    if (!output.contains("wrote:") && !output.contains("busy:")) {
        qWarning() << output;
    }
    return output.contains("wrote:");
}

// Sends the timer's own tick, as its period ending does.
void Tick(WProjectView& window)
{
    // QTimer emits its timeout only for an event with its own id. sendEvent delivers at once: when
    // Tick returns, the handler has run and has started a backup or decided against it.
    QTimerEvent tick(window.TimerCreateProjectBackup->timerId());
    QCoreApplication::sendEvent(window.TimerCreateProjectBackup, &tick);
}

} // namespace

// Project files live in m_dir, while the copies go to the application's temporary folder. A copy
// is identified there by file name, tag and number and not by the folder of its project, which is
// why two windows must not have the same tag.
class TestProjectBackup : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // The time the windows see once OpenWithClock has set their clock; it moves only when a test
    // adds to it.
    QDateTime m_now = QDateTime(QDate(2026, 3, 4), QTime(9, 0, 0));

    QString Folder() const { return App::Instance()->TemporaryFolder(); }

    QString NewProject(const QString& name, const QString& body = QString())
    {
        // The folder is named after the number of entries, "." and ".." included: an empty
        // directory gives 2, and the next project gets 3. Two projects can thus have the same file
        // name in different folders.
        const QString folder = m_dir->filePath(QString::number(QDir(m_dir->path()).count()));
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        if (!MakeProject(path, {{QStringLiteral("First")}, {QStringLiteral("Second")}})) {
            return QString();
        }
        // A body makes the file as large as a test needs. It goes into the first record through a
        // connection that lasts only for this block.
        if (!body.isEmpty()) {
            Database database;
            database.Connect(path, MyIdentity::DefaultDatabaseKey());
            Statement update(database, QStringLiteral("UPDATE Data SET Text = ? WHERE IDTag = ?"));
            update.BindText(0, body);
            update.BindText(1, IDTag(0));
            update.Run();
        }
        return path;
    }

    QPointer<WProjectView> OpenWithClock(const QString& path)
    {
        const QPointer<WProjectView> window = Open(path);
        if (window) {
            // Ticks come from the test only: the timer runs, but its real period never ends within a test.
            window->TimerCreateProjectBackup->start(3600 * 1000);
            // The lambda reads m_now on each call, so it is enough to move m_now.
            CProjectBackupHandlers::Of(*window)->SetClock([this] { return m_now; });
        }
        return window;
    }

    static QString CopyPath(const WProjectView& window, int number)
    {
        // The tag stands in ProjectData only after the window has begun a backup; before that the
        // lookup gives an empty text.
        return ProjectBackup::Path(
            App::Instance()->TemporaryFolder(), window.ProjectData.value(QStringLiteral("FileName")).toString(),
            window.ProjectData.value(QStringLiteral("BackupFileNameExtension")).toString(), number);
    }

    static bool Running(const WProjectView& window) { return ProjectBackupHold::IsBackupRunning(window); }

    // One timer tick of the window, waited for until its backup run has ended; false when it did not end in time.
    bool TickAndWaitForBackup(WProjectView& window, ProjectBackupThread::Result& result)
    {
        // Connected before the tick, so that even a very short run is not missed, and disconnected
        // afterwards because the lambda writes to the caller's result.
        const QMetaObject::Connection finished =
            connect(CProjectBackupHandlers::Of(window)->ThreadCreateProjectBackup, &ProjectBackupThread::Finished, this,
                    [&](const ProjectBackupThread::Result& r) { result = r; });
        Tick(window);
        const bool ended = QTest::qWaitFor([&] { return !Running(window); }, TestWaits::ProjectWorkMs);
        disconnect(finished);
        return ended;
    }

    static void SaveRecord(WProjectView& window, int row, const QString& text)
    {
        Click(window, {row});
        Type(window, text);
        QTest::mouseClick(window.BBUpdateRecord, Qt::LeftButton);
    }

    // Runs one backup through the thread and waits for its result.
    static void RunOnce(ProjectBackupThread& thread, const ProjectBackupThread::Job& job,
                        ProjectBackupThread::Result& result)
    {
        // Cleared first, so that values of an earlier run are not taken for this one's.
        result = ProjectBackupThread::Result();
        bool finished = false;
        // The lambda refers to the local variable finished, so the connection has to be gone
        // before this returns; the same thread is run again by the callers.
        const QMetaObject::Connection connection =
            QObject::connect(&thread, &ProjectBackupThread::Finished, [&](const ProjectBackupThread::Result& r) {
                result = r;
                finished = true;
            });
        QVERIFY(thread.Start(job));
        QTRY_VERIFY_WITH_TIMEOUT(finished, TestWaits::ProjectWorkMs);
        QObject::disconnect(connection);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(QDir().mkpath(App::Instance()->SystemFolder())); }

    void init()
    {
        ResetAppState();
        // The directory of the test before is deleted with its projects when the new one takes its
        // place; cleanup has closed the windows by then.
        m_dir = std::make_unique<QTemporaryDir>();
        m_now = QDateTime(QDate(2026, 3, 4), QTime(9, 0, 0));
    }

    void cleanup()
    {
        CloseAll();
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
    }

    void rotationKeepsFiveGenerationsDatedLikeTheProject()
    {
        const QString path = NewProject(QStringLiteral("Notes.burrow"));
        Database database;
        QVERIFY(database.Connect(path, MyIdentity::DefaultDatabaseKey()));
        // The thread is given the connection, and the job a descriptor of the open project. Both
        // must outlive the runs; the thread is declared last and is therefore destroyed first.
        AdvisoryFileLock descriptor;
        QCOMPARE(descriptor.TryLock(path), AdvisoryFileLock::Result::Locked);
        ProjectBackupThread thread(database);
        const ProjectBackupThread::Job job{path, QStringLiteral("Notes.burrow"), QStringLiteral("77"), Folder(),
                                           descriptor.Descriptor()};

        QList<QByteArray> states;
        // Six runs for five generations: they write state 0 to state 5, and the last rotation
        // pushes state 0 out.
        for (int run = 0; run < 6; ++run) {
            Statement update(database, QStringLiteral("UPDATE Data SET Text = ? WHERE IDTag = ?"));
            QVERIFY(update.BindText(0, QStringLiteral("state %1").arg(run)) && update.BindText(1, IDTag(1)) &&
                    update.Run());
            // Dates of a file system may be coarse; a new second makes every state's date its own.
            std::filesystem::last_write_time(QFileInfo(path).filesystemAbsoluteFilePath(),
                                             std::filesystem::file_time_type::clock::now() + std::chrono::seconds(run));
            // Newest first, so that copy n is compared with states.at(n - 1): after six runs
            // states.at(0) is state 5 and states.at(4) is state 1.
            states.prepend(Bytes(path));
            ProjectBackupThread::Result result;
            RunOnce(thread, job, result);
            QCOMPARE(result.Status, Outcome::Copied);
            QCOMPARE(result.Attempts, 1);
            // The copy carries the date of the project. A later run can tell from it that nothing
            // has changed, so each state needs a date of its own to be copied.
            QCOMPARE(FileTimes::Modified(ProjectBackup::Path(Folder(), job.FileName, job.Tag, 1)),
                     FileTimes::Modified(path));
        }
        // Copy 1 is the newest state, copy 5 the second; the first state has dropped out. Each is the owner's only.
        for (int number = 1; number <= ProjectBackup::Generations; ++number) {
            QCOMPARE(Bytes(ProjectBackup::Path(Folder(), job.FileName, job.Tag, number)), states.at(number - 1));
            QCOMPARE(Mode(ProjectBackup::Path(Folder(), job.FileName, job.Tag, number)), 0600);
        }
        QVERIFY(!QFileInfo::exists(ProjectBackup::Path(Folder(), job.FileName, job.Tag, 6)));

        // Unchanged since copy 1: nothing is copied or moved.
        ProjectBackupThread::Result unchanged;
        RunOnce(thread, job, unchanged);
        QCOMPARE(unchanged.Status, Outcome::Unchanged);
        // Copy 2 is compared because a needless rotation would have moved copy 1 into it.
        QCOMPARE(Bytes(ProjectBackup::Path(Folder(), job.FileName, job.Tag, 2)), states.at(1));

        // A copy that fails half-way (a full disk) rotates nothing: all five copies stay as they were.
        Statement update(database, QStringLiteral("UPDATE Data SET Text = 'after' WHERE IDTag = ?"));
        QVERIFY(update.BindText(0, IDTag(1)) && update.Run());
        // This target fails at the write that passes 4096 bytes and stores nothing of it; the
        // error text of the file is then expected in the result.
        thread.SetTargetFactory(
            [](const QString& target) { return std::make_unique<TriggerFile>(target, 4096, [] { return false; }); });
        ProjectBackupThread::Result failed;
        RunOnce(thread, job, failed);
        QCOMPARE(failed.Status, Outcome::Failed);
        QVERIFY(failed.Error.contains(QStringLiteral("No space")));
        for (int number = 1; number <= ProjectBackup::Generations; ++number) {
            QCOMPARE(Bytes(ProjectBackup::Path(Folder(), job.FileName, job.Tag, number)), states.at(number - 1));
        }
        // The failed run has to take away the file it had begun under the unfinished name.
        QVERIFY(!QFileInfo::exists(ProjectBackup::UnfinishedPath(Folder(), job.FileName, job.Tag)));

        // A project file that has gone leaves the copies alone as well.
        database.Close();
        QVERIFY(QFile::rename(path, path + QStringLiteral(".moved")));
        // The thread still refers to this Database object, so it is connected again under the new
        // name. The job keeps the old path, and that missing path makes the run fail although the
        // descriptor still belongs to the renamed file.
        QVERIFY(database.Connect(path + QStringLiteral(".moved"), MyIdentity::DefaultDatabaseKey()));
        // A plain target again; the failing one could end the run with the same outcome and hide
        // which cause was tested.
        thread.SetTargetFactory([](const QString& target) { return std::make_unique<QFile>(target); });
        ProjectBackupThread::Result gone;
        RunOnce(thread, job, gone);
        QCOMPARE(gone.Status, Outcome::Failed);
        QCOMPARE(Bytes(ProjectBackup::Path(Folder(), job.FileName, job.Tag, 1)), states.at(0));
    }

    void theTenMinuteRule_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("due");
        const QDateTime nine(QDate(2026, 3, 4), QTime(9, 0, 0));
        QTest::newRow("three minutes") << "2026-03-04 09:00:00" << nine.addSecs(180) << false;
        // The limit itself is not due yet: 600 seconds give false, while the 601 seconds from
        // 23:55:00 to 00:05:01 below give true. That later row also needs the date, since the time
        // of day alone runs backwards over midnight.
        QTest::newRow("exactly ten minutes") << "2026-03-04 09:00:00" << nine.addSecs(600) << false;
        QTest::newRow("twelve minutes") << "2026-03-04 09:00:00" << nine.addSecs(720) << true;
        QTest::newRow("over midnight") << "2026-03-04 23:55:00" << QDateTime(QDate(2026, 3, 5), QTime(0, 5, 1)) << true;
        // A last date that cannot be read counts as due, so a garbled value does not stop the
        // backups.
        QTest::newRow("not a date") << "garbled" << nine << true;
    }

    void theTenMinuteRule()
    {
        QFETCH(QString, last);
        QFETCH(QDateTime, now);
        QFETCH(bool, due);
        QCOMPARE(ProjectBackup::IsDue(last, now), due);
    }

    void timedBackupsOfAWindow()
    {
        const QString path = NewProject(QStringLiteral("Notes.burrow"));
        const QPointer<WProjectView> window = OpenWithClock(path);
        QVERIFY(window);
        QVERIFY(!window->ProjectData.contains(QStringLiteral("BackupFileNameExtension")));
        // What a killed run of this project left behind, and what another project's running copy is writing.
        const QString leftover = QDir(Folder()).filePath(QStringLiteral("Notes.burrow.99.backup-unfinished"));
        const QString othersCopy = QDir(Folder()).filePath(QStringLiteral("Other.burrow.98.backup-unfinished"));
        QVERIFY(QDir().mkpath(Folder()));
        QFile others(othersCopy);
        // The temporary QFile creates the leftover and closes it at once, while the other file
        // stays open and marked until the run is over. The run has to remove the first and leave
        // the second.
        QVERIFY(others.open(QIODevice::WriteOnly) && QFile(leftover).open(QIODevice::WriteOnly));
        ProjectBackup::MarkAsBeingWritten(others.handle());

        // The first tick makes copy 1 at once.
        Tick(*window);
        // The date is already set when the tick returns, before the copy is done.
        QCOMPARE(window->LastProjectBackup, QStringLiteral("2026-03-04 09:00:00"));
        QTRY_VERIFY_WITH_TIMEOUT(!Running(*window), TestWaits::ProjectWorkMs);
        QVERIFY(!window->ProjectData.value(QStringLiteral("BackupFileNameExtension")).toString().isEmpty());
        QCOMPARE(Bytes(CopyPath(*window, 1)), Bytes(path));
        QVERIFY(!QFileInfo::exists(leftover));
        QVERIFY(QFileInfo::exists(othersCopy));
        others.close();
        // Kept because the save below changes the project; after the second backup this state must
        // be found in copy 2.
        const QByteArray first = Bytes(path);

        // A save 3 minutes after the copy waits for the ten minutes; 12 minutes after it the next tick copies.
        m_now = m_now.addSecs(180);
        SaveRecord(*window, 0, QStringLiteral("saved at 09:03"));
        QVERIFY(!Modified(*window));
        Tick(*window);
        // 180 + 420 seconds make exactly ten minutes, 09:10, which is not due yet. The 120 seconds
        // after that lead to 09:12 and to the second copy.
        m_now = m_now.addSecs(420);
        Tick(*window);
        QVERIFY(!Running(*window));
        QVERIFY(!QFileInfo::exists(CopyPath(*window, 2)));
        m_now = m_now.addSecs(120);
        Tick(*window);
        QTRY_VERIFY_WITH_TIMEOUT(!Running(*window), TestWaits::ProjectWorkMs);
        QCOMPARE(Bytes(CopyPath(*window, 2)), first);
        QCOMPARE(Bytes(CopyPath(*window, 1)), Bytes(path));
        QCOMPARE(window->LastProjectBackup, QStringLiteral("2026-03-04 09:12:00"));

        // Unchanged: no further copy, however long the window stays open, and the date of the last copy stays.
        m_now = m_now.addSecs(3600);
        // By the clock a backup is due at 10:12, but the project is unchanged since copy 1, so
        // nothing rotates and the date of 09:12 is kept.
        Tick(*window);
        QTRY_VERIFY_WITH_TIMEOUT(!Running(*window), TestWaits::ProjectWorkMs);
        QVERIFY(!QFileInfo::exists(CopyPath(*window, 3)));
        QCOMPARE(window->LastProjectBackup, QStringLiteral("2026-03-04 09:12:00"));
    }

    // Leftovers are found by the project's name as it stands, even when it holds a name pattern's characters; a
    // project whose name only starts like this one's keeps its own.
    void leftoversAreMatchedByTheWholeName()
    {
        QTemporaryDir folder;
        // Read as a name pattern, [1] would match the plain 1 of the first name. The second name
        // belongs to a project called notes[1].bwk.x, and the third is a finished copy, so all
        // three have to stay.
        const QStringList kept{QStringLiteral("notes1.bwk.7.backup-unfinished"),
                               QStringLiteral("notes[1].bwk.x.8.backup-unfinished"),
                               QStringLiteral("notes[1].bwk.9.backup1")};
        for (const QString& name : kept + QStringList{QStringLiteral("notes[1].bwk.6.backup-unfinished")}) {
            QVERIFY(QFile(QDir(folder.path()).filePath(name)).open(QIODevice::WriteOnly));
        }
        // The result is the number of files removed, here only the one with tag 6.
        QCOMPARE(ProjectBackup::RemoveLeftovers(folder.path(), QStringLiteral("notes[1].bwk")), 1);
        QStringList expected = kept;
        expected.sort();
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name), expected);
    }

    // A project whose name is near the file system's limit, where a copy's name would pass it: cut inside a four-byte
    // character, its copies are made and rotated within the limit, its own leftover goes, that of a project whose
    // name starts alike stays, and a key change finds its copies. Ordinary names stay as they always were.
    void aLongNamedProjectIsBackedUp()
    {
        QCOMPARE(ProjectBackup::Name(QStringLiteral("Notes.burrow"), QStringLiteral("77"), 1),
                 QStringLiteral("Notes.burrow.77.backup1"));
        QCOMPARE(
            QFileInfo(ProjectBackup::UnfinishedPath(Folder(), QStringLiteral("Notes.burrow"), QStringLiteral("77")))
                .fileName(),
            QStringLiteral("Notes.burrow.77.backup-unfinished"));

        // Each repetition takes six bytes of UTF-8, four and two: 36 * 6 = 216, and the 17 letters
        // and the 7 bytes of .burrow make 240. With a dot and a 19-digit tag, 20 bytes, and the 8
        // of .backup1 the full name would take 268, past the 255 checked below.
        const QString stem = QStringLiteral("\U0001F600\u00e9").repeated(36);
        const QString name = stem + QString(17, u'x') + QStringLiteral(".burrow");
        // Differs from name only after the first 216 bytes, so two long names with a common
        // beginning must still be told apart once they are cut.
        const QString alike = stem + QString(17, u'y') + QStringLiteral(".burrow");
        QCOMPARE(name.toUtf8().size(), 240);
        const QString path = NewProject(name);
        QVERIFY(!path.isEmpty());
        QVERIFY(QDir().mkpath(Folder()));
        const QString leftover = ProjectBackup::UnfinishedPath(Folder(), name, QStringLiteral("99"));
        const QString othersLeftover = ProjectBackup::UnfinishedPath(Folder(), alike, QStringLiteral("98"));
        QVERIFY(QFile(leftover).open(QIODevice::WriteOnly) && QFile(othersLeftover).open(QIODevice::WriteOnly));

        Database database;
        QVERIFY(database.Connect(path, MyIdentity::DefaultDatabaseKey()));
        AdvisoryFileLock descriptor;
        QCOMPARE(descriptor.TryLock(path), AdvisoryFileLock::Result::Locked);
        ProjectBackupThread thread(database);
        // The longest tag a tick count makes.
        const QString tag = QString::number(std::numeric_limits<qint64>::max());
        const ProjectBackupThread::Job job{path, name, tag, Folder(), descriptor.Descriptor()};
        // Between the two runs only the date changes, which is enough for another copy; both
        // copies therefore hold the same bytes.
        for (int run = 0; run < 2; ++run) {
            std::filesystem::last_write_time(QFileInfo(path).filesystemAbsoluteFilePath(),
                                             std::filesystem::file_time_type::clock::now() + std::chrono::seconds(run));
            ProjectBackupThread::Result result;
            RunOnce(thread, job, result);
            QVERIFY2(result.Status == Outcome::Copied, qPrintable(result.Error));
        }
        QCOMPARE(Bytes(ProjectBackup::Path(Folder(), name, tag, 1)), Bytes(path));
        QCOMPARE(Bytes(ProjectBackup::Path(Folder(), name, tag, 2)), Bytes(path));
        QVERIFY(!QFileInfo::exists(leftover));
        QVERIFY(QFileInfo::exists(othersLeftover));
        for (const QString& file : QDir(Folder()).entryList(QDir::Files)) {
            QVERIFY2(file.toUtf8().size() <= 255, qPrintable(file));
        }
        // The salt is that of the project in both calls, so the name alone decides: no copy for
        // the similar name, then both copies for the right one.
        QCOMPARE(ProjectBackup::RemoveCopiesWithSalt(Folder(), alike, ProjectBackup::Salt(descriptor.Descriptor())), 0);
        QCOMPARE(ProjectBackup::RemoveCopiesWithSalt(Folder(), name, ProjectBackup::Salt(descriptor.Descriptor())), 2);
        // The backup runs leave this file alone because it belongs to another name, so the test
        // removes it itself.
        QVERIFY(QFile::remove(othersLeftover));
    }

    // A project that another tool left in WAL mode: the window's copy holds the records that stood only in the -wal
    // file and the one saved in the window.
    void aWalProjectIsCopiedWithEveryRecord()
    {
        const QString folder = m_dir->filePath(QStringLiteral("wal"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(QStringLiteral("Wal.burrow"));
        // The last argument lists the records that stand only in the -wal file.
        QVERIFY(WalProject::MakeWalProject(path, {{QStringLiteral("First")}, {QStringLiteral("Second")}},
                                           {QStringLiteral("only in the log")}));
        const QPointer<WProjectView> window = OpenWithClock(path);
        QVERIFY(window);
        SaveRecord(*window, 0, QStringLiteral("saved in the window"));
        // The save may start a backup and so may the tick; each is waited for, so that no run is
        // still going when the copy is opened.
        QTRY_VERIFY_WITH_TIMEOUT(!Running(*window), TestWaits::ProjectWorkMs);
        Tick(*window);
        QTRY_VERIFY_WITH_TIMEOUT(!Running(*window), TestWaits::ProjectWorkMs);

        Database copy;
        QVERIFY(copy.Connect(CopyPath(*window, 1), MyIdentity::DefaultDatabaseKey(), Database::Mode::ReadOnly));
        // Reads from the copy alone: a record that had stayed behind in the project's log would
        // give "<no row>".
        const auto storedText = [&copy](const QString& IDTag) {
            Statement select(copy, QStringLiteral("SELECT Text FROM Data WHERE IDTag = ?"));
            select.BindText(0, IDTag);
            return select.Step() == Statement::StepResult::Row ? select.ColumnText(0) : QStringLiteral("<no row>");
        };
        QCOMPARE(storedText(WalProject::WalIDTag(0)), QStringLiteral("only in the log"));
        QVERIFY(storedText(IDTag(0)).contains(QStringLiteral("saved in the window")));
    }

    void theSettingsChooseTheStarters_data()
    {
        QTest::addColumn<bool>("timed");
        QTest::addColumn<bool>("afterSave");
        QTest::newRow("both off") << false << false;
        QTest::newRow("after saves only") << false << true;
    }

    void theSettingsChooseTheStarters()
    {
        QFETCH(bool, timed);
        QFETCH(bool, afterSave);
        // Both are set before the window opens. AutoProjectBackup1 governs the timer and
        // AutoProjectBackup2 the backup after a save.
        App::Instance()->ConfigDetails.insert(QStringLiteral("AutoProjectBackup1"), timed);
        App::Instance()->ConfigDetails.insert(QStringLiteral("AutoProjectBackup2"), afterSave);
        const QString path = NewProject(QStringLiteral("Notes.burrow"));
        const QPointer<WProjectView> window = OpenWithClock(path);
        QVERIFY(window);
        // timed is false in both data rows, so the tick must leave no trace: no run, no date and
        // no tag.
        Tick(*window);
        QVERIFY(!Running(*window));
        QVERIFY(window->LastProjectBackup.isEmpty());
        QVERIFY(!window->ProjectData.contains(QStringLiteral("BackupFileNameExtension")));

        SaveRecord(*window, 1, QStringLiteral("saved"));
        QTRY_VERIFY_WITH_TIMEOUT(!Running(*window), TestWaits::ProjectWorkMs);
        QCOMPARE(QFileInfo::exists(CopyPath(*window, 1)), afterSave);
        if (afterSave) {
            QCOMPARE(Bytes(CopyPath(*window, 1)), Bytes(path));
        }
    }

    void aSaveDuringTheCopyNeverTearsIt()
    {
        // Larger than two chunks of the copy, so that the save lands between them.
        const QString path = NewProject(QStringLiteral("Large.burrow"), QString(3 * FileCopy::ChunkSize, u'x'));
        const QPointer<WProjectView> window = OpenWithClock(path);
        QVERIFY(window);
        // Counts the targets, of which each attempt asks for a new one. Only the first triggers
        // the save; the second is a plain file, so that attempt can finish undisturbed.
        int targets = 0;
        CProjectBackupHandlers::Of(*window)->ThreadCreateProjectBackup->SetTargetFactory([&](const QString& target) {
            if (++targets > 1) {
                return std::make_unique<QFile>(target);
            }
            // Both returns of the lambda must have the same type, hence the explicit conversion to
            // a pointer to QFile.
            return std::unique_ptr<QFile>(std::make_unique<TriggerFile>(target, FileCopy::ChunkSize, [&] {
                // The target is written on the worker thread, but widgets may be used only on the
                // event loop's thread. The worker waits until the save is done and then goes on
                // with the copy it has overtaken.
                RunOnEventLoop([&] { SaveRecord(*window, 1, QStringLiteral("saved while copying")); });
                return true;
            }));
        });
        ProjectBackupThread::Result result;
        QVERIFY(TickAndWaitForBackup(*window, result));
        QCOMPARE(result.Status, Outcome::Copied);
        QCOMPARE(Stored(path, IDTag(1)).Text, QStringLiteral("saved while copying"));

        // The copy is the file as it stands after the save (the overlapped copy was made again), and opens with the
        // project's key.
        const QString copy = CopyPath(*window, 1);
        QCOMPARE(Bytes(copy), Bytes(path));
        QCOMPARE(result.Attempts, 2);
        QCOMPARE(Stored(copy, IDTag(1)).Text, QStringLiteral("saved while copying"));
        Database database;
        QVERIFY(database.Connect(copy, MyIdentity::DefaultDatabaseKey()));
        // SQLite answers this check with the single row "ok" when it finds no damage.
        Statement check(database, QStringLiteral("PRAGMA integrity_check"));
        QVERIFY(check.Step() == Statement::StepResult::Row);
        QCOMPARE(check.ColumnText(0), QStringLiteral("ok"));
    }

    void aHoldCancelsTheRunningCopyAndKeepsNewOnesOut()
    {
        const QString path = NewProject(QStringLiteral("Held.burrow"), QString(3 * FileCopy::ChunkSize, u'y'));
        App::Instance()->ConfigDetails.insert(QStringLiteral("AutoProjectBackup2"), true);
        const QPointer<WProjectView> window = OpenWithClock(path);
        QVERIFY(window);
        // reached tells the test that the copy is under way, and proceed lets the worker go on;
        // between the two the copy stands still after its first chunk.
        QSemaphore reached;
        QSemaphore proceed;
        CProjectBackupHandlers::Of(*window)->ThreadCreateProjectBackup->SetTargetFactory([&](const QString& target) {
            return std::make_unique<TriggerFile>(target, FileCopy::ChunkSize, [&] {
                reached.release();
                proceed.acquire();
                return true;
            });
        });
        Tick(*window);
        QVERIFY(Running(*window));
        reached.acquire();
        // Released before the hold is made: no run is left once the hold exists, so it has to wait
        // for the worker, which could not end while blocked in acquire.
        proceed.release();
        {
            ProjectBackupHold hold(*window);
            QVERIFY(!Running(*window));
            QVERIFY(!QFileInfo::exists(CopyPath(*window, 1)));
            // An hour later the tick is due, and AutoProjectBackup2 would let the save start a
            // backup, so it is the hold that keeps both out.
            m_now = m_now.addSecs(3600);
            Tick(*window);
            SaveRecord(*window, 1, QStringLiteral("held"));
            QVERIFY(!Running(*window));
        }
        QDir temporary(Folder());
        QCOMPARE(temporary.entryList({QStringLiteral("Held.burrow.*")}, QDir::Files), QStringList());
        // Released: the next tick backs up again.
        CProjectBackupHandlers::Of(*window)->ThreadCreateProjectBackup->SetTargetFactory(
            [](const QString& target) { return std::make_unique<QFile>(target); });
        // The clock stands an hour after the first tick, so this one is due. The target is a plain
        // file again because the earlier one would wait on its semaphore.
        Tick(*window);
        QTRY_VERIFY_WITH_TIMEOUT(!Running(*window), TestWaits::ProjectWorkMs);
        QCOMPARE(Bytes(CopyPath(*window, 1)), Bytes(path));
    }

    void theCopyKeepsTheConnectionsLocks()
    {
        // POSIX record locks belong to the process, which loses them all when it closes any
        // descriptor of the file. SQLite uses them on Unix, so a copy that opened and closed the
        // project by itself would give up the window's lock.
        const QString path = NewProject(QStringLiteral("Locks.burrow"), QString(3 * FileCopy::ChunkSize, u'l'));
        const QPointer<WProjectView> window = OpenWithClock(path);
        QVERIFY(window);
        // The window is inside a write transaction for the whole run, so no copy can be taken as complete.
        QVERIFY(window->ProjectDatabase.Execute(QStringLiteral("BEGIN IMMEDIATE")));
        Statement pending(window->ProjectDatabase, QStringLiteral("UPDATE Data SET Text = 'pending' WHERE IDTag = ?"));
        QVERIFY(pending.BindText(0, IDTag(0)) && pending.Run());
        // Shows that the lock is held before the run; without this the later checks would prove
        // nothing about the copy.
        QVERIFY(!OtherProcessCanWrite(path));
        bool checkedDuring = false;
        bool writableDuring = true;
        CProjectBackupHandlers::Of(*window)->ThreadCreateProjectBackup->SetTargetFactory([&](const QString& target) {
            return std::make_unique<TriggerFile>(target, FileCopy::ChunkSize, [&] {
                // Each attempt gets a new target that triggers again, but one probe by a child
                // process is enough.
                if (!checkedDuring) {
                    checkedDuring = true;
                    writableDuring = OtherProcessCanWrite(path);
                }
                return true;
            });
        });
        ProjectBackupThread::Result result;
        QVERIFY(TickAndWaitForBackup(*window, result));
        QCOMPARE(result.Status, Outcome::KeptChanging);
        QVERIFY(checkedDuring);
        QVERIFY(!writableDuring);
        // After the run, too, the transaction's lock is the window's alone.
        QVERIFY(!OtherProcessCanWrite(path));
        // The probe must also be able to say yes: with the transaction gone, the same child gets
        // the lock.
        QVERIFY(window->ProjectDatabase.Execute(QStringLiteral("ROLLBACK")));
        QVERIFY(OtherProcessCanWrite(path));
    }

    // Run by theCopyKeepsTheConnectionsLocks in a process of its own.
    void childTriesToWrite()
    {
        // Test slots are called in the ordinary run as well, where no parent has passed a path;
        // there this one is skipped.
        if (!ChildRun::IsChild()) {
            QSKIP("run as a child process only");
        }
        // With no waiting time a held lock is reported at once, well within the time the parent
        // allows.
        Database::SetBusyTimeout(0);
        Database database;
        QVERIFY(database.Connect(ChildRun::Argument(QStringLiteral("path")), MyIdentity::DefaultDatabaseKey()));
        // BEGIN IMMEDIATE takes the write lock without changing a record, and the rollback gives
        // it back. OtherProcessCanWrite looks for the first word of the output.
        if (database.Execute(QStringLiteral("BEGIN IMMEDIATE"))) {
            database.Rollback();
            std::printf("wrote: the write lock was free\n");
        } else {
            std::printf("busy: %d %s\n", database.ErrorCode(), qPrintable(database.ErrorMessage()));
        }
        std::fflush(stdout);
    }

    void theFirstBackupWaitsForThePassword()
    {
        const QString path = QDir(m_dir->path()).filePath(QStringLiteral("Locked with password.burrow"));
        QVERIFY(QFile::copy(QStringLiteral(BWK_TEST_DATA_DIR "/projectwindow/Locked with password.burrow"), path));
        // QFile::copy takes over the permissions, so a read-only original would give a project
        // that cannot be written.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        bool tickedDuringPrompt = false;
        // Runs while OpenWithClock still waits for the password, so the window has not been
        // returned yet and is looked up among the top-level widgets. The flag stays false when no
        // window is found, so it also proves that the tick was sent.
        ModalSeam::QueueDialogHandler([&](QDialog& prompt) {
            // The prompt stays open past the window's first tick.
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* waiting = qobject_cast<WProjectView*>(widget)) {
                    Tick(*waiting);
                    tickedDuringPrompt = waiting->LastProjectBackup.isEmpty() && !Running(*waiting);
                }
            }
            prompt.findChild<QLineEdit*>(QStringLiteral("TFPassword"))->setText(QStringLiteral("Correct Horse 7"));
            prompt.findChild<QAbstractButton*>(QStringLiteral("BBAction1"))->click();
            return prompt.result();
        });
        const QPointer<WProjectView> window = OpenWithClock(path);
        QVERIFY(window);
        QVERIFY(tickedDuringPrompt);
        // The first tick once connected makes copy 1.
        Tick(*window);
        // The tick during the prompt has left no date behind, so this one counts as the first and
        // takes its date from the test's clock.
        QCOMPARE(window->LastProjectBackup, QStringLiteral("2026-03-04 09:00:00"));
        QTRY_VERIFY_WITH_TIMEOUT(!Running(*window), TestWaits::ProjectWorkMs);
        QCOMPARE(Bytes(CopyPath(*window, 1)), Bytes(path));
    }

    // A run killed at several moments leaves the project as it was and no copy that is not whole; what it left
    // unfinished goes with the next run of that project.
    void aKilledRunLeavesNoTornCopy_data()
    {
        // The time between the child's message and the kill; different delays let the kill fall at
        // different stages of its runs.
        QTest::addColumn<int>("killAfterMs");
        QTest::newRow("at once") << 0;
        QTest::newRow("after 20 ms") << 20;
        QTest::newRow("after 150 ms") << 150;
    }

    void aKilledRunLeavesNoTornCopy()
    {
        QFETCH(int, killAfterMs);
        QDir temporary(Folder());
        // Copies from the data row before have the same file name and would be taken for those of
        // this child.
        for (const QString& name : temporary.entryList({QStringLiteral("Killed.burrow.*")}, QDir::Files)) {
            QVERIFY(temporary.remove(name));
        }
        const QString path = NewProject(QStringLiteral("Killed.burrow"), QString(12 * FileCopy::ChunkSize, u'k'));
        const QByteArray before = Bytes(path);
        const std::unique_ptr<QProcess> child =
            ChildRun::Start(QStringLiteral("childBacksUpForever"),
                            {{QStringLiteral("path"), path}, {QStringLiteral("folder"), Folder()}});
        QByteArray output;
        // readAll gives only what has arrived since the last call, so the pieces are joined. The
        // wait also ends when the child has stopped by itself, and the next check tells the two
        // cases apart.
        QTRY_VERIFY2_WITH_TIMEOUT((output += child->readAll()).contains("copying") ||
                                      child->state() == QProcess::NotRunning,
                                  output.constData(), TestWaits::ProjectWorkMs);
        QCOMPARE(child->state(), QProcess::Running);
        QTest::qWait(killAfterMs);
        // A killed process cannot clean up, so an unfinished file may stay behind; its file locks
        // are released by the system.
        child->kill();
        QVERIFY(child->waitForFinished(TestWaits::EventLoopMs));
        // The child changes the date of the project but not its contents.
        QCOMPARE(Bytes(path), before);

        Database database;
        QVERIFY(database.Connect(path, MyIdentity::DefaultDatabaseKey()));
        AdvisoryFileLock descriptor;
        QCOMPARE(descriptor.TryLock(path), AdvisoryFileLock::Result::Locked);
        ProjectBackupThread thread(database);
        ProjectBackupThread::Result result;
        // The tag differs from the child's, so removing its unfinished file must not depend on an
        // equal tag.
        RunOnce(thread,
                {path, QStringLiteral("Killed.burrow"), QStringLiteral("next"), Folder(), descriptor.Descriptor()},
                result);
        QCOMPARE(result.Status, Outcome::Copied);
        const QStringList left = QDir(Folder()).entryList({QStringLiteral("Killed.burrow.*")}, QDir::Files);
        for (const QString& name : left) {
            // What is left may carry the child's tag or the new one; each has to be a finished
            // copy with the same bytes, as the contents did not change between the runs.
            QVERIFY2(name.contains(QStringLiteral(".backup")) && !name.endsWith(QStringLiteral("-unfinished")),
                     qPrintable(name));
            QCOMPARE(Bytes(QDir(Folder()).filePath(name)), before);
        }
    }

    // Run by aKilledRunLeavesNoTornCopy in a process of its own, until it is killed.
    void childBacksUpForever()
    {
        if (!ChildRun::IsChild()) {
            QSKIP("run as a child process only");
        }
        const QString path = ChildRun::Argument(QStringLiteral("path"));
        Database database;
        QVERIFY(database.Connect(path, MyIdentity::DefaultDatabaseKey()));
        AdvisoryFileLock descriptor;
        QCOMPARE(descriptor.TryLock(path), AdvisoryFileLock::Result::Locked);
        ProjectBackupThread thread(database);
        const ProjectBackupThread::Job job{path, QStringLiteral("Killed.burrow"), QStringLiteral("child"),
                                           ChildRun::Argument(QStringLiteral("folder")), descriptor.Descriptor()};
        // Written before the first run and flushed, because output to a pipe is buffered and the
        // parent counts its delay from this line.
        std::printf("copying\n");
        std::fflush(stdout);
        // The loop has no end of its own; only a run that does not copy leaves it, through the
        // failed comparison.
        for (int run = 1;; ++run) {
            // A new date each time, so that every run copies.
            std::filesystem::last_write_time(QFileInfo(path).filesystemAbsoluteFilePath(),
                                             std::filesystem::file_time_type::clock::now() + std::chrono::hours(run));
            ProjectBackupThread::Result result;
            RunOnce(thread, job, result);
            QCOMPARE(result.Status, Outcome::Copied);
        }
    }

    void windowsNeverShareTags()
    {
        // Two projects of one name in two folders, and one project closed and opened again.
        const QString first = NewProject(QStringLiteral("Notes.burrow"));
        // The other body makes the two files differ, so a copy taken from the wrong project shows
        // in the comparison of the bytes.
        const QString second = NewProject(QStringLiteral("Notes.burrow"), QStringLiteral("other"));
        QStringList tags;
        // The windows of first and second are open together. CloseAll after the second lets a new
        // window open first again, and that window must not take over the tag of the earlier one.
        for (const QString& path : {first, second, first}) {
            const QPointer<WProjectView> window = OpenWithClock(path);
            QVERIFY(window);
            Tick(*window);
            QTRY_VERIFY_WITH_TIMEOUT(!Running(*window), TestWaits::ProjectWorkMs);
            QCOMPARE(Bytes(CopyPath(*window, 1)), Bytes(path));
            tags.append(window->ProjectData.value(QStringLiteral("BackupFileNameExtension")).toString());
            if (path == second) {
                CloseAll();
            }
        }
        // A set drops duplicates, so three elements mean three different tags.
        QCOMPARE(QSet<QString>(tags.begin(), tags.end()).size(), 3);
    }
};

BWK_TEST_MAIN(TestProjectBackup)
#include "tst_ProjectBackup.moc"
