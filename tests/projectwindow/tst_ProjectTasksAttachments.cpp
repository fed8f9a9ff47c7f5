/*
 * Checks how attachments of a record are added, replaced, deleted, opened and downloaded through a
 * real project window. Before a test function or data row runs, a new project with two records is
 * opened and the first record is shown, which yields the folder that holds its attachments. A test
 * places files there or in an outside folder, queues the answers to the dialogues it expects, and
 * then calls ProjectTasks. The answers must be queued first, as the call does not return until its
 * dialogues are answered. Afterwards the folder on disk, the list rows and the modified flags are
 * compared, since they have to agree.
 */
#include "FileFixtures.h"
#include "LogReading.h"
#include "ScopedTimeZone.h"
#include "ShownRecordFixture.h"
#include "TestMain.h"
#include "core/MyBevelButton.h"
#include "core/MyStaticBasisTools.h"
#include "core/SayProject.h"
#include "platform/DesktopOpener.h"
#include "projectwindow/ProjectTasksAttachments.h"
#include "projectwindow/WProjectView.h"
#include "store/ProjectFormat.h"
#include "store/SayAttachments.h"

#include <QListWidget>
#include <QUrl>
#include <sqlcipher/sqlite3.h>

using namespace ProjectFixture;
using namespace ShownRecordFixture;

// An attachment exists twice, as a file in m_folder and as a row in LBAttachments, so the tests
// compare both. The window, the folders and the counter are set up anew by init and shared by the
// helpers and the test.
class TestProjectTasksAttachments : public QObject
{
    Q_OBJECT

private:
    // One temporary folder serves the whole run; the numbered names made in init keep the tests
    // apart inside it.
    QTemporaryDir m_dir;
    int m_number = 0;
    // A QPointer turns null when the window object is deleted, so a closed window is not reached
    // through a stale address.
    QPointer<WProjectView> m_window;
    QString m_folder;
    QString m_outside;

    // A file outside the workspace, in a folder of its own per call.
    QString Outside(const QString& name, qint64 size, const QByteArray& head = QByteArray())
    {
        // An empty result means the file could not be made. With size 0 and a head, the file holds
        // just the bytes of the head.
        const QString path = QDir(m_outside).filePath(name);
        return MakeFile(path, size, head) ? path : QString();
    }

    // A file already attached: in the attachment folder and listed.
    void Attach(const QString& name, qint64 size, const QByteArray& head = QByteArray())
    {
        // A failing QVERIFY leaves this helper but not the test that called it; the test is still
        // recorded as failed.
        QVERIFY(MakeFile(QDir(m_folder).filePath(name), size, head));
        // The row shows the size passed in, so size 0 with a head gives a row of 0 bytes over a
        // longer file. The row is added directly to the list, without ProjectTasks, so a later
        // check of the modified flags sees just the effect of the call under test.
        auto* item = new QListWidgetItem(ProjectFormat::AttachmentRowText(size, name));
        item->setData(WProjectView::RowTagRole, name);
        m_window->LBAttachments->addItem(item);
    }

    // Hidden files and folders are listed too, so that a leftover of a failed or half-done copy
    // shows up in a comparison. Sorting by name gives the fixed order that the comparisons need.
    QStringList FolderNames() const
    {
        return QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                                        QDir::Name);
    }

    QStringList RowTags() const { return AttachmentTags(*m_window); }

    // A key that was never set reads as false, so a negative check also passes on a record that
    // nothing has touched.
    bool Flag(const char* key) const { return m_window->ProjectData.value(QString::fromLatin1(key), false).toBool(); }

    // The tests that pass -1 as the row to ExecuteAttachment or DownloadAttachment mean the row
    // selected here.
    void SelectAttachment(int row) { m_window->LBAttachments->setCurrentRow(row); }

