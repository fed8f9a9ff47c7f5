/*
 * Drives the restore sheet of a project window by clicks and checks the files it writes, the
 * windows it opens and what it tells the user. Before a test, init opens a window on a new
 * "Notes.burrow"; MakeBackups then writes three numbered backups and stores their tag in the
 * window's ProjectData, which ties the two together. ShowSheet runs a test's steps while the sheet
 * is shown. Answers to further dialogs must be queued before the click that raises them, in the
 * order they appear, and cleanup checks that none is left over or lacking.
 */
#include "ChildRun.h"
#include "FileFixtures.h"
#include "OtherProgram.h"
#include "ProjectFixture.h"
#include "ProjectWindowFixture.h"
#include "ScopedTimeZone.h"
#include "SmallDisk.h"
#include "TestMain.h"
#include "WindowLookup.h"
#include "backup/ProjectBackup.h"
#include "core/MyBevelButton.h"
#include "core/MyStaticBasisTools.h"
#include "projectdialogs/WRestoreFromBackups.h"
#include "projectwindow/WProjectView.h"
#include "store/GeneralTasksProjectFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <sys/stat.h>

using namespace ProjectFixture;
using namespace ProjectWindowFixture;

namespace {

// An unreadable file gives a marker instead of an empty array, so it can't pass for an empty file.
// Two unreadable files compare equal, though.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The click is delivered before the call returns, so any dialog it raises has to find its answer
// already queued.
void Click(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton);
}

} // namespace

class TestWRestoreFromBackups : public QObject
{
    Q_OBJECT

private:
    // Replaced by init, which deletes the folder of the test before.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_project;
    // Where backup 2 is expected to land when the "chosen" folder is picked. It has native
    // separators because it is also compared with displayed and stored text.
    QString m_target;
    // Doesn't own the window; it turns null once the window is destroyed.
    QPointer<WProjectView> m_window;
    const QString m_tag = QStringLiteral("4242");

    // The file name given here must be that of m_project, and the tag that of the window's
    // ProjectData, or the sheet finds no backup.
    QString Backup(int number) const
    {
        return ProjectBackup::Path(App::Instance()->TemporaryFolder(), QStringLiteral("Notes.burrow"), m_tag, number);
    }

    // Three backups of the window, each a project of its own with one record titled after its number.
    void MakeBackups()
    {
        QVERIFY(QDir().mkpath(App::Instance()->TemporaryFolder()));
        for (int number = 1; number <= 3; ++number) {
            // These files lie in the application's folder, not in m_dir, so one from an earlier
            // test may remain. The result is ignored because having nothing to remove is fine.
            QFile::remove(Backup(number));
            QVERIFY(MakeProject(Backup(number), {{QStringLiteral("Backup %1").arg(number)}}));
        }
        m_window->ProjectData.insert(QStringLiteral("BackupFileNameExtension"), m_tag);
    }

    // Shows the restore sheet of the window; the test's steps act on the shown sheet.
    bool ShowSheet(const std::function<void(WRestoreFromBackups&)>& steps)
    {
        // Queued before ShowMe because the handler runs during that call. The lambda holds its own
        // copy of the steps.
        ModalSeam::QueueDialogHandler([steps](QDialog& dialog) {
            dialog.show();
            // An unchecked downcast: it relies on the sheet being the dialog that takes this
            // handler.
            steps(static_cast<WRestoreFromBackups&>(dialog));
            return dialog.result();
        });
        // True also when the sheet was closed without restoring, so tests read sheet.result() to
        // learn whether a backup was restored.
        return WRestoreFromBackups::Instance()->ShowMe(*m_window);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(QDir().mkpath(App::Instance()->SystemFolder())); }

