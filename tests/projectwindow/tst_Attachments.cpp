/*
 * Drives a project window through adding, dropping, opening, saving and deleting attached files,
 * and checks the list, the record's folder on disk and the modified flags against each other.
 * Before each test, and before each data row, `init` builds a fresh two-record project, opens it
 * and shows the first record; `cleanup` then closes the windows and checks that no dialogue answer
 * is left over. Answers to dialogues are queued before the action that raises them, and a
 * replaceable opener stands in for the desktop. Tests that send mouse events show the window
 * first, because they depend on a real window and laid-out rows.
 */
#include "FileFixtures.h"
#include "ShownRecordFixture.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "core/MyBevelButton.h"
#include "core/MyStaticBasisTools.h"
#include "core/SayProject.h"
#include "platform/DesktopOpener.h"
#include "projectwindow/CAttachmentsPanel.h"
#include "projectwindow/ProjectTasksAttachments.h"
#include "store/GeneralTasks.h"
#include "store/ProjectFormat.h"
#include "store/SayAttachments.h"

#include <QDropEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <optional>

using namespace ProjectFixture;
using namespace ShownRecordFixture;

// Qt Test runs the private slots as tests, apart from `initTestCase`, `init` and `cleanup`, and a
// slot ending in `_data` supplies the rows for its namesake. Helpers must stay outside the slots
// section, or they may be taken for tests.
class TestAttachments : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests and removed with the object, so files of one test are still there in the
    // next. The number in each path keeps them apart.
    QTemporaryDir m_dir;
    int m_number = 0;
    QString m_path;
    // Becomes null by itself when the window is deleted, unlike `m_panel`, which belongs to the
    // window and must not be used after that window closes.
    QPointer<WProjectView> m_window;
    CAttachmentsPanel* m_panel = nullptr;
    // The folder on disk that holds the shown record's attachments. It belongs to one opened
    // window, so a test that reopens the project has to fetch it again.
    QString m_folder;
    QString m_outside;

    // Looked up through `m_window` on each call, so it follows the window when a test reopens the
    // project.
    QListWidget& List() { return *m_window->LBAttachments; }

    // Creates a source file outside the record's folder. An empty path comes back if the file
    // can't be made, so the failure shows up in the step that uses the path.
    QString Outside(const QString& name, const QByteArray& contents)
    {
        const QString path = QDir(m_outside).filePath(name);
        return MakeFile(path, contents.size(), contents) ? path : QString();
    }

    QStringList RowTags() const { return AttachmentTags(*m_window); }

    // The caller owns the result. Drop events only borrow their data, so each use wraps it in a
    // `unique_ptr` that outlives the event.
    static QMimeData* FileDrop(const QStringList& paths)
    {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls.append(QUrl::fromLocalFile(path));
        }
        data->setUrls(urls);
        return data;
    }

    // Goes through the event system rather than calling the panel, so it also covers the list
    // accepting the drag. The data is freed on return, so nothing that runs later can read from
    // it. A failed check in here ends only this helper, not the calling test, though the test is
    // still marked as failed.
    void SendDrop(const QStringList& paths)
    {
        const std::unique_ptr<QMimeData> data(FileDrop(paths));
        QWidget* viewport = List().viewport();
        // The enter event comes first, as in a real drag: a widget that refuses it would not be
        // offered the drop.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
        QVERIFY(drop.isAccepted());
    }

    // Through the window, as the window system delivers it: press, release, and the second press as a double-click.
    void DoubleClick(const QPoint& point)
    {
        QWidget* viewport = List().viewport();
        // The window handle exists only once the window has been created natively, so the caller
        // must show it first. The point is given in viewport coordinates and has to be mapped to
        // those of the window.
        QTest::mouseDClick(viewport->window()->windowHandle(), Qt::LeftButton, {},
                           viewport->mapTo(viewport->window(), point));
    }

    void ClickRow(QListWidget& list, int row, Qt::KeyboardModifiers modifiers = {})
    {
        // The item rectangle is in viewport coordinates, which is why the click goes to the
        // viewport and not to the list. The row must exist.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, list.visualItemRect(list.item(row)).center());
    }

    // Two pixels above the lower edge. This is empty space only while the rows don't fill the
    // list, which holds for the one or two rows used here.
    static QPoint BelowTheRows(const QListWidget& list) { return QPoint(5, list.viewport()->height() - 2); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(QDir().mkpath(App::Instance()->SystemFolder())); }

    void init()
    {
        ResetAppState();
        // The number goes up before use, so the first test gets "Project 1.burrow" and "outside
        // 1", and the next gets 2 for both.
        m_path = m_dir.filePath(QStringLiteral("Project %1.burrow").arg(++m_number));
        QVERIFY(MakeProject(m_path, {Record{QStringLiteral("First")}, Record{QStringLiteral("Second")}}));
        m_window = Open(m_path);
        QVERIFY(m_window);
        m_panel = m_window->findChild<CAttachmentsPanel*>();
        QVERIFY(m_panel != nullptr);
        m_folder = ShowRecord(*m_window, 0);
        m_outside = m_dir.filePath(QStringLiteral("outside %1").arg(m_number));
        QVERIFY(QDir().mkpath(m_outside));
    }

    void cleanup()
    {
        // Comes first because the openers set by tests capture a local list by reference, and that
        // list is gone once the test has returned.
        DesktopOpener::SetOpener({});
        // Closing precedes the two counts, so a dialogue raised by the close itself is counted
        // too.
        CloseAll();
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
        QCOMPARE(ModalSeam::PendingCount(), 0);
    }

    void buttonsFollowTheSelectedRow()
    {
        QVERIFY(m_window->BBAttachmentsAdd->isEnabled());
        // The click below runs the whole add before it returns, so the chosen file name has to be
        // waiting already.
        ModalSeam::QueueFileName(Outside(QStringLiteral("a.txt"), "a"));
        m_window->BBAttachmentsAdd->click();
        QCOMPARE(RowTags(), QStringList{QStringLiteral("a.txt")});
        const QList<MyBevelButton*> rowButtons = {m_window->BBAttachmentsDelete, m_window->BBAttachmentsDownload,
                                                  m_window->BBAttachmentsExecute};
        for (MyBevelButton* button : rowButtons) {
            // Adding a file does not select its row, so the buttons that act on a row stay
            // disabled.
            QVERIFY(!button->isEnabled());
        }
        List().setCurrentRow(0);
        for (MyBevelButton* button : rowButtons) {
            QVERIFY(button->isEnabled());
        }
        // Answers the question that deleting raises. With the only row gone there is no selection
        // left, and the buttons go back to disabled.
        QueueClick(QStringLiteral("BBAction1"));
        m_window->BBAttachmentsDelete->click();
        QCOMPARE(List().count(), 0);
        for (MyBevelButton* button : rowButtons) {
            QVERIFY(!button->isEnabled());
        }
    }

    void dropAddsTheFirstFileOnly()
    {
        const QString first = Outside(QStringLiteral("first.txt"), "1");
        const QString second = Outside(QStringLiteral("second.txt"), "2");
        const QString third = Outside(QStringLiteral("third.txt"), "3");
        const QString remembered = MyStaticBasisTools::LastFolderGet();
        SendDrop({first, second, third});
        // Waits for the row because the file need not have been added by the time the drop event
        // returns. The folder is read afterwards and must hold one file, which shows that the
        // other two were not copied under any name.
        QTRY_COMPARE_WITH_TIMEOUT(RowTags(), QStringList{QStringLiteral("first.txt")}, TestWaits::EventLoopMs);
        QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList{QStringLiteral("first.txt")});
        QVERIFY(m_window->ProjectData.value(QStringLiteral("CurrentRecordAttachmentsModifiedFlag")).toBool());
        // A drop does not move the folder in which the next file dialogue starts.
        QCOMPARE(MyStaticBasisTools::LastFolderGet(), remembered);
    }

    void dropsThatAddNothing()
    {
        // A folder: the folder notice.
        const QString folder = QDir(m_outside).filePath(QStringLiteral("Folder"));
        QVERIFY(QDir().mkpath(folder));
        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction"));
        const std::unique_ptr<QMimeData> folderDrop(FileDrop({folder}));
        // The result tells whether the drop was dealt with, not whether something was attached: a
        // folder gives true because the user got a notice, while the two drops below give false.
        QVERIFY(m_panel->LBAttachments_DropObject(*folderDrop));
        QCOMPARE(note->Message, SayProject::WindowNotificationNoFolderUploads());

        // No file item, and a list without a record: nothing, and no question.
        QMimeData text;
        text.setText(QStringLiteral("just text"));
        QVERIFY(!m_panel->LBAttachments_DropObject(text));
        m_window->LBRecordIndex->clearSelection();
        // Clearing the selection leaves no record to attach to; the refresh then disables the
        // list, which is checked before the drop is tried.
        m_window->UpdateGUI();
        QVERIFY(!List().isEnabled());
        const std::unique_ptr<QMimeData> fileDrop(FileDrop({Outside(QStringLiteral("late.txt"), "x")}));
        QVERIFY(!m_panel->LBAttachments_DropObject(*fileDrop));
        // Covers all three drops at once, since the folder started out empty.
        QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList());
    }

    void dropOfAFileWithAnAttachedName()
    {
        QVERIFY(ProjectTasks::AddAttachmentFile(*m_window, Outside(QStringLiteral("notes.txt"), "first")));
        // The flag is cleared after the first add, so that finding it set at the end can only come
        // from the drop.
        m_window->ProjectData.insert(QStringLiteral("CurrentRecordModifiedFlag"), false);
        const QString other = QDir(m_outside).filePath(QStringLiteral("other"));
        QVERIFY(QDir().mkpath(other));
        // Differs from the attached "notes.txt" in case alone, and still raises the replace
        // question: names are matched without regard to case. It needs a folder of its own, as the
        // two names would clash on a file system that ignores case.
        const QString same = QDir(other).filePath(QStringLiteral("NOTES.TXT"));
        QVERIFY(MakeFile(same, 6, "second"));
        const std::shared_ptr<Shown> question = QueueClick(QStringLiteral("BBAction2"));
        const std::unique_ptr<QMimeData> drop(FileDrop({same}));
        QVERIFY(m_panel->LBAttachments_DropObject(*drop));
        QCOMPARE(question->Headline, SayProject::WindowConfirmReplaceAttachmentHeadline());
        // With this answer the attached file keeps its contents, yet the drop counts as handled
        // and the record is marked as modified.
        QCOMPARE(Contents(QDir(m_folder).filePath(QStringLiteral("notes.txt"))), QByteArray("first"));
        QVERIFY(m_window->ProjectData.value(QStringLiteral("CurrentRecordModifiedFlag")).toBool());
    }

    void contextMenu()
    {
        QVERIFY(ProjectTasks::AddAttachmentFile(*m_window, Outside(QStringLiteral("a.txt"), "a")));
        QMenu none;
        // Without a selected row the menu is refused and left empty, so there is nothing to show.
        QVERIFY(!m_panel->LBAttachments_ConstructContextualMenu(none));
        QVERIFY(none.actions().isEmpty());

        List().setCurrentRow(0);
        QMenu menu;
        QVERIFY(m_panel->LBAttachments_ConstructContextualMenu(menu));
        QCOMPARE(menu.actions().size(), 2);
        QCOMPARE(menu.actions().at(0)->text(), QStringLiteral("Save file locally..."));
        QCOMPARE(menu.actions().at(1)->text(), QStringLiteral("Execute file"));

        QList<QUrl> opened;
        DesktopOpener::SetOpener([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        // Actions are told apart by their visible text, so a changed menu label must be changed in
        // the handler as well.
        m_panel->LBAttachments_ContextualMenuAction(QStringLiteral("Execute file"));
        QCOMPARE(opened.size(), 1);
        const QString saved = QDir(m_outside).filePath(QStringLiteral("saved"));
        QVERIFY(QDir().mkpath(saved));
        // The answer is a folder, and the file is saved in it under its attached name.
        ModalSeam::QueueFileName(saved);
        m_panel->LBAttachments_ContextualMenuAction(QStringLiteral("Save file locally..."));
        QCOMPARE(Contents(QDir(saved).filePath(QStringLiteral("a.txt"))), QByteArray("a"));
        m_panel->LBAttachments_ContextualMenuAction(QStringLiteral("Something else"));
        // An unknown action text is ignored: the count stays at the one file opened above.
        QCOMPARE(opened.size(), 1);
    }

    void doubleClickOpensTheRowUnderThePointer()
    {
        QVERIFY(ProjectTasks::AddAttachmentFile(*m_window, Outside(QStringLiteral("a.txt"), "a")));
        QVERIFY(ProjectTasks::AddAttachmentFile(*m_window, Outside(QStringLiteral("b.txt"), "b")));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QList<QUrl> opened;
        DesktopOpener::SetOpener([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        const auto fileOf = [this](const QString& name) {
            return QUrl::fromLocalFile(QDir(m_folder).filePath(name));
        };

        // Below the last row with nothing selected: nothing.
        DoubleClick(BelowTheRows(List()));
        QVERIFY(opened.isEmpty());

        // Row 0 is selected while row 1 is double-clicked, so opening "b.txt" shows that the row
        // under the pointer decides.
        ClickRow(List(), 0);
        DoubleClick(List().visualItemRect(List().item(1)).center());
        QCOMPARE(opened, QList<QUrl>{fileOf(QStringLiteral("b.txt"))});
        // Selects "a.txt" again, because the pointer then misses the rows and the selected row is
        // opened instead. With "b.txt" still selected, this would not tell the two cases apart
        // from a repeat of the last one.
        ClickRow(List(), 0);
        DoubleClick(BelowTheRows(List()));
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.constLast(), fileOf(QStringLiteral("a.txt")));
    }

    void aSelectionOnceMadeStays_data()
    {
        QTest::addColumn<QString>("listName");
        QTest::newRow("attachments") << QStringLiteral("LBAttachments");
        QTest::newRow("hyperlinks") << QStringLiteral("LBHyperlinks");
    }

    void aSelectionOnceMadeStays()
    {
        QFETCH(QString, listName);
        auto* list = m_window->findChild<QListWidget*>(listName);
        QVERIFY(list != nullptr);
        list->clear();
        // The rows are put straight into the widget, without files or links behind them, since
        // only the selection is tested. Enabling the list by hand lets it take clicks whatever the
        // record holds.
        list->addItems({QStringLiteral("one"), QStringLiteral("two")});
        list->setEnabled(true);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));

        ClickRow(*list, 1);
        QCOMPARE(list->currentRow(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, BelowTheRows(*list));
        QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(1)});
        // A control-click on a selected row would normally deselect it. The last click, on row 0,
        // shows that the selection can still move.
        ClickRow(*list, 1, Qt::ControlModifier);
        QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(1)});
        ClickRow(*list, 0);
        QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(0)});
    }

    // A named pipe or a device chosen in the file dialogue is refused with a note before anything waits on it: a
    // pipe would hold the window until something writes into it, and /dev/zero would be copied without end.
    void aPipeOrDeviceIsRefusedBeforeAnythingWaits_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("named pipe") << true;
        QTest::newRow("/dev/zero") << false;
    }

    void aPipeOrDeviceIsRefusedBeforeAnythingWaits()
    {
        QFETCH(bool, pipe);
        QString path = QStringLiteral("/dev/zero");
        // Filled only for the pipe row and kept until the test ends, so the pipe has its feeder
        // for as long as the window might touch it.
        std::optional<PipeFeeder> feeder;
        if (pipe) {
            path = QDir(m_outside).filePath(QStringLiteral("pipe.txt"));
            feeder.emplace(path);
            QVERIFY(feeder->IsReady());
        }
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        const auto note = QueueClick(QStringLiteral("BBAction"));
        ModalSeam::QueueFileName(path);
        QTest::mouseClick(m_window->BBAttachmentsAdd, Qt::LeftButton);
        // The note names the file without its folder: "pipe.txt" or "zero".
        QCOMPARE(note->Message, SayAttachments::NotRegularFileMessage().arg(QFileInfo(path).fileName()));
        QCOMPARE(List().count(), 0);
        // The system filter matters here, because a plain file listing leaves out pipes and
        // devices, and one that had landed in the folder would go unnoticed.
        QVERIFY(QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
        QVERIFY(!m_window->ProjectData.value(QStringLiteral("CurrentRecordModifiedFlag")).toBool());
    }

    // The opened copy is read-only: the workspace is not packed again unless the list changes, so a program that
    // saved into the copy would lose the edit without a word. Where no program takes the file, a note says so.
    void anOpenedAttachmentIsReadOnlyAndAFailedOpenIsReported()
    {
        QVERIFY(ProjectTasks::AddAttachmentFile(*m_window, Outside(QStringLiteral("a.txt"), "a")));
        const QString copy = QDir(m_folder).filePath(QStringLiteral("a.txt"));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QList<QUrl> opened;
        DesktopOpener::SetOpener([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        const QPoint row = List().visualItemRect(List().item(0)).center();
        ClickRow(List(), 0);
        DoubleClick(row);
        // Exactly one entry: the single click before it opens nothing, and the double-click opens
        // the file once.
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(copy)});
        // Only the owner may read the copy. Mode 0400 passes, while 0600 fails on the owner's
        // write bit and 0444 on the read bits of group and others.
        QCOMPARE(QFileInfo(copy).permissions() &
                     (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther |
                      QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        QVERIFY(QFileInfo(copy).permissions() & QFileDevice::ReadOwner);

        // Reports that no program took the file. The copy is already read-only from the first
        // open, so this also opens it a second time in that state.
        DesktopOpener::SetOpener([](const QUrl&) { return false; });
        const auto failed = QueueClick(QStringLiteral("BBAction"));
        ClickRow(List(), 0);
        DoubleClick(List().visualItemRect(List().item(0)).center());
        QCOMPARE(failed->Headline, SayProject::WindowErrorHeadline());
        QCOMPARE(failed->Message, SayAttachments::OpenFailedMessage().arg(QStringLiteral("a.txt")));
    }

    void attachmentsSurviveSaveAndReopen()
    {
        // Bytes of every value, and an empty file.
        QByteArray binary;
        for (int i = 0; i < 70000; ++i) {
            // Since 7 and 256 share no factor, each run of 256 bytes holds every value once.
            // Adding i / 256 shifts the next run by one: byte 0 is 0 and byte 1 is 7, but byte 256
            // is 1. Swapped or repeated neighbouring blocks would therefore show.
            binary.append(static_cast<char>((i * 7 + i / 256) % 256));
        }
        QVERIFY(ProjectTasks::AddAttachmentFile(*m_window, Outside(QStringLiteral("data.bin"), binary)));
        QVERIFY(ProjectTasks::AddAttachmentFile(*m_window, Outside(QStringLiteral("empty.txt"), QByteArray())));
        QVERIFY(ProjectTasks::AddAttachmentFile(*m_window, Outside(QStringLiteral("Übersicht Ä.txt"), "umlauts")));
        // Agrees to the replacement of "data.bin" by "DATA.BIN". The extra byte tells the new
        // contents from the old, and the record ends with three files, not four, under the newer
        // spelling.
        QueueClick(QStringLiteral("BBAction1"));
        QVERIFY(ProjectTasks::AddAttachmentFile(*m_window, Outside(QStringLiteral("DATA.BIN"), binary + "x")));
        m_window->BBUpdateRecord->click();
        QVERIFY(!m_window->ProjectData.value(QStringLiteral("CurrentRecordModifiedFlag")).toBool());

        CloseAll();
        // The workspace is gone along with its window, so whatever is found after reopening must
        // have come from the project file.
        QVERIFY(!QFileInfo::exists(m_folder));
        m_window = Open(m_path);
        QVERIFY(m_window);
        m_window->LBRecordIndex->setCurrentItem(m_window->LBRecordIndex->topLevelItem(0));
        // Selecting the record does not load it at once. Its folder and list may be read only
        // after the current record's tag has changed.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->ProjectData.value(QStringLiteral("CurrentRecordIDTag")).toString(),
                                  IDTag(0), TestWaits::EventLoopMs);
        // The new window has a workspace of its own.
        m_folder = GeneralTasks::RecordAttachmentsFolder(m_window->RecordWorkspaces, IDTag(0));
        QCOMPARE(
            QDir(m_folder).entryList(QDir::Files, QDir::Name),
            (QStringList{QStringLiteral("DATA.BIN"), QStringLiteral("empty.txt"), QStringLiteral("Übersicht Ä.txt")}));
        QCOMPARE(Contents(QDir(m_folder).filePath(QStringLiteral("DATA.BIN"))), binary + "x");
        QCOMPARE(Contents(QDir(m_folder).filePath(QStringLiteral("empty.txt"))), QByteArray());
        QCOMPARE(Contents(QDir(m_folder).filePath(QStringLiteral("Übersicht Ä.txt"))), QByteArray("umlauts"));
        QCOMPARE(List().count(), 3);
    }
};

BWK_TEST_MAIN(TestAttachments)
#include "tst_Attachments.moc"