private Q_SLOTS:
    // mkpath also succeeds when the folder is already there.
    void initTestCase() { QVERIFY(QDir().mkpath(App::Instance()->SystemFolder())); }

    void init()
    {
        ResetAppState();
        // The number goes up before use and init runs for each data row too, so the first project
        // is "Project 1.burrow" and no later row meets its files.
        const QString path = m_dir.filePath(QStringLiteral("Project %1.burrow").arg(++m_number));
        QVERIFY(MakeProject(path, {Record{QStringLiteral("First")}, Record{QStringLiteral("Second")}}));
        m_window = Open(path);
        QVERIFY(m_window);
        // Row 0 is the record named First. An empty folder name would make the helpers work on the
        // current directory, hence the check that follows.
        m_folder = ShowRecord(*m_window, 0);
        QVERIFY(!m_folder.isEmpty());
        // The number matches that of the project. Calls of Outside within one test share this
        // folder, so a second file of the same name would meet the first.
        m_outside = m_dir.filePath(QStringLiteral("outside %1").arg(m_number));
        QVERIFY(QDir().mkpath(m_outside));
    }

    // Qt Test runs this even after a test has failed and returned early, so nothing set by a test
    // is carried into the next.
    void cleanup()
    {
        // The opener set in executeAttachment refers to a local list of that function, so it must
        // not outlive the test.
        DesktopOpener::SetOpener({});
        CloseAll();
        // Both counts must be back at zero. This is why a test queues an answer exactly where it
        // expects a dialogue, and why queuing none amounts to the claim that none appears.
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
        QCOMPARE(ModalSeam::PendingCount(), 0);
    }

    // This runs before init has opened a window for the first row, so nothing that depends on the
    // project can be worked out here. The rows carry the words "size" and "storage" and the size
    // -1 instead, which sizeLimit turns into the real message and number.
    void sizeLimit_data()
    {
        QTest::addColumn<bool>("warnings");
        QTest::addColumn<qint64>("present");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("refusal");
        const QString tooLarge = QStringLiteral("size");
        const QString beyondStorage = QStringLiteral("storage");
        // The limit is 20 * 1048576 = 20971520 bytes, and reaching it is already too much:
        // 20971519 is accepted, 20971520 is refused.
        QTest::newRow("one byte below the limit") << true << qint64(0) << "big.bin" << qint64(20971519) << QString();
        QTest::newRow("at the limit") << true << qint64(0) << "big.bin" << qint64(20971520) << tooLarge;
        QTest::newRow("at the limit without warnings")
            << false << qint64(0) << "big.bin" << qint64(20971520) << QString();
        // Neither file is too large alone, but 10485760 + 10485760 = 20971520 reaches the limit,
        // so the sum with the files already attached is what counts.
        QTest::newRow("together at the limit")
            << true << qint64(10485760) << "more.bin" << qint64(10485760) << tooLarge;
        // The file that the new one would replace still counts.
        QTest::newRow("replacement at the limit")
            << true << qint64(10485760) << "PRESENT.BIN" << qint64(10485760) << tooLarge;
        // 5000000000 does not fit into 32 bits, so the size has to stay a qint64 all the way.
        QTest::newRow("five gigabytes") << true << qint64(0) << "huge.bin" << qint64(5000000000) << tooLarge;
        // Without the warnings the project file's own limit still holds, so that the save cannot fail on size. A size
        // of -1 stands for that limit itself, which the container's headers push over it.
        QTest::newRow("beyond what a record can store")
            << false << qint64(0) << "huge.bin" << qint64(-1) << beyondStorage;
    }

    void sizeLimit()
    {
        QFETCH(bool, warnings);
        QFETCH(qint64, present);
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(QString, refusal);
        // Only now is there an open window that can be asked for its limit.
        if (size < 0) {
            size = ProjectTasks::AttachmentsStorageLimit(*m_window);
            // The engine's own limit as the open project reports it, not one the program assumes.
            const int engine = sqlite3_limit(m_window->ProjectDatabase.Handle(), SQLITE_LIMIT_LENGTH, -1);
            // Passing -1 to sqlite3_limit reads the limit without changing it. The program's limit
            // has to lie below the engine's, so that its own refusal comes before an error of the
            // database.
            QVERIFY(size > 0 && size < engine);
        }
        if (refusal == QLatin1String("size")) {
            refusal = SayProject::WindowNotificationAttachmentsSizeExceeded();
        } else if (refusal == QLatin1String("storage")) {
            // The message gives whole units of 1048576 bytes; the integer division drops any
            // remainder.
            refusal = SayAttachments::StorageLimitExceededMessage().arg(
                ProjectTasks::AttachmentsStorageLimit(*m_window) / 1048576);
        }
        App::Instance()->ConfigDetails.insert(QStringLiteral("PerformanceWarnings"), warnings);
        if (present > 0) {
            Attach(QStringLiteral("present.bin"), present);
        }
        // Taken after the present file is attached and before the call, so that a refusal can be
        // shown to leave the folder exactly as it was.
        const QStringList before = FolderNames();
        const QString source = Outside(name, size);
        QVERIFY(!source.isEmpty());

        std::shared_ptr<Shown> note;
        // An answer is queued only for rows that expect a refusal; for an accepted file it would
        // stay in the queue and fail cleanup. The shared note is filled in when the window
        // appears, so it is read after the call.
        if (!refusal.isEmpty()) {
            note = QueueClick(QStringLiteral("BBAction"));
        }
        const bool added = ProjectTasks::AddAttachmentFile(*m_window, source);
        QCOMPARE(added, refusal.isEmpty());
        if (!refusal.isEmpty()) {
            QCOMPARE(note->Headline, SayProject::WindowImportantInformationHeadline());
            QCOMPARE(note->Message, refusal);
            QCOMPARE(FolderNames(), before);
            QCOMPARE(m_window->LBAttachments->count(), present > 0 ? 1 : 0);
            QVERIFY(!Flag("CurrentRecordModifiedFlag"));
            QVERIFY(!Flag("CurrentRecordAttachmentsModifiedFlag"));
            return;
        }
        QCOMPARE(QFileInfo(QDir(m_folder).filePath(name)).size(), size);
        // A new attachment goes to the end of the list. The accepted rows of the table start with
        // nothing attached, so last is 0 here.
        const int last = m_window->LBAttachments->count() - 1;
        QCOMPARE(m_window->LBAttachments->item(last)->data(WProjectView::RowTagRole).toString(), name);
        QCOMPARE(m_window->LBAttachments->item(last)->text(), ProjectFormat::AttachmentRowText(size, name));
        QVERIFY(Flag("CurrentRecordModifiedFlag"));
        QVERIFY(Flag("CurrentRecordAttachmentsModifiedFlag"));
        QVERIFY(m_window->BBUpdateRecord->isEnabled());
    }

    // These messages need no open project, so unlike in sizeLimit_data they can stand in the table
    // themselves.
    void refusedItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("message");
        QTest::newRow("folder") << "Pictures" << true << SayProject::WindowNotificationNoFolderUploads();
        QTest::newRow("underscore") << "_notes.txt" << false << SayProject::WindowNotificationNoSystemFileUploads();
        QTest::newRow("full stop") << ".profile" << false << SayProject::WindowNotificationNoSystemFileUploads();
        // The container of the record could not hold this name, so the save would fail.
        QTest::newRow("backslash") << "a\\b.txt" << false << SayAttachments::NameNotStorableMessage();
    }

    void refusedItems()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(QString, message);
        // The literal "a\\b.txt" is a name with a single backslash. On Unix that is an ordinary
        // character of a file name and no separator, so one file is made.
        const QString path = QDir(m_outside).filePath(name);
        QVERIFY(folder ? QDir().mkpath(path) : MakeFile(path, 10));
        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction"));
        QVERIFY(!ProjectTasks::AddAttachmentFile(*m_window, path));
        QCOMPARE(note->Headline, SayProject::WindowImportantInformationHeadline());
        QCOMPARE(note->Message, message);
        QVERIFY(FolderNames().isEmpty());
        QCOMPARE(m_window->LBAttachments->count(), 0);
        QVERIFY(!Flag("CurrentRecordModifiedFlag"));
    }

    void addThroughTheOpenDialogue()
    {
        const QString source = Outside(QStringLiteral("letter.txt"), 0, "Dear reader");
        // The queued name is what the file dialogue returns; an empty one stands for Cancel.
        ModalSeam::QueueFileName(source);
        QVERIFY(ProjectTasks::AddAttachment(*m_window));
        QCOMPARE(Contents(QDir(m_folder).filePath(QStringLiteral("letter.txt"))), QByteArray("Dear reader"));
        QCOMPARE(RowTags(), QStringList{QStringLiteral("letter.txt")});
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link, which would make equal folders differ as text.
        QCOMPARE(QDir(MyStaticBasisTools::LastFolderGet()).canonicalPath(), QDir(m_outside).canonicalPath());

        // Cancelled, and a file that has gone: nothing at all.
        ModalSeam::QueueFileName(QString());
        QVERIFY(!ProjectTasks::AddAttachment(*m_window));
        // No note is queued here, so a chosen file that does not exist must be passed over without
        // a message.
        ModalSeam::QueueFileName(QDir(m_outside).filePath(QStringLiteral("gone.txt")));
        QVERIFY(!ProjectTasks::AddAttachment(*m_window));
        QCOMPARE(RowTags(), QStringList{QStringLiteral("letter.txt")});
    }

    void replaceByNameInOtherCase_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("replace") << "BBAction1";
        QTest::newRow("cancel") << "BBAction2";
    }

    void replaceByNameInOtherCase()
    {
        QFETCH(QString, button);
        // The names differ in case alone, so on a case-sensitive file system both files could
        // exist side by side. The question must come all the same.
        Attach(QStringLiteral("report.pdf"), 0, "old report");
        const QString source = Outside(QStringLiteral("Report.PDF"), 0, "new report, longer");
        const std::shared_ptr<Shown> question = QueueClick(button);
        // The result is true for both buttons: declining the replacement does not count as a
        // failure.
        QVERIFY(ProjectTasks::AddAttachmentFile(*m_window, source));
        QCOMPARE(question->Headline, SayProject::WindowConfirmReplaceAttachmentHeadline());
        QCOMPARE(question->Message, SayProject::WindowConfirmReplaceAttachmentMessage());
        const bool replaced = button == QLatin1String("BBAction1");
        const QString kept = replaced ? QStringLiteral("Report.PDF") : QStringLiteral("report.pdf");
        // One file and one row, under the name of the file that is now attached.
        QCOMPARE(FolderNames(), QStringList{kept});
        QCOMPARE(RowTags(), QStringList{kept});
        QCOMPARE(Contents(QDir(m_folder).filePath(kept)),
                 replaced ? QByteArray("new report, longer") : QByteArray("old report"));
        if (replaced) {
            // "new report, longer" has 18 characters, while Attach gave the old row a size of 0,
            // so this shows that the row text was written anew.
            QCOMPARE(m_window->LBAttachments->item(0)->text(), ProjectFormat::AttachmentRowText(18, kept));
        }
        // Declined or not, the record counts as changed.
        QVERIFY(Flag("CurrentRecordModifiedFlag"));
        QVERIFY(Flag("CurrentRecordAttachmentsModifiedFlag"));
    }

    // Source and target are one file here. Removing the old file before copying would destroy the
    // only copy of its contents. The question is still asked, as the queued answer has to be used
    // up.
    void replaceWithTheAttachedFileItself()
    {
        Attach(QStringLiteral("notes.txt"), 0, "keep me");
        QueueClick(QStringLiteral("BBAction1"));
        QVERIFY(ProjectTasks::AddAttachmentFile(*m_window, QDir(m_folder).filePath(QStringLiteral("notes.txt"))));
        QCOMPARE(FolderNames(), QStringList{QStringLiteral("notes.txt")});
        QCOMPARE(Contents(QDir(m_folder).filePath(QStringLiteral("notes.txt"))), QByteArray("keep me"));
        QCOMPARE(RowTags(), QStringList{QStringLiteral("notes.txt")});
    }

    void failedCopiesChangeNothing()
    {
        // A folder in the workspace where the copy has to go makes every copy there fail.
        QVERIFY(QDir().mkpath(QDir(m_folder).filePath(QStringLiteral("data.bin"))));
        // The source has the same name as the folder just made, so the path the copy needs is
        // taken by a folder.
        const QString source = Outside(QStringLiteral("data.bin"), 0, "fresh");
        std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction"));
        QVERIFY(!ProjectTasks::AddAttachmentFile(*m_window, source));
        QCOMPARE(note->Headline, SayProject::WindowErrorHeadline());
        QCOMPARE(note->Message, SayAttachments::CopyFailedMessage().arg(QStringLiteral("data.bin")));
        QCOMPARE(m_window->LBAttachments->count(), 0);
        QVERIFY(!Flag("CurrentRecordModifiedFlag"));

        // A failed replacement keeps the file it was to replace.
        Attach(QStringLiteral("Data.bin"), 0, "stored");
        // Two dialogues follow each other, first the question and then the error, and the answers
        // are queued in that order. The file Data.bin beside the folder data.bin needs a file
        // system that tells case apart.
        QueueClick(QStringLiteral("BBAction1"));
        note = QueueClick(QStringLiteral("BBAction"));
        QVERIFY(!ProjectTasks::AddAttachmentFile(*m_window, source));
        QCOMPARE(note->Message, SayAttachments::CopyFailedMessage().arg(QStringLiteral("data.bin")));
        QCOMPARE(Contents(QDir(m_folder).filePath(QStringLiteral("Data.bin"))), QByteArray("stored"));
        QCOMPARE(RowTags(), QStringList{QStringLiteral("Data.bin")});
        // A failed replacement leaves the record unmarked, unlike a declined one in
        // replaceByNameInOtherCase.
        QVERIFY(!Flag("CurrentRecordAttachmentsModifiedFlag"));
        QVERIFY(
            LogMessages().constLast().startsWith(QStringLiteral("ProjectTasks.AddAttachment: Cannot copy data.bin")));
    }

    void copiesKeepTheFileTime_data()
    {
        QTest::addColumn<qint64>("nanoseconds");
        // A file dated exactly at the epoch, which the file information takes for one without a date; the others
        // carry parts of a second finer than a millisecond, and the one before 1970 cannot be set from a date.
        QTest::newRow("the epoch") << qint64(0);
        // 86400 seconds are one day, which leaves 0.123456789 seconds; a copy that kept only
        // milliseconds would come back as 0.123.
        QTest::newRow("1970-01-02") << qint64(86400123456789);
        QTest::newRow("1979") << qint64(300000000987654321);
        // This is 1.5 seconds before the epoch. Split into seconds and a non-negative remainder it
        // is -2 seconds and 500000000 nanoseconds, whereas plain C++ division gives -1 and
        // -500000000.
        QTest::newRow("before 1970") << qint64(-1500000000);
    }

    void copiesKeepTheFileTime()
    {
        QFETCH(qint64, nanoseconds);
        // A zone whose offset at those dates differs from today's, where a time read as a local date comes back
        // hours off.
        const ScopedTimeZone zone("Pacific/Kiritimati");
        QVERIFY2(zone.Problem().isEmpty(), qPrintable(zone.Problem()));
        const QString source = Outside(QStringLiteral("dated.txt"), 0, "dated");
        // The time is set after the contents are written, since writing would change it again.
        QVERIFY(SetModifiedNanoseconds(source, nanoseconds));
        QVERIFY(ProjectTasks::AddAttachmentFile(*m_window, source));
        QCOMPARE(ModifiedNanoseconds(QDir(m_folder).filePath(QStringLiteral("dated.txt"))), nanoseconds);

        // And the copy saved out of the record again.
        QVERIFY(QFile::remove(source));
        // With the source gone, the download finds its name free and asks no question, and the
        // file read below can only be the new copy.
        SelectAttachment(0);
        ModalSeam::QueueFileName(m_outside);
        QVERIFY(ProjectTasks::DownloadAttachment(*m_window, -1));
        QCOMPARE(Contents(source), QByteArray("dated"));
        QCOMPARE(ModifiedNanoseconds(source), nanoseconds);
    }

    void deleteAttachment()
    {
        Attach(QStringLiteral("a.txt"), 3);
        Attach(QStringLiteral("b.txt"), 4);

        // Nothing selected: no question, nothing removed.
        QVERIFY(ProjectTasks::DeleteAttachment(*m_window));
        QCOMPARE(RowTags().size(), 2);

        SelectAttachment(1);
        std::shared_ptr<Shown> question = QueueClick(QStringLiteral("BBAction2"));
        QVERIFY(ProjectTasks::DeleteAttachment(*m_window));
        QCOMPARE(question->Headline, SayProject::WindowConfirmDeleteFileHeadline());
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces; lists of one name do without them.
        QCOMPARE(FolderNames(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
        QVERIFY(!Flag("CurrentRecordModifiedFlag"));

        QueueClick(QStringLiteral("BBAction1"));
        QVERIFY(ProjectTasks::DeleteAttachment(*m_window));
        QCOMPARE(FolderNames(), QStringList{QStringLiteral("a.txt")});
        QCOMPARE(RowTags(), QStringList{QStringLiteral("a.txt")});
        QVERIFY(Flag("CurrentRecordModifiedFlag"));
        QVERIFY(Flag("CurrentRecordAttachmentsModifiedFlag"));
        // The button is off although a.txt is still in the list.
        QVERIFY(!m_window->BBAttachmentsDelete->isEnabled());

        // A row whose file has gone is taken off the list.
        QVERIFY(QFile::remove(QDir(m_folder).filePath(QStringLiteral("a.txt"))));
        SelectAttachment(0);
        // The question comes even though the file no longer exists, so it needs its answer as
        // before.
        QueueClick(QStringLiteral("BBAction1"));
        QVERIFY(ProjectTasks::DeleteAttachment(*m_window));
        QCOMPARE(m_window->LBAttachments->count(), 0);
    }

    // A name that begins with ":" is a valid file name; it must not be taken for the path of a resource of Qt's.
    void aNameBeginningWithAColonIsAFile()
    {
        const QString name = QStringLiteral(":plan.txt");
        // Joined by hand because QDir::filePath treats a name starting with a colon as an absolute
        // path and would return it without the folder.
        const QString source = m_outside + QLatin1Char('/') + name;
        QVERIFY(MakeFile(source, 0, "colon plan"));
        QVERIFY(ProjectTasks::AddAttachmentFile(*m_window, source));
        QCOMPARE(FolderNames(), QStringList{name});
        QCOMPARE(RowTags(), QStringList{name});

        SelectAttachment(0);
        const QString downloads = QDir(m_outside).filePath(QStringLiteral("downloads"));
        QVERIFY(QDir().mkpath(downloads));
        ModalSeam::QueueFileName(downloads);
        QVERIFY(ProjectTasks::DownloadAttachment(*m_window, -1));
        // Joined by hand for the same reason as the source path.
        QCOMPARE(Contents(downloads + QLatin1Char('/') + name), QByteArray("colon plan"));

        QueueClick(QStringLiteral("BBAction1"));
        QVERIFY(ProjectTasks::DeleteAttachment(*m_window));
        QVERIFY(FolderNames().isEmpty());
    }

    void executeAttachment()
    {
        QList<QUrl> opened;
        // The replacement records the address instead of starting a desktop program, and its true
        // reports success. It writes to the local list, so cleanup has to remove it.
        DesktopOpener::SetOpener([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        Attach(QStringLiteral("picture.png"), 5);
        Attach(QStringLiteral("lost.txt"), 5);

        // No row given and none selected: nothing at all.
        QVERIFY(!ProjectTasks::ExecuteAttachment(*m_window, -1));
        QVERIFY(opened.isEmpty());

        // An explicit row works without a selection.
        QVERIFY(ProjectTasks::ExecuteAttachment(*m_window, 0));
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(QDir(m_folder).filePath(QStringLiteral("picture.png")))});
        QVERIFY(!Flag("CurrentRecordModifiedFlag"));

        QVERIFY(QFile::remove(QDir(m_folder).filePath(QStringLiteral("lost.txt"))));
        SelectAttachment(1);
        const ErrorCapture errors;
        // The log may already hold lines, so the count taken here lets mid cut out those that the
        // call adds.
        const int linesBefore = static_cast<int>(LogMessages().size());
        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction"));
        QVERIFY(!ProjectTasks::ExecuteAttachment(*m_window, -1));
        QCOMPARE(note->Headline, SayProject::WindowErrorHeadline());
        QCOMPARE(note->Message, SayProject::WindowExecuteAttachmentError());
        // Comparing the whole remainder shows that exactly one line was logged, with its level.
        QCOMPARE(LogLevelsAndMessages().mid(linesBefore),
                 QStringList{QStringLiteral(
                     "Error | ProjectTasks.ExecuteAttachment: Cannot find the selected file to execute.")});
        QVERIFY(errors.Messages.isEmpty());
        // Still the one picture from before, so the lost file was never handed to the desktop.
        QCOMPARE(opened.size(), 1);
    }

    void downloadAttachment()
    {
        Attach(QStringLiteral("plan.txt"), 0, "attached plan");
        const QString target = QDir(m_outside).filePath(QStringLiteral("plan.txt"));

        // No selected row, and a cancelled folder dialogue: nothing.
        QVERIFY(!ProjectTasks::DownloadAttachment(*m_window, -1));
        SelectAttachment(0);
        ModalSeam::QueueFileName(QString());
        QVERIFY(!ProjectTasks::DownloadAttachment(*m_window, -1));

        ModalSeam::QueueFileName(m_outside);
        QVERIFY(ProjectTasks::DownloadAttachment(*m_window, -1));
        QCOMPARE(Contents(target), QByteArray("attached plan"));
        QCOMPARE(QDir(MyStaticBasisTools::LastFolderGet()).canonicalPath(), QDir(m_outside).canonicalPath());

        // An older file of the same name is replaced only when the user agrees.
        QVERIFY(MakeFile(target, 0, "older plan"));
        // The folder dialogue comes first and the question second, because the name can be checked
        // only once the folder is known.
        ModalSeam::QueueFileName(m_outside);
        std::shared_ptr<Shown> question = QueueClick(QStringLiteral("BBAction2"));
        QVERIFY(!ProjectTasks::DownloadAttachment(*m_window, -1));
        QCOMPARE(question->Headline, SayProject::WindowConfirmReplaceAttachmentHeadline());
        QCOMPARE(Contents(target), QByteArray("older plan"));
        // The earlier answers are used up, so the folder has to be queued again for the next
        // attempt.
        ModalSeam::QueueFileName(m_outside);
        QueueClick(QStringLiteral("BBAction1"));
        QVERIFY(ProjectTasks::DownloadAttachment(*m_window, -1));
        QCOMPARE(Contents(target), QByteArray("attached plan"));

        // A copy that cannot be written is reported.
        const QString blocked = QDir(m_outside).filePath(QStringLiteral("blocked"));
        // mkpath makes plan.txt itself a folder. The name is therefore taken, which brings the
        // question, and the agreed replacement then cannot be written, which brings the error
        // note.
        QVERIFY(QDir().mkpath(QDir(blocked).filePath(QStringLiteral("plan.txt"))));
        ModalSeam::QueueFileName(blocked);
        QueueClick(QStringLiteral("BBAction1"));
        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction"));
        QVERIFY(!ProjectTasks::DownloadAttachment(*m_window, -1));
        QCOMPARE(note->Message, SayAttachments::SaveCopyFailedMessage().arg(QStringLiteral("plan.txt"),
                                                                            QDir::toNativeSeparators(blocked)));

        // The file of the row has gone.
        QVERIFY(QFile::remove(QDir(m_folder).filePath(QStringLiteral("plan.txt"))));
        const std::shared_ptr<Shown> missing = QueueClick(QStringLiteral("BBAction"));
        // No folder is queued, so the missing file has to be noticed before the folder dialogue
        // would open.
        QVERIFY(!ProjectTasks::DownloadAttachment(*m_window, 0));
        QCOMPARE(missing->Message, SayProject::WindowDownloadAttachmentError());
        QCOMPARE(LogMessages().constLast(),
                 QStringLiteral("ProjectTasks.DownloadAttachment: Cannot find the selected file to download."));
    }
};

// The moc file is included below because a class with Q_OBJECT is declared in this source file and
// not in a header.
BWK_TEST_MAIN(TestProjectTasksAttachments)
#include "tst_ProjectTasksAttachments.moc"