    void init()
    {
        ResetAppState();
        m_dir = std::make_unique<QTemporaryDir>();
        m_project = m_dir->filePath(QStringLiteral("Notes.burrow"));
        QVERIFY(MakeProject(m_project, {{QStringLiteral("Current")}}));
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("chosen"))));
        m_target = QDir::toNativeSeparators(m_dir->filePath(QStringLiteral("chosen/Backup2.Notes.burrow")));
        m_window = Open(m_project);
        QVERIFY(m_window);
        // Keeps the window from making timed backups beside the numbered ones a test has placed.
        m_window->TimerCreateProjectBackup->stop();
    }

    // Windows are closed first, so that a dialog raised by closing is counted too. A pending
    // answer means an expected dialog didn't come; an unanswered one means a dialog came
    // unexpectedly.
    void cleanup()
    {
        CloseAll();
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
        QCOMPARE(ModalSeam::PendingCount(), 0);
    }

    void threeBackupsGiveThreeDatedButtons()
    {
        MakeBackups();
        const QString lastFolder = MyStaticBasisTools::LastFolderGet();
        QStringList captions;
        QList<bool> enabled;
        bool checked = false;
        QString title;
        // Values are copied out and compared after the sheet has closed. A check that fails inside
        // the lambda leaves only the lambda, here before the click on BBClose.
        QVERIFY(ShowSheet([&](WRestoreFromBackups& sheet) {
            for (MyBevelButton* button : {sheet.BBRestoreBackup1, sheet.BBRestoreBackup2, sheet.BBRestoreBackup3,
                                          sheet.BBRestoreBackup4, sheet.BBRestoreBackup5}) {
                captions.append(button->text());
                enabled.append(button->isEnabled());
            }
            checked = sheet.CBOpenBackup->isChecked();
            title = sheet.windowTitle();
            Click(sheet.BBClose);
        }));
        QCOMPARE(title, QStringLiteral("KEVO Burrowkeep | Restore Data From Backup"));
        QVERIFY(checked);
        QCOMPARE(enabled, (QList<bool>{true, true, true, false, false}));
        // The caption shows the backup file's own modification time, with the date in the short
        // and the time in the long system format.
        const QDateTime second = QFileInfo(Backup(2)).lastModified();
        const QLocale locale = QLocale::system();
        QCOMPARE(captions.at(1), QStringLiteral("2. Backup (as of ") +
                                     locale.toString(second.date(), QLocale::ShortFormat) + QStringLiteral(", ") +
                                     locale.toString(second.time(), QLocale::LongFormat) + QStringLiteral(")"));
        QVERIFY(captions.at(0).startsWith(QStringLiteral("1. Backup (as of ")));
        QCOMPARE(captions.at(3), QStringLiteral("No backup found"));
        QCOMPARE(captions.at(4), QStringLiteral("No backup found"));
        // Closing copies nothing and leaves the last folder.
        QCOMPARE(MyStaticBasisTools::LastFolderGet(), lastFolder);
        // count() includes "." and "..", so 2 means an empty folder.
        QCOMPARE(QDir(m_dir->filePath(QStringLiteral("chosen"))).count(), 2u);
    }

    void aBackupDatedAtTheEpochShowsItsDate()
    {
        // The file information takes a file dated exactly at the epoch for one without a date. In this zone the
        // epoch fell at 13:20 on the last day of 1969.
        const ScopedTimeZone zone("Pacific/Kiritimati");
        QVERIFY2(zone.Problem().isEmpty(), qPrintable(zone.Problem()));
        MakeBackups();
        // Must follow MakeBackups, since writing the file would give it a new time.
        QVERIFY(SetModifiedNanoseconds(Backup(2), 0));
        QString caption;
        QVERIFY(ShowSheet([&](WRestoreFromBackups& sheet) {
            caption = sheet.BBRestoreBackup2->text();
            Click(sheet.BBClose);
        }));
        // The expected text is built from fixed values, as lastModified() can't supply them here.
        // The zone was 10 hours 40 minutes behind UTC then: 24:00 less 10:40 is 13:20 on the day
        // before.
        const QLocale locale = QLocale::system();
        QCOMPARE(caption, QStringLiteral("2. Backup (as of ") +
                              locale.toString(QDate(1969, 12, 31), QLocale::ShortFormat) + QStringLiteral(", ") +
                              locale.toString(QTime(13, 20), QLocale::LongFormat) + QStringLiteral(")"));
    }

    void aWindowWithoutBackupsOffersNone()
    {
        // Another window's backups of the same file are not this window's.
        MakeBackups();
        // The three files stay on disk; only the window's link to them goes.
        m_window->ProjectData.remove(QStringLiteral("BackupFileNameExtension"));
        QList<bool> enabled;
        QVERIFY(ShowSheet([&](WRestoreFromBackups& sheet) {
            for (MyBevelButton* button : {sheet.BBRestoreBackup1, sheet.BBRestoreBackup2, sheet.BBRestoreBackup3,
                                          sheet.BBRestoreBackup4, sheet.BBRestoreBackup5}) {
                // True marks a button that is wrong in either way, enabled or with another
                // caption, so five times false is the pass.
                enabled.append(button->isEnabled() || button->text() != QStringLiteral("No backup found"));
            }
            Click(sheet.BBClose);
        }));
        QCOMPARE(enabled, QList<bool>(5, false));
    }

    void theRestoredCopyOpensInAWindowOfItsOwn()
    {
        MakeBackups();
        bool closed = false;
        QVERIFY(ShowSheet([&](WRestoreFromBackups& sheet) {
            // A cancelled folder dialogue keeps the sheet as it was.
            ModalSeam::QueueFileName(QString());
            Click(sheet.BBRestoreBackup2);
            QVERIFY(sheet.result() != QDialog::Accepted);
            QVERIFY(sheet.BBRestoreBackup2->isEnabled());
            ModalSeam::QueueFileName(m_dir->filePath(QStringLiteral("chosen")));
            Click(sheet.BBRestoreBackup2);
            // The box for opening the copy is still ticked, so success shows as a new window and
            // no notice is queued. The replacing test clears the box and has to queue one.
            closed = sheet.result() == QDialog::Accepted;
        }));
        QVERIFY(closed);
        QCOMPARE(Bytes(m_target), Bytes(Backup(2)));
        // The copy carries the backup's time, not the time of restoring.
        QCOMPARE(QFileInfo(m_target).lastModified(), QFileInfo(Backup(2)).lastModified());
        struct stat status = {};
        QVERIFY(::stat(QFile::encodeName(m_target).constData(), &status) == 0);
        // The mask drops the file type bits: 0100600 becomes 0600, read and write for the owner
        // alone.
        QCOMPARE(int(status.st_mode & 0777), 0600);
        QVERIFY(QFileInfo::exists(Backup(2)));
        QVERIFY(GeneralTasks::IsProjectFileOpen(m_target));
        // Entries are separated by tabs; the restored file must be the first.
        QCOMPARE(App::Instance()->ConfigText(QStringLiteral("RecentProjectFiles")).section(u'\t', 0, 0), m_target);
        QCOMPARE(ProjectWindows().size(), 2);
        QCOMPARE(MyStaticBasisTools::LastFolderGet(), QFileInfo(m_target).absolutePath());
        // The restored window stands off the original, so that both can be seen.
        for (WProjectView* restored : ProjectWindows()) {
            if (restored != m_window) {
                QVERIFY(restored->pos() != m_window->pos());
                QVERIFY(restored->pos().x() > m_window->pos().x());
                QVERIFY(restored->pos().y() > m_window->pos().y());
            }
        }
    }

    void aRestoredCopyThatDoesNotOpenIsNotRecent()
    {
        MakeBackups();
        // The backup has been damaged since it was made: its copy is written, but no window opens on it.
        QFile damaged(Backup(2));
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(4096, 'x'));
        damaged.close();
        const QString recentBefore = App::Instance()->ConfigText(QStringLiteral("RecentProjectFiles"));
        std::shared_ptr<Shown> note;
        QVERIFY(ShowSheet([&](WRestoreFromBackups& sheet) {
            ModalSeam::QueueFileName(m_dir->filePath(QStringLiteral("chosen")));
            // The returned record is shared and filled when the dialog appears, so it can be read
            // after the dialog has gone.
            note = QueueClick(QStringLiteral("BBAction"));
            Click(sheet.BBRestoreBackup2);
        }));
        QVERIFY(note && !note->Headline.isEmpty());
        QCOMPARE(ProjectWindows().size(), 1);
        QCOMPARE(App::Instance()->ConfigText(QStringLiteral("RecentProjectFiles")), recentBefore);
        QVERIFY(!GeneralTasks::IsProjectFileOpen(m_target));
    }

    void anExistingFileIsReplacedOnlyWhenTheUserAgrees()
    {
        MakeBackups();
        QFile existing(m_target);
        QVERIFY(existing.open(QIODevice::WriteOnly) && existing.write("older file") == 10);
        existing.close();
        std::shared_ptr<Shown> question;
        std::shared_ptr<Shown> notice;
        bool closed = false;
        QVERIFY(ShowSheet([&](WRestoreFromBackups& sheet) {
            // The box starts ticked, so one press of Space clears it.
            QTest::keyClick(sheet.CBOpenBackup, Qt::Key_Space);
            QVERIFY(!sheet.CBOpenBackup->isChecked());
            ModalSeam::QueueFileName(m_dir->filePath(QStringLiteral("chosen")));
            // BBAction2 declines the replacement and BBAction1 agrees to it. After declining, the
            // old file and the sheet must both remain.
            question = QueueClick(QStringLiteral("BBAction2"));
            Click(sheet.BBRestoreBackup2);
            QCOMPARE(Bytes(m_target), QByteArray("older file"));
            QVERIFY(sheet.result() != QDialog::Accepted);

            ModalSeam::QueueFileName(m_dir->filePath(QStringLiteral("chosen")));
            // Two dialogs follow this time, so two answers are queued: first the question, then
            // the notice of success.
            QueueClick(QStringLiteral("BBAction1"));
            notice = QueueClick(QStringLiteral("BBAction"));
            Click(sheet.BBRestoreBackup2);
            closed = sheet.result() == QDialog::Accepted;
        }));
        QCOMPARE(question->Headline, QStringLiteral("Replace the existing file ?"));
        QVERIFY(question->Message.contains(QStringLiteral("Backup2.Notes.burrow")));
        QCOMPARE(notice->Headline, QStringLiteral("Backup successfully restored !"));
        // The note names the file it wrote.
        QVERIFY2(notice->Message.contains(m_target), qPrintable(notice->Message));
        QVERIFY(closed);
        QCOMPARE(Bytes(m_target), Bytes(Backup(2)));
        QCOMPARE(ProjectWindows().size(), 1);
    }

    // Both "open" faults share their first word; the test uses that prefix to expect the same
    // message for them.
    void failuresAreReportedAndTheSheetStays_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("target is a folder") << QStringLiteral("folder");
        QTest::newRow("target is an open project") << QStringLiteral("open");
        QTest::newRow("target is open in another program") << QStringLiteral("open elsewhere");
        QTest::newRow("backup has gone") << QStringLiteral("gone");
    }

    void failuresAreReportedAndTheSheetStays()
    {
        QFETCH(QString, fault);
        MakeBackups();
        QByteArray before;
        if (fault == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(m_target));
        } else if (fault == QLatin1String("open")) {
            QVERIFY(MakeProject(m_target, {{QStringLiteral("In use")}}));
            QVERIFY(Open(m_target));
            // Read after opening, so that changes made by opening the project aren't blamed on the
            // restore.
            before = Bytes(m_target);
        }
        // Declared outside the condition so that the other program outlives the restore attempt.
        std::unique_ptr<QProcess> otherProgram;
        if (fault == QLatin1String("open elsewhere")) {
            QVERIFY(MakeProject(m_target, {{QStringLiteral("In use")}}));
            otherProgram = OtherProgram::HoldOpen(m_target);
            QVERIFY(otherProgram);
            before = Bytes(m_target);
        }
        std::shared_ptr<Shown> report;
        bool closed = true;
        QVERIFY(ShowSheet([&](WRestoreFromBackups& sheet) {
            if (fault == QLatin1String("gone")) {
                // Removed only once the sheet is shown: its button is already enabled, so the
                // click still reaches the copying.
                QVERIFY(QFile::remove(Backup(2)));
            }
            ModalSeam::QueueFileName(m_dir->filePath(QStringLiteral("chosen")));
            if (fault == QLatin1String("folder")) {
                // Only the folder raises the replace question. An open project is refused without
                // asking, and agreeing can't put a file over a folder.
                QueueClick(QStringLiteral("BBAction1"));
            }
            report = QueueClick(QStringLiteral("BBAction"));
            Click(sheet.BBRestoreBackup2);
            closed = sheet.result() == QDialog::Accepted;
            Click(sheet.BBClose);
        }));
        QVERIFY(!closed);
        QCOMPARE(report->Headline, QStringLiteral("The backup could not be restored !"));
        if (fault.startsWith(QLatin1String("open"))) {
            QCOMPARE(report->Message,
                     QStringLiteral("The file \"%1\" in the selected folder is a project that is open in "
                                    "a window. Please choose another folder.")
                         .arg(QFileInfo(m_target).fileName()));
            QCOMPARE(Bytes(m_target), before);
        } else {
            // Holds for both remaining faults: the target is still a folder, or nothing was
            // written.
            QVERIFY(!QFileInfo(m_target).isFile());
        }
        QCOMPARE(ProjectWindows().size(), fault == QLatin1String("open") ? 2 : 1);
    }

    // Skipped in the ordinary run. In a child process it runs the holder, whose returned text is
    // empty on success and otherwise tells what failed.
    void childHoldsAProjectOpen()
    {
        if (!ChildRun::IsChild()) {
            QSKIP("runs in a child process only");
        }
        const QString failed = OtherProgram::RunHolder();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

    // A real full disk in the chosen folder, with room for none of the copy or for all but its last bytes: the
    // earlier file stays byte for byte, the report and the log give the system's reason, nothing else is left.
    void aFullDiskKeepsTheEarlierFile_data()
    {
        QTest::addColumn<bool>("lastBytes");
        QTest::newRow("first bytes") << false;
        QTest::newRow("last bytes") << true;
    }

    void aFullDiskKeepsTheEarlierFile()
    {
        QFETCH(bool, lastBytes);
        SmallDisk disk(1024 * 1024);
        if (!disk.IsMounted()) {
            QSKIP(qPrintable(disk.Reason()));
        }
        MakeBackups();
        const qint64 size = QFileInfo(Backup(2)).size();
        // Ensures that the "last bytes" row has room for more than 4096 bytes before the disk runs
        // full. A backup of 12288 bytes, for example, gets 8192.
        QVERIFY(size > 2 * 4096);
        const QString target = QDir(disk.Path()).filePath(QStringLiteral("Backup2.Notes.burrow"));
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier file") == 12);
        earlier.close();
        // Filled last, as the earlier file itself needs room on the disk.
        QVERIFY(disk.FillLeaving(lastBytes ? size - 4096 : 0));
        std::shared_ptr<Shown> report;
        QVERIFY(ShowSheet([&](WRestoreFromBackups& sheet) {
            ModalSeam::QueueFileName(disk.Path());
            QueueClick(QStringLiteral("BBAction1"));
            report = QueueClick(QStringLiteral("BBAction"));
            Click(sheet.BBRestoreBackup2);
            QVERIFY(sheet.result() != QDialog::Accepted);
            Click(sheet.BBClose);
        }));
        QCOMPARE(report->Headline, QStringLiteral("The backup could not be restored !"));
        QVERIFY2(report->Message.contains(QStringLiteral("No space left on device")), qPrintable(report->Message));
        QCOMPARE(Bytes(target), QByteArray("earlier file"));
        // Hidden files are listed too, so a partial copy under a dotted name would show up beside
        // the filler.
        QCOMPARE(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({".filler", "Backup2.Notes.burrow"}));
        QCOMPARE(ProjectWindows().size(), 1);
    }
};

// A Q_OBJECT class defined in a source file needs its moc output included after it, or its
// meta-object is missing at link time.
BWK_TEST_MAIN(TestWRestoreFromBackups)
#include "tst_WRestoreFromBackups.moc"
