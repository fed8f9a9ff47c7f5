/*
 * Drives a project window through loading, saving, switching, cloning, deleting and index edits,
 * and compares what it shows with what the project file holds. A typical test makes a file and
 * opens it through OpenNew, selects rows with Click, edits with Type and reads the file back with
 * Stored, using the path kept in m_path. An answer to a dialog has to be queued with QueueClick
 * before the action that raises the dialog. Faults are real ones where possible: a lock, a removed
 * file, a read-only or a full disk.
 */
#include "ContainerFixtures.h"
#include "LogReading.h"
#include "RecordWindowFixture.h"
#include "SmallDisk.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "core/MyBevelButton.h"
#include "core/SayProject.h"
#include "platform/FontFamilies.h"
#include "platform/VirtualVolume.h"
#include "projectwindow/MyStatusLamp.h"
#include "projectwindow/ProjectTasksAttachments.h"
#include "projectwindow/ProjectTasksRecordIndexEdits.h"
#include "projectwindow/ProjectTasksRecordLoad.h"
#include "projectwindow/ProjectTasksRecordSave.h"
#include "store/DataRows.h"
#include "store/GeneralTasks.h"
#include "store/ProjectFormat.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cerrno>

using namespace ProjectFixture;
using namespace RecordWindowFixture;

namespace {
// Opening for writing empties an existing file. The result is true only when the file opened and
// took every byte; with no bytes an empty file is made, which one of the disk tests relies on.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be read apart from one that is empty, and it shows up as
    // such in a failed comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList FolderItems(const QString& folder)
{
    // Names beginning with a dot are included, since several tests ask whether such files are
    // there. Sorting by name gives a fixed order to compare with.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The colours the status lamp is drawn in, in order.
class LampColours : public QObject
{
public:
    // The filter keeps a reference to the window, so it must not outlive it; in its test it is a
    // local that is gone before cleanup() closes the window.
    explicit LampColours(WProjectView& window) : m_window(window) { window.CStatus->installEventFilter(this); }
    QList<QColor> Drawn;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // The filter runs before the lamp handles the event, so the colour is worked out from
            // the same ProjectData the lamp is about to be drawn with. No pixels are read.
            Drawn.append(MyStatusLamp::FillColour(m_window.ProjectData));
        }
        // False passes the event on; with true the lamp would not be painted at all.
        return false;
    }

private:
    WProjectView& m_window;
};

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT

private:
    // Shared by all the tests of the run and removed together with this object.
    QTemporaryDir m_dir;
    // Counted up for each project made in the shared folder, so that no test meets a file that an
    // earlier one changed. It also goes into the names of files to attach.
    int m_number = 0;
    // The project of the running test. OpenNew sets it, and tests that build their project
    // themselves set it before they call Stored.
    QString m_path;

    // Makes records titled R0, R1 and so on and opens the project. A null pointer means the file
    // could not be made, which is why callers check the window before they use it.
    QPointer<WProjectView> OpenNew(int records)
    {
        QList<Record> list;
        for (int i = 0; i < records; ++i) {
            list.append(Record{QStringLiteral("R%1").arg(i)});
        }
        m_path = m_dir.filePath(QStringLiteral("Project %1.burrow").arg(++m_number));
        if (!MakeProject(m_path, list)) {
            return nullptr;
        }
        return Open(m_path);
    }

    // Gives -1 both when the window has no entry for the position and when it has noted that no
    // record is shown.
    static int Position(const WProjectView& window)
    {
        return window.ProjectData.value(QStringLiteral("CurrentRecordIndexPosition"), -1).toInt();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(QDir().mkpath(App::Instance()->SystemFolder())); }

    void init() { ResetAppState(); }

    // The windows are closed first, so a dialog raised by closing is covered by the two counts as
    // well.
    void cleanup()
    {
        CloseAll();
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
        QCOMPARE(ModalSeam::PendingCount(), 0);
    }

    // Follows the life of a record's workspace folder: made when the record is loaded, gone when
    // another one is, and cleared up at the end.
    void selectingARowShowsItsRecordInItsOwnWorkspace()
    {
        const QPointer<WProjectView> window = OpenNew(2);
        QVERIFY(window);
        Click(*window, {1});
        QCOMPARE(Text(*window), QStringLiteral("Body 1"));
        QCOMPARE(ShownIDTag(*window), IDTag(1));
        QCOMPARE(Position(*window), 1);
        // Filling the editor from the file must not count as an edit, or the next click would save
        // a record nobody changed.
        QVERIFY(!Modified(*window));
        QVERIFY(!window->ProjectData.value(QStringLiteral("LoadingInProgress")).toBool());
        // The workspace is named by the 39 digits of the key and made also for a record without attachments.
        const QString workspace = GeneralTasks::RecordWorkspaceFolder(window->RecordWorkspaces, IDTag(1));
        QCOMPARE(QFileInfo(workspace).fileName().size(), 39);
        QVERIFY(QFileInfo(workspace + QStringLiteral("/Attachments")).isDir());

        Click(*window, {0});
        QCOMPARE(Text(*window), QStringLiteral("Body 0"));
        // Loading record 0 removed the workspace of record 1, so only the shown record has its
        // files unpacked.
        QVERIFY(!QFileInfo::exists(workspace));
        QVERIFY(QFileInfo(GeneralTasks::RecordAttachmentsFolder(window->RecordWorkspaces, IDTag(0))).isDir());

        // With nothing selected, a load takes the first row.
        Click(*window, {});
        QVERIFY(ProjectTasks::GetRecordContents(*window, false, false));
        QCOMPARE(window->LBRecordIndex->SelectedRows(), QList<int>{0});
        QCOMPARE(Position(*window), 0);

        // The window's close and the clean-up of the program remove what is left.
        QVERIFY(QDir().mkpath(GeneralTasks::RecordAttachmentsFolder(window->RecordWorkspaces, IDTag(1))));
        QVERIFY(QDir().mkpath(App::Instance()->TemporaryFolder()));
        window->close();
        // A closed window is still a live object until its deferred deletion runs, so
        // RecordWorkspaces can be read here.
        QVERIFY(!QFileInfo::exists(GeneralTasks::RecordWorkspaceFolder(window->RecordWorkspaces, IDTag(0))));
        QVERIFY(GeneralTasks::CleanupWorkspace());
        QVERIFY(!QFileInfo::exists(GeneralTasks::RecordWorkspaceFolder(window->RecordWorkspaces, IDTag(1))));
        // The clean-up must leave the temporary folder itself in place.
        QVERIFY(QFileInfo(App::Instance()->TemporaryFolder()).isDir());
    }

    // A copied project has the same record keys as its source, so a workspace named by the key
    // alone would be shared by both windows.
    void windowsOnAProjectAndItsCopyKeepTheirOwnAttachments()
    {
        const QPointer<WProjectView> first = OpenNew(2);
        QVERIFY(first);
        const QString original = m_path;
        const QString copy = m_dir.filePath(QStringLiteral("Copy %1.burrow").arg(m_number));
        QVERIFY(QFile::copy(original, copy));
        const QPointer<WProjectView> second = Open(copy);
        QVERIFY(second);
        // Both show the same record key.
        Click(*first, {0});
        Click(*second, {0});
        QCOMPARE(ShownIDTag(*first), ShownIDTag(*second));
        // Each window has a folder of its own above the record folders, which keeps equal keys
        // apart.
        QVERIFY(first->RecordWorkspaces != second->RecordWorkspaces);

        const QString outside = m_dir.filePath(QStringLiteral("contract %1.pdf").arg(m_number));
        QVERIFY(WriteFile(outside, "signed"));
        QVERIFY(ProjectTasks::AddAttachmentFile(*first, outside));
        const QString added = QDir(GeneralTasks::RecordAttachmentsFolder(first->RecordWorkspaces, IDTag(0)))
                                  .filePath(QFileInfo(outside).fileName());
        // For the current user Qt reports the user bits besides the owner bits, so they are masked
        // out. What is left must be read and write for the owner, with nothing for the group or
        // others.
        QCOMPARE(QFile::permissions(added) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The other window moves on, which removes its own workspace of that record.
        Click(*second, {1});
        // The save packs the attachment from the first window's workspace, so it works only if the
        // second window's move left that folder alone.
        QVERIFY(ProjectTasks::SaveCurrentRecord(*first));

        // "signed" has 6 bytes, so the entry is the size 6, a tab, the name and two closing tabs.
        QCOMPARE(Stored(original, IDTag(0)).Attachments.toString(),
                 QStringLiteral("6\t%1\t\t").arg(QFileInfo(outside).fileName()));
        QVERIFY(Stored(original, IDTag(0)).BinaryData != QByteArrayLiteral("None"));
        // "None" is what is stored for a record without attachments; the copy must still hold it.
        QCOMPARE(Stored(copy, IDTag(0)).BinaryData, QByteArrayLiteral("None"));
    }

    void attachmentsMissingFromTheWorkspaceAreNotSavedAway_data()
    {
        QTest::addColumn<bool>("wholeWorkspace");
        QTest::newRow("a file removed") << false;
        QTest::newRow("the workspace removed") << true;
    }

    // If a listed attachment has disappeared from the workspace, packing what is left would
    // overwrite the only copy in the project file. The save must refuse as a whole instead.
    void attachmentsMissingFromTheWorkspaceAreNotSavedAway()
    {
        QFETCH(bool, wholeWorkspace);
        const QPointer<WProjectView> window = OpenNew(2);
        QVERIFY(window);
        Click(*window, {0});
        const QString folder = GeneralTasks::RecordAttachmentsFolder(window->RecordWorkspaces, IDTag(0));
        const QString outside = m_dir.filePath(QStringLiteral("kept %1.txt").arg(m_number));
        QVERIFY(WriteFile(outside, "kept"));
        QVERIFY(ProjectTasks::AddAttachmentFile(*window, outside));
        QVERIFY(ProjectTasks::SaveCurrentRecord(*window));
        // Taken after the first save, so the stored container holds the first file and not yet the
        // second.
        const StoredRecord before = Stored(m_path, IDTag(0));
        QVERIFY(before.BinaryData != QByteArrayLiteral("None"));

        // A second file, then the workspace loses the first one behind the window's back.
        const QString second = m_dir.filePath(QStringLiteral("new %1.txt").arg(m_number));
        QVERIFY(WriteFile(second, "new"));
        QVERIFY(ProjectTasks::AddAttachmentFile(*window, second));
        Type(*window, QStringLiteral("precious"));
        if (wholeWorkspace) {
            // The folder is the Attachments folder, so its absolutePath is the record's workspace
            // above it, and the whole of that goes.
            QVERIFY(QDir(QFileInfo(folder).absolutePath()).removeRecursively());
        } else {
            QVERIFY(QFile::remove(QDir(folder).filePath(QFileInfo(outside).fileName())));
        }
        // Queued before the button is clicked, because the note comes up while the click is still
        // being handled.
        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction"));
        window->BBUpdateRecord->click();

        QVERIFY2(note->Message.startsWith(QStringLiteral("The record has not been saved")), qPrintable(note->Message));
        QVERIFY(note->Message.contains(QFileInfo(outside).fileName()));
        // The record stays modified and the button usable, so the user can mend the attachments
        // and save again.
        QVERIFY(Modified(*window));
        QVERIFY(window->BBUpdateRecord->isEnabled());
        QCOMPARE(Text(*window), QStringLiteral("precious"));
        const StoredRecord after = Stored(m_path, IDTag(0));
        // Neither column may have been written: storing the text while skipping the container
        // would leave a record that is half saved.
        QCOMPARE(after.BinaryData, before.BinaryData);
        QCOMPARE(after.Text, before.Text);
        QVERIFY(LogMessages().last().contains(QStringLiteral("missing from its workspace")));
    }

    // Each way of leaving a modified record has to store it: another row, the same row once more,
    // and no row at all. Every step types a new word, so an older save cannot satisfy the check.
    void switchingSavesTheModifiedRecordFirst()
    {
        const QPointer<WProjectView> window = OpenNew(2);
        QVERIFY(window);
        Click(*window, {0});
        Type(*window, QStringLiteral("changed"));
        Click(*window, {1});
        QCOMPARE(Stored(m_path, IDTag(0)).Text, QStringLiteral("changed"));
        QCOMPARE(Stored(m_path, IDTag(1)).Text, QStringLiteral("Body 1"));
        QCOMPARE(Text(*window), QStringLiteral("Body 1"));
        QVERIFY(!Modified(*window));

        // The row already shown: stored, not loaded again.
        Type(*window, QStringLiteral("second"));
        Click(*window, {1, 0});
        // The first selected row is the topmost one, 0, although row 1 was given first.
        QCOMPARE(window->LBRecordIndex->FirstSelectedRow(), 0);
        Click(*window, {1});
        Type(*window, QStringLiteral("third"));
        // The handler is called directly because clicking a row that is already selected changes
        // no selection.
        Handlers(*window).LBRecordIndex_Change();
        QCOMPARE(Stored(m_path, IDTag(1)).Text, QStringLiteral("third"));
        QCOMPARE(Text(*window), QStringLiteral("third"));

        // No selection: stored, the help text shows; the same row selected again is loaded from the file.
        Type(*window, QStringLiteral("fourth"));
        Click(*window, {});
        QCOMPARE(Stored(m_path, IDTag(1)).Text, QStringLiteral("fourth"));
        // With the position back at -1, row 1 no longer counts as shown, so selecting it below
        // reads the file again and brings back "fourth".
        QCOMPARE(Position(*window), -1);
        QVERIFY(Text(*window).contains(QStringLiteral("Click on the button")));
        // These buttons act on a record and must be disabled while none is shown.
        for (QWidget* button : QList<QWidget*>{window->BBRecordsDelete, window->BBRecordsTextColour,
                                               window->BBAttachmentsAdd, window->BBHyperlinksAdd}) {
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        }
        Click(*window, {1});
        QCOMPARE(Text(*window), QStringLiteral("fourth"));
        QVERIFY(window->BBAttachmentsAdd->isEnabled());
        QVERIFY(window->BBHyperlinksAdd->isEnabled());
    }

    // The lamp is drawn busy while the switch holds the event loop, and idle once it is over.
    void theLampShowsTheSwitchWhileItRuns()
    {
        const QPointer<WProjectView> window = OpenNew(2);
        QVERIFY(window);
        // A widget that is not on screen gets no paint events, so the window has to be exposed
        // before the lamp can be observed.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        Click(*window, {0});
        Type(*window, QStringLiteral("changed"));
        // Paints still waiting from the typing are dealt with first, so that the list of colours
        // begins with the switch.
        QCoreApplication::processEvents();
        LampColours lamp(*window);
        CRecordIndexList* list = window->LBRecordIndex;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
        QCOMPARE(ShownIDTag(*window), IDTag(1));
        // The yellow must have been drawn during the click itself. A lamp that was only updated
        // after the switch would miss it.
        QVERIFY(lamp.Drawn.contains(QColor(255, 232, 64)));
        // The last repaint may still be queued when the click returns, so the loop is given time.
        // The check for an empty list has to come first, because back() needs an element.
        QTRY_VERIFY_WITH_TIMEOUT(!lamp.Drawn.isEmpty() && lamp.Drawn.back() == QColor(120, 152, 255),
                                 TestWaits::EventLoopMs);
        QCOMPARE(Stored(m_path, IDTag(0)).Text, QStringLiteral("changed"));
    }

    // Sends files and hyperlinks through a save and a load, then checks which later saves write
    // the container anew.
    void attachmentsAndHyperlinksComeBackUnchanged()
    {
        const QPointer<WProjectView> window = OpenNew(2);
        QVERIFY(window);
        Click(*window, {0});
        const QString folder = GeneralTasks::RecordAttachmentsFolder(window->RecordWorkspaces, IDTag(0));
        QByteArray binary(1000, '\0');
        for (char& byte : binary) {
            // Random values from 0 to 255 include zero bytes and bytes that are no valid text, so
            // handling the file as text anywhere on the way would damage it.
            byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
        }
        const QByteArray text = QByteArray(20, 'x');
        QVERIFY(WriteFile(folder + QStringLiteral("/a.pdf"), binary));
        QVERIFY(WriteFile(folder + QStringLiteral("/b.txt"), text));
        // These two files lie in the workspace but are not in the attachment list. They must not
        // be stored, and after the reload only the two listed files are there.
        QVERIFY(WriteFile(folder + QStringLiteral("/_scratch"), "s"));
        QVERIFY(WriteFile(folder + QStringLiteral("/.hidden"), "h"));
        for (const char* name : {"a.pdf", "b.txt"}) {
            // The rows are made by hand and carry just the name, so the sizes found in the stored
            // entry must come from the files themselves.
            auto* row = new QListWidgetItem(QString::fromLatin1(name));
            row->setData(WProjectView::RowTagRole, QString::fromLatin1(name));
            window->LBAttachments->addItem(row);
        }
        auto* link = new QListWidgetItem(QStringLiteral("Home | https://example.org"));
        // The tag holds a key, the address and the name, separated by tabs. The second link has no
        // name, and its tag ends after the address.
        link->setData(WProjectView::RowTagRole, IDTag(9) + QStringLiteral("\thttps://example.org\tHome"));
        window->LBHyperlinks->addItem(link);
        auto* bare = new QListWidgetItem(QStringLiteral("https://bare.example"));
        bare->setData(WProjectView::RowTagRole, IDTag(8) + QStringLiteral("\thttps://bare.example"));
        window->LBHyperlinks->addItem(bare);
        // Under this flag a save packs the attachments; without it the stored container is left as
        // it is, as the text-only save further down shows.
        window->ProjectData.insert(QStringLiteral("CurrentRecordAttachmentsModifiedFlag"), true);
        window->UpdateGUIRecordModified();

        Click(*window, {1});
        const StoredRecord stored = Stored(m_path, IDTag(0));
        // One entry per file, each closed by two tabs: 1000 bytes for a.pdf and 20 for b.txt. The
        // two unlisted files do not appear.
        QCOMPARE(stored.Attachments.toString(), QStringLiteral("1000\ta.pdf\t\t20\tb.txt\t\t"));
        QVERIFY(stored.BinaryDataIsBlob);
        QVERIFY(!QFileInfo::exists(folder));
        // Packing must leave nothing behind in the temporary folder, since that would be
        // attachment data outside the project.
        QCOMPARE(FolderItems(App::Instance()->TemporaryFolder()), QStringList());

        Click(*window, {0});
        QCOMPARE(FolderItems(folder), (QStringList{"a.pdf", "b.txt"}));
        QCOMPARE(ReadFile(folder + QStringLiteral("/a.pdf")), binary);
        QCOMPARE(ReadFile(folder + QStringLiteral("/b.txt")), text);
        QCOMPARE(AttachmentTags(*window), (QStringList{"a.pdf", "b.txt"}));
        // The size in the user's own notation.
        QCOMPARE(window->LBAttachments->item(0)->text(),
                 QStringLiteral("0") + QLocale().decimalPoint() + QStringLiteral("01 MB | a.pdf"));
        // The exact size is kept as a number beside the rounded text.
        QCOMPARE(window->LBAttachments->item(0)->data(WProjectView::CellTagRole).toULongLong(), 1000ULL);
        QCOMPARE(window->LBHyperlinks->count(), 2);
        QCOMPARE(window->LBHyperlinks->item(0)->text(), QStringLiteral("Home | https://example.org"));
        QCOMPARE(window->LBHyperlinks->item(1)->text(), QStringLiteral("https://bare.example"));
        QCOMPARE(window->LBHyperlinks->item(1)->data(WProjectView::RowTagRole).toString(),
                 IDTag(8) + QStringLiteral("\thttps://bare.example"));

        // A save of the text alone leaves the container as it is; removing every attachment stores "None".
        Type(*window, QStringLiteral("text only"));
        QVERIFY(ProjectTasks::SaveCurrentRecord(*window));
        // Loading left the attachments flag unset, so only the text was written and the container
        // is the same byte for byte.
        QCOMPARE(Stored(m_path, IDTag(0)).BinaryData, stored.BinaryData);
        // Only the list is emptied; the files are still in the folder. That "None" is stored shows
        // that the list decides what goes into the container.
        window->LBAttachments->clear();
        window->ProjectData.insert(QStringLiteral("CurrentRecordAttachmentsModifiedFlag"), true);
        QVERIFY(ProjectTasks::SaveCurrentRecord(*window));
        QCOMPARE(Stored(m_path, IDTag(0)).BinaryData, QByteArray("None"));
        QCOMPARE(Stored(m_path, IDTag(0)).Attachments.toString(), QString());
    }

    // A container may hold names beginning with an underscore or a dot. They must reach the
    // workspace, so that nothing is lost in unpacking, but stay out of the list.
    void hiddenNamesOfAContainerAreUnpackedButNotListed()
    {
        const QPointer<WProjectView> window = OpenNew(2);
        QVERIFY(window);
        // The container is built directly, because a save through the window takes only listed
        // files. Finish comes after the last file and before the container is read.
        VirtualVolume volume;
        QVERIFY(volume.AddData(QStringLiteral("_notes"), "n") && volume.AddData(QStringLiteral(".dot"), "d") &&
                volume.AddData(QStringLiteral("z.txt"), "z") && volume.Finish());
        // Written past the window into record 1, which is not shown yet, so the click below is the
        // first to read it.
        QVERIFY(Store(m_path, QStringLiteral("UPDATE Data SET BinaryData = ? WHERE IDTag = ?"),
                      {volume.Container(), IDTag(1)}));
        Click(*window, {1});
        QCOMPARE(FolderItems(GeneralTasks::RecordAttachmentsFolder(window->RecordWorkspaces, IDTag(1))),
                 (QStringList{".dot", "_notes", "z.txt"}));
        QCOMPARE(AttachmentTags(*window), QStringList{"z.txt"});
    }

    // The first two cases pair a well-formed key with a bad name inside the container; the third
    // pairs a bad key with no attachments. Each must be refused for its own reason, as the
    // expected log text shows.
    void refusedRecordsLeaveTheShownOne_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("container");
        QTest::addColumn<QString>("logged");
        QTest::newRow("parent folder in the container")
            << IDTag(5) << ContainerWithEntryNamed("../escaped.txt") << QStringLiteral("cannot be unpacked");
        // The absolute name points into the test's own folder, so a file unpacked there would be
        // found below and removed with the folder.
        QTest::newRow("absolute name in the container")
            << IDTag(5) << ContainerWithEntryNamed(QDir(m_dir.path()).filePath(QStringLiteral("escaped.txt")).toUtf8())
            << QStringLiteral("cannot be unpacked");
        QTest::newRow("key outside the workspace") << QStringLiteral("../../escaped") << QByteArray("None")
                                                   << QStringLiteral("cannot name a workspace folder");
    }

    // A record whose key or container names a path outside its workspace must be refused before
    // anything is written, and the window must return to the record it was showing.
    void refusedRecordsLeaveTheShownOne()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, container);
        QFETCH(QString, logged);
        m_path = m_dir.filePath(QStringLiteral("Project %1.burrow").arg(++m_number));
        QVERIFY(MakeProject(m_path, {Record{QStringLiteral("Good")}}));
        // A record in the stored index is a run of fields separated by tabs and closed by two
        // tabs: key, completed, level, colour, title. The new one can therefore be appended
        // without a further separator.
        QVERIFY(Store(m_path, QStringLiteral("UPDATE ProjectInfo SET RecordIndex = RecordIndex || ?"),
                      {key + QStringLiteral("\tFALSE\t0\t0|0|0\tBad\t\t")}));
        QVERIFY(Store(m_path,
                      QStringLiteral("INSERT INTO Data (IDTag, Text, BinaryData, Hyperlinks) VALUES (?, '', ?, '')"),
                      {key, container}));
        const QPointer<WProjectView> window = Open(m_path);
        QVERIFY(window);
        Click(*window, {0});
        Type(*window, QStringLiteral("unsaved"));
        // Taken while record 0 is shown, so it includes that record's workspace. The refused load
        // may neither add a folder nor remove this one.
        const QStringList workspaceBefore = FolderItems(App::Instance()->WorkspaceFolder());

        ErrorCapture errors;
        Click(*window, {1});
        // One message for one refusal; going back to the earlier row must not raise a second one.
        QCOMPARE(errors.Messages.size(), 1);
        QVERIFY2(errors.Messages.first().contains(logged), qPrintable(errors.Messages.first()));
        // The record shown before stays shown and selected; its changes were stored when the row was left.
        QCOMPARE(ShownIDTag(*window), IDTag(0));
        // The click had already moved the selection to row 1, so the refused load has to set it
        // back.
        QCOMPARE(window->LBRecordIndex->SelectedRows(), QList<int>{0});
        QCOMPARE(Text(*window), QStringLiteral("unsaved"));
        QCOMPARE(Stored(m_path, IDTag(0)).Text, QStringLiteral("unsaved"));
        QCOMPARE(FolderItems(App::Instance()->WorkspaceFolder()), workspaceBefore);
        QVERIFY(!QFileInfo::exists(QDir(m_dir.path()).filePath(QStringLiteral("escaped.txt"))));
        QVERIFY(!QFileInfo::exists(App::Instance()->ProgramFolder() + QStringLiteral("/escaped.txt")));
        QVERIFY(!QFileInfo::exists(App::Instance()->WorkspaceFolder() + QStringLiteral("/escaped.txt")));
    }

    void aRecordTextTooLargeToShowIsRefusedWithANote()
    {
        const QPointer<WProjectView> window = OpenNew(2);
        QVERIFY(window);
        Click(*window, {0});
        // Plain RTF text just over the limit: laying it out would hold the window for minutes.
        QByteArray huge("{\\rtf1 ");
        // The opening is 7 bytes long, so the filling takes the text to exactly the limit, and the
        // closing brace makes it one byte more: 8388609 against 8388608.
        huge.append(QByteArray(DataRows::MaxShownRecordTextBytes - huge.size(), 'x'));
        huge.append('}');
        QVERIFY(huge.size() == DataRows::MaxShownRecordTextBytes + 1);
        // Stored straight into the file, since putting it through the editor would mean the very
        // layout that the limit prevents.
        QVERIFY(Store(m_path, QStringLiteral("UPDATE Data SET Text = ? WHERE IDTag = ?"), {huge, IDTag(1)}));

        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction"));
        Click(*window, {1});
        QCOMPARE(note->Message, QStringLiteral("The text of this record is larger than 8 MB and cannot be shown. The "
                                               "record has not been loaded."));
        // The size must be checked before the shown record is taken down, or its text and
        // selection would be lost with the refusal.
        QCOMPARE(ShownIDTag(*window), IDTag(0));
        QCOMPARE(Text(*window), QStringLiteral("Body 0"));
        QCOMPARE(window->LBRecordIndex->SelectedRows(), QList<int>{0});
        QVERIFY(LogMessages().last().contains(QStringLiteral("more than the 8388608 that are shown")));
    }

    // Each case names a fault that the test sets up after the record has been edited. An empty
    // cause skips the check of the engine's message.
    void failedSaveKeepsTheChanges_data()
    {
        QTest::addColumn<QString>("fault");
        // What the log says about the cause; empty where the project's own check finds it before the engine.
        QTest::addColumn<QString>("cause");
        QTest::newRow("file opened read-only")
            << QStringLiteral("read-only") << QStringLiteral("error 8: attempt to write a readonly database");
        QTest::newRow("file vanished") << QStringLiteral("vanished") << QString();
        QTest::newRow("locked by another connection")
            << QStringLiteral("locked") << QStringLiteral("error 5: database is locked");
    }

    // Whatever stops the save, the typed text, the modified marks, the selection and the workspace
    // files must all be as before, and the window must be usable again.
    void failedSaveKeepsTheChanges()
    {
        QFETCH(QString, fault);
        QFETCH(QString, cause);
        // A lock held for longer than the wait is the fault here; the wait itself is shortened for the test.
        Database::SetBusyTimeout(50);
        const QPointer<WProjectView> window = OpenNew(2);
        // The short wait is in force only while the window opens its connection; the default is
        // back before the test makes one of its own.
        Database::SetBusyTimeout(Database::DefaultBusyTimeoutMs);
        QVERIFY(window);
        Click(*window, {0});
        const QString folder = GeneralTasks::RecordAttachmentsFolder(window->RecordWorkspaces, IDTag(0));
        QVERIFY(WriteFile(folder + QStringLiteral("/kept.txt"), "k"));
        // Listed, as the attachment list shows every file of the workspace.
        auto* row = new QListWidgetItem(QStringLiteral("kept.txt"));
        row->setData(WProjectView::RowTagRole, QStringLiteral("kept.txt"));
        window->LBAttachments->addItem(row);
        Type(*window, QStringLiteral("precious"));
        window->ProjectData.insert(QStringLiteral("CurrentRecordAttachmentsModifiedFlag"), true);
        // Declared outside the branches so that the lock it may take lasts until it is closed
        // after the click.
        Database holder;
        if (fault == QLatin1String("read-only")) {
            // The window's own connection is replaced by a read-only one to the same file, so the
            // refusal comes from the database engine while the file itself stays writable.
            window->ProjectDatabase.Close();
            QVERIFY(
                window->ProjectDatabase.Connect(m_path, MyIdentity::DefaultDatabaseKey(), Database::Mode::ReadOnly));
        } else if (fault == QLatin1String("locked")) {
            QVERIFY(holder.Connect(m_path, MyIdentity::DefaultDatabaseKey()));
            // An exclusive transaction keeps other connections from writing until it ends, so the
            // window's save runs out its 50 ms.
            QVERIFY(holder.Execute(QStringLiteral("BEGIN EXCLUSIVE")));
        } else {
            // On Unix a file can be removed while a connection still has it open, and writing
            // through that connection would go to a file nobody can find again.
            QVERIFY(QFile::remove(m_path));
        }

        ErrorCapture errors;
        // A project that cannot be written is no software fault: a note says so.
        const bool readOnly = fault == QLatin1String("read-only");
        // An answer is queued only for the case that shows a note; the other two report through
        // the error messages and would leave it unused.
        const std::shared_ptr<Shown> note = readOnly ? QueueClick(QStringLiteral("BBAction")) : nullptr;
        Click(*window, {1});
        if (!cause.isEmpty()) {
            QVERIFY2(LogMessages().contains(
                         QStringLiteral("ProjectTasks.SaveCurrentRecord: The database engine reports ") + cause),
                     qPrintable(LogMessages().join(u'\n')));
        }
        // Closing the connection ends its transaction, so the lock is gone before cleanup() closes
        // the window.
        holder.Close();
        if (readOnly) {
            QCOMPARE(errors.Messages, QStringList());
            QCOMPARE(note->Headline, SayProject::WindowImportantInformationHeadline());
        } else {
            QCOMPARE(errors.Messages.size(), 1);
            QVERIFY(errors.Messages.first().startsWith(QStringLiteral("ProjectTasks.SaveCurrentRecord: ")));
        }
        QCOMPARE(Text(*window), QStringLiteral("precious"));
        QVERIFY(Modified(*window));
        // The flag must survive the failure, or the next save would store the text and leave the
        // attachment out.
        QVERIFY(window->ProjectData.value(QStringLiteral("CurrentRecordAttachmentsModifiedFlag")).toBool());
        QCOMPARE(ShownIDTag(*window), IDTag(0));
        QCOMPARE(window->LBRecordIndex->SelectedRows(), QList<int>{0});
        // The list must be usable and the saving mark cleared on the failure path too, not just
        // after a save that worked.
        QVERIFY(window->LBRecordIndex->isEnabled());
        QVERIFY(!window->ProjectData.value(QStringLiteral("SavingInProgress")).toBool());
        QVERIFY(window->BBUpdateRecord->isEnabled());
        QCOMPARE(ReadFile(folder + QStringLiteral("/kept.txt")), QByteArray("k"));
    }

    // With askReload the question is about reading the shown record again; without it, about
    // leaving it for another one. Only "switch, save" puts the edit into the file, so only there
    // is the stored text "edited".
    void loadQuestions_data()
    {
        QTest::addColumn<bool>("askReload");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("storedText");
        QTest::newRow("reload, yes") << true << QStringLiteral("BBAction1")
                                     << QStringLiteral("Do you want to reload the record ?") << true << "Body 0";
        QTest::newRow("reload, cancel") << true << QStringLiteral("BBAction2")
                                        << QStringLiteral("Do you want to reload the record ?") << false << "Body 0";
        QTest::newRow("switch, save") << false << QStringLiteral("BBAction1")
                                      << QStringLiteral("Do you want to discard your changes ?") << true << "edited";
        QTest::newRow("switch, discard") << false << QStringLiteral("BBAction2")
                                         << QStringLiteral("Do you want to discard your changes ?") << true << "Body 0";
        QTest::newRow("switch, cancel") << false << QStringLiteral("BBAction3")
                                        << QStringLiteral("Do you want to discard your changes ?") << false << "Body 0";
    }

    // Calls the load directly instead of through the selection handler, so that each answer's
    // return value can be checked along with its effects.
    void loadQuestions()
    {
        QFETCH(bool, askReload);
        QFETCH(QString, answer);
        QFETCH(QString, headline);
        QFETCH(bool, loaded);
        QFETCH(QString, storedText);
        const QPointer<WProjectView> window = OpenNew(2);
        QVERIFY(window);
        Click(*window, {0});
        Type(*window, QStringLiteral("edited"));
        if (!askReload) {
            // The row of another record, selected without the selection handler.
            const QSignalBlocker quiet(window->LBRecordIndex);
            Click(*window, {1});
        }
        const std::shared_ptr<Shown> question = QueueClick(answer);
        QCOMPARE(ProjectTasks::GetRecordContents(*window, askReload, false), loaded);
        QCOMPARE(question->Headline, headline);
        QCOMPARE(Stored(m_path, IDTag(0)).Text, storedText);
        QVERIFY(!window->ProjectData.value(QStringLiteral("LoadingInProgress")).toBool());
        // A load that went through leaves an unmodified record; a cancelled one must keep the edit
        // and its mark.
        QCOMPARE(Modified(*window), !loaded);
        // Row 0 is expected after either reload and after a cancelled switch, which has to move
        // the selection back. Only "switch, save" and "switch, discard" end on row 1.
        const int expectedRow = askReload || !loaded ? 0 : 1;
        QCOMPARE(window->LBRecordIndex->SelectedRows(), QList<int>{expectedRow});
        QCOMPARE(Position(*window), expectedRow);
        QCOMPARE(Text(*window), loaded ? QStringLiteral("Body %1").arg(expectedRow) : QStringLiteral("edited"));
    }

    // The clone is made from the project file and not from the editor, so unsaved changes must be
    // neither copied nor lost.
    void cloneCarriesWhatIsStoredOfItsSource()
    {
        const QPointer<WProjectView> window = OpenNew(2);
        QVERIFY(window);
        Click(*window, {0});
        QVERIFY(WriteFile(GeneralTasks::RecordAttachmentsFolder(window->RecordWorkspaces, IDTag(0)) +
                              QStringLiteral("/a.txt"),
                          "abc"));
        auto* row = new QListWidgetItem(QStringLiteral("a.txt"));
        row->setData(WProjectView::RowTagRole, QStringLiteral("a.txt"));
        window->LBAttachments->addItem(row);
        auto* link = new QListWidgetItem(QStringLiteral("https://example.org"));
        link->setData(WProjectView::RowTagRole, IDTag(7) + QStringLiteral("\thttps://example.org"));
        window->LBHyperlinks->addItem(link);
        window->ProjectData.insert(QStringLiteral("CurrentRecordAttachmentsModifiedFlag"), true);
        Type(*window, QStringLiteral("source"));
        QVERIFY(ProjectTasks::SaveCurrentRecord(*window));
        // Changes not yet saved are not part of the clone.
        Type(*window, QStringLiteral("not saved"));

        QVERIFY(ProjectTasks::CloneRecord(*window));
        // The clone goes directly below its source, ahead of R1.
        QCOMPARE(Titles(*window), (QStringList{"R0", "R0 [copy]", "R1"}));
        const StoredRecord source = Stored(m_path, IDTag(0));
        // The clone has a key of its own, which the test cannot know in advance and therefore
        // reads from row 1 of the list.
        const StoredRecord clone = Stored(m_path, window->LBRecordIndex->IDTag(1));
        QCOMPARE(clone.Text, QStringLiteral("source"));
        QCOMPARE(clone.BinaryData, source.BinaryData);
        // "abc" has 3 bytes, so the entry begins with the size 3; it is carried over together with
        // the container.
        QCOMPARE(clone.Attachments, QVariant(QStringLiteral("3\ta.txt\t\t")));
        QCOMPARE(clone.Hyperlinks, source.Hyperlinks);
        QCOMPARE(Text(*window), QStringLiteral("not saved"));
        QVERIFY(Modified(*window));
    }

    // Deletion treats unsaved text in two ways: that of a record that stays is stored, that of the
    // deleted record is thrown away.
    void deletingKeepsOnlyTheChangesOfRecordsThatStay()
    {
        const QPointer<WProjectView> window = OpenNew(3);
        QVERIFY(window);
        Click(*window, {0});
        Type(*window, QStringLiteral("kept"));
        {
            // Another record's row, selected without the selection handler, is deleted.
            const QSignalBlocker quiet(window->LBRecordIndex);
            Click(*window, {2});
        }
        // The answer to the question that DeleteRecords asks; it has to be waiting before the
        // call.
        QueueClick(QStringLiteral("BBAction1"));
        QVERIFY(ProjectTasks::DeleteRecords(*window));
        QCOMPARE(Titles(*window), (QStringList{"R0", "R1"}));
        QVERIFY(!Stored(m_path, IDTag(2)).Exists);
        // Record 0 was shown and modified but not selected for deletion, so its text must be in
        // the file once the call returns.
        QCOMPARE(Stored(m_path, IDTag(0)).Text, QStringLiteral("kept"));

        // The shown record's deletion drops its changes.
        Click(*window, {1});
        Type(*window, QStringLiteral("dropped"));
        QueueClick(QStringLiteral("BBAction1"));
        QVERIFY(ProjectTasks::DeleteRecords(*window));
        QCOMPARE(Titles(*window), QStringList{"R0"});
        // Deleting the shown record leaves no record shown: the key is empty, and the help text
        // takes the place of the contents.
        QCOMPARE(ShownIDTag(*window), QString());
        QVERIFY(!Modified(*window));
        QVERIFY(!Stored(m_path, IDTag(1)).Exists);
        QVERIFY(Text(*window).contains(QStringLiteral("Click on the button")));
        // The stored index must hold one record only, with no remains of the two deleted ones.
        QCOMPARE(StoredIndex(m_path), IDTag(0) + QStringLiteral("\tFALSE\t0\t0|0|0\tR0\t\t"));
    }

    // A shown record's attachments lie decrypted in its workspace: deleting the record, or taking the selection off
    // its row, removes them at once rather than when the window closes.
    void aRecordNoLongerShownLeavesNoAttachmentsOnDisk_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("record deleted") << true;
        QTest::newRow("row no longer selected") << false;
    }

    void aRecordNoLongerShownLeavesNoAttachmentsOnDisk()
    {
        QFETCH(bool, deleted);
        const QPointer<WProjectView> window = OpenNew(2);
        QVERIFY(window);
        Click(*window, {0});
        const QString name = QStringLiteral("private %1.txt").arg(m_number);
        QVERIFY(WriteFile(m_dir.filePath(name), "secret"));
        QVERIFY(ProjectTasks::AddAttachmentFile(*window, m_dir.filePath(name)));
        QVERIFY(ProjectTasks::SaveCurrentRecord(*window));
        // Shown anew from the project file, which unpacks the attachment from its container.
        Click(*window, {1});
        Click(*window, {0});
        const QString workspace = GeneralTasks::RecordWorkspaceFolder(window->RecordWorkspaces, IDTag(0));
        const QString unpacked =
            QDir(GeneralTasks::RecordAttachmentsFolder(window->RecordWorkspaces, IDTag(0))).filePath(name);
        QCOMPARE(ReadFile(unpacked), QByteArray("secret"));

        CRecordIndexList& list = *window->LBRecordIndex;
        // The position is worked out before either action, and the second click that selects the
        // row again uses it too.
        const QPoint row = list.visualItemRect(list.topLevelItem(0)).center();
        if (deleted) {
            QueueClick(QStringLiteral("BBAction1"));
            QTest::mouseClick(window->BBRecordsDelete, Qt::LeftButton);
            QCOMPARE(Titles(*window), QStringList{"R1"});
        } else {
            // A click with the control key on the selected row takes it out of the selection and
            // leaves none selected.
            QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, row);
            QCOMPARE(list.SelectedRows(), QList<int>());
        }
        // Checked straight after the click, with the window still open, so a removal put off until
        // closing would fail here.
        QVERIFY(!QFileInfo::exists(unpacked));
        QVERIFY(!QFileInfo::exists(workspace));
        QCOMPARE(ShownIDTag(*window), QString());
        QCOMPARE(window->LBAttachments->count(), 0);
        if (!deleted) {
            // Selected again, the record comes back with its attachment.
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row);
            QCOMPARE(ShownIDTag(*window), IDTag(0));
            // The file was deleted from disk, so its contents can only have come from the
            // container in the project.
            QCOMPARE(ReadFile(unpacked), QByteArray("secret"));
            QCOMPARE(AttachmentTags(*window), QStringList{name});
        }
    }

    // Typed with the keys into a new record, text after an empty line keeps the font and size in which the record
    // began (those of the preferences), in the editor and in the project file.
    void typedTextKeepsTheRecordsFontAfterAnEmptyLine()
    {
        const QStringList families = FontFamilies::Installed();
        // constLast needs at least one element. The family is taken from the installed ones, so no
        // other font has to stand in for it.
        QVERIFY(!families.isEmpty());
        const QString family = families.constLast();
        // The preferences have to be set before the record is added, as its starting font and size
        // come from them.
        App::Instance()->ConfigDetails.insert(QStringLiteral("DefaultFont"), family);
        // As the preferences store it.
        App::Instance()->ConfigDetails.insert(QStringLiteral("DefaultFontSize"), QStringLiteral("17"));
        QPointer<WProjectView> window = OpenNew(1);
        QVERIFY(window);
        CRecordIndexList& list = *window->LBRecordIndex;
        QTest::mouseClick(window->BBRecordsAdd, Qt::LeftButton);
        QCOMPARE(list.topLevelItemCount(), 2);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.topLevelItem(1)).center());
        // The key is made when the record is added, so it is read from the new row and used below
        // to find the record in the file.
        const QString added = list.IDTag(1);
        QCOMPARE(ShownIDTag(*window), added);

        MyTextArea& editor = *window->TARecordContents;
        // Below the new record's one blank, which puts the caret after it.
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, {},
                          editor.viewport()->rect().bottomRight() - QPoint(5, 5));
        QTest::keyClicks(&editor, QStringLiteral("One"));
        QTest::keyClick(&editor, Qt::Key_Return);
        QTest::keyClicks(&editor, QStringLiteral("Two"));
        QTest::keyClick(&editor, Qt::Key_Return);
        // The second Return makes the empty line, the place where the font could fall back to a
        // default.
        QTest::keyClick(&editor, Qt::Key_Return);
        QTest::keyClicks(&editor, QStringLiteral("Four"));
        // The text, and each run that is not in the record's font and size.
        const auto fontsOf = [&family](const StyledText& text) {
            // The first entry is the text without the blank the new record starts with. Every run
            // in another font or size adds an entry, so a list with just the text means that all
            // runs match.
            QStringList found{text.PlainText().trimmed()};
            for (const StyleRun& run : text.Runs()) {
                if (run.fontName != family || run.size != 17.0) {
                    found.append(QStringLiteral("\"%1\" in \"%2\" %3 pt").arg(run.text, run.fontName).arg(run.size));
                }
            }
            return found;
        };
        const QStringList typed{QStringLiteral("One\nTwo\n\nFour")};
        // Checked in the editor before saving, so a font lost while typing can be told from one
        // lost on the way to the file.
        QCOMPARE(fontsOf(StyledText::FromDocument(*editor.document())), typed);
        QTest::mouseClick(window->BBUpdateRecord, Qt::LeftButton);
        QVERIFY(!Modified(*window));
        QCOMPARE(fontsOf(StoredStyledText(m_path, added)), typed);

        window->close();
        // The old window is really destroyed here, so the reopened one cannot take anything from
        // it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window = Open(m_path);
        QVERIFY(window);
        Click(*window, {1});
        QCOMPARE(ShownIDTag(*window), added);
        QCOMPARE(fontsOf(StyledText::FromDocument(*window->TARecordContents->document())), typed);
    }

    // A save that the file refuses because the project, or only its folder, cannot be written (a read-only disk,
    // which refuses root as well) says so, as the window did on opening, and keeps the text; it is no software fault.
    void aReadOnlyProjectKeepsTheTextAndSaysWhy_data()
    {
        QTest::addColumn<bool>("folderOnly");
        QTest::newRow("project file read-only") << false;
        QTest::newRow("only its folder read-only") << true;
    }

    void aReadOnlyProjectKeepsTheTextAndSaysWhy()
    {
        QFETCH(bool, folderOnly);
        // Tests that need a disk of their own are skipped with the reason where it cannot be
        // mounted.
        SmallDisk disk(4 * 1024 * 1024);
        if (!disk.IsMounted()) {
            QSKIP(qPrintable(disk.Reason()));
        }
        const QString shownPath = QDir(disk.Path()).filePath(QStringLiteral("Project.burrow"));
        // The window opens shownPath in both cases. When only the folder is to be read-only, the
        // project is made in the ordinary test folder and placed at shownPath afterwards.
        m_path = folderOnly ? m_dir.filePath(QStringLiteral("Project %1.burrow").arg(++m_number)) : shownPath;
        QVERIFY(MakeProject(m_path, {Record{QStringLiteral("R0")}, Record{QStringLiteral("R1")}}));
        if (folderOnly) {
            // The empty file gives BindFile a place for the project. It has to be made now, since
            // nothing can be created once the disk is read-only.
            QVERIFY(WriteFile(shownPath, QByteArray()));
        }
        QVERIFY2(disk.MakeReadOnly(), qPrintable(disk.Reason()));
        if (folderOnly) {
            QVERIFY2(disk.BindFile(m_path, shownPath), qPrintable(disk.Reason()));
        }

        // The window shows its own note while it opens, so the answer must be waiting before Open
        // is called.
        const std::shared_ptr<Shown> opening = QueueClick(QStringLiteral("BBAction"));
        const QPointer<WProjectView> window = Open(shownPath);
        QVERIFY(window);
        QCOMPARE(opening->Message, WProjectView::SayNoteReadOnlyProjectFile());
        Click(*window, {0});
        MyTextArea& editor = *window->TARecordContents;
        // The caret goes to the end, so the typed " kept" follows "Body 0".
        editor.moveCursor(QTextCursor::End);
        QTest::keyClicks(&editor, QStringLiteral(" kept"));
        QVERIFY(Modified(*window));

        ErrorCapture errors;
        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction"));
        QTest::mouseClick(window->BBUpdateRecord, Qt::LeftButton);
        QCOMPARE(errors.Messages, QStringList());
        QCOMPARE(note->Headline, SayProject::WindowImportantInformationHeadline());
        // Three paragraphs: the note already given on opening, the system's text for EROFS, and
        // the assurance that the changes are kept.
        QCOMPARE(note->Message, WProjectView::SayNoteReadOnlyProjectFile() + QStringLiteral("\n\n") +
                                    qt_error_string(EROFS) + QStringLiteral("\n\n") +
                                    WProjectView::SayNoteChangesKept());
        QCOMPARE(Text(*window), QStringLiteral("Body 0 kept"));
        QVERIFY(Modified(*window));
        QVERIFY(window->BBUpdateRecord->isEnabled());
        // In the folder case m_path is the project's place outside the disk; the file behind it is
        // the same one the window has open.
        QCOMPARE(Stored(m_path, IDTag(0)).Text, QStringLiteral("Body 0"));
        // Closed before the disk goes.
        CloseAll();
    }

    // A full disk (a real one, which refuses root as well) is the user's to mend: the note names the system's reason,
    // the text stays in the window, and with room again the same save stores it.
    void aFullDiskKeepsTheTextAndSaysWhy()
    {
        // A few megabytes are enough for the project and can be filled quickly.
        SmallDisk disk(4 * 1024 * 1024);
        if (!disk.IsMounted()) {
            QSKIP(qPrintable(disk.Reason()));
        }
        m_path = QDir(disk.Path()).filePath(QStringLiteral("Project.burrow"));
        QVERIFY(MakeProject(m_path, {Record{QStringLiteral("R0")}}));
        const QPointer<WProjectView> window = Open(m_path);
        QVERIFY(window);
        Click(*window, {0});
        // 262144 characters cannot fit into space the file already has, so the save must ask the
        // disk for more.
        const QString typed(256 * 1024, u'x');
        Type(*window, typed);
        // Filled only after the project is open and the text typed, so that nothing before the
        // save is short of room.
        QVERIFY(disk.FillLeaving(0));

        ErrorCapture errors;
        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction"));
        QTest::mouseClick(window->BBUpdateRecord, Qt::LeftButton);
        QCOMPARE(errors.Messages, QStringList());
        // Compared with the read-only case the first paragraph is missing: the project can be
        // written, just not at the moment.
        QCOMPARE(note->Message, qt_error_string(ENOSPC) + QStringLiteral("\n\n") + WProjectView::SayNoteChangesKept());
        QVERIFY(Modified(*window));
        QCOMPARE(Stored(m_path, IDTag(0)).Text, QStringLiteral("Body 0"));

        disk.Unfill();
        // No answer is queued this time, as the save must go through without a note.
        QTest::mouseClick(window->BBUpdateRecord, Qt::LeftButton);
        QVERIFY(!Modified(*window));
        QCOMPARE(Stored(m_path, IDTag(0)).Text, typed);
        CloseAll();
    }

    // Every edit of the record index in a project on a read-only disk: the note names the system's reason (no software
    // error window), and the list and its counter show what the file holds, not the edit.
    void aReadOnlyProjectKeepsItsRecordIndexAndSaysWhy_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("+") << "add";
        QTest::newRow("move down") << "down";
        QTest::newRow("indent") << "right";
        QTest::newRow("colour") << "colour";
        QTest::newRow("rename") << "rename";
    }

    // An index edit changes the list before the file is written, so a refused write has to be
    // undone in the list, its counter and the selection.
    void aReadOnlyProjectKeepsItsRecordIndexAndSaysWhy()
    {
        QFETCH(QString, edit);
        SmallDisk disk(4 * 1024 * 1024);
        if (!disk.IsMounted()) {
            QSKIP(qPrintable(disk.Reason()));
        }
        m_path = QDir(disk.Path()).filePath(QStringLiteral("Project.burrow"));
        QVERIFY(MakeProject(m_path, {Record{QStringLiteral("R0")}, Record{QStringLiteral("R1")}}));
        QVERIFY2(disk.MakeReadOnly(), qPrintable(disk.Reason()));
        // Answers the read-only note that comes up on opening; its text is checked in another
        // test.
        QueueClick(QStringLiteral("BBAction"));
        const QPointer<WProjectView> window = Open(m_path);
        QVERIFY(window);
        Click(*window, {0});
        // The state to return to, taken after the selection and before the edit.
        const QList<RecordIndexEntry> before = window->LBRecordIndex->Entries();
        const QString counted = window->LTotalRecords->text();

        ErrorCapture errors;
        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction"));
        if (edit == QLatin1String("add")) {
            QTest::mouseClick(window->BBRecordsAdd, Qt::LeftButton);
        } else if (edit == QLatin1String("down")) {
            QTest::mouseClick(window->BBNavigateRecordsDown, Qt::LeftButton);
        } else if (edit == QLatin1String("right")) {
            QTest::mouseClick(window->BBNavigateRecordsRight, Qt::LeftButton);
        } else if (edit == QLatin1String("colour")) {
            window->BBRecordsTextColourMenu->actions().at(1)->trigger();
        } else {
            // The title is changed in the list first and the handler then called for that cell, as
            // after an edit in place. The old title must therefore be put back from elsewhere than
            // the row.
            window->LBRecordIndex->topLevelItem(0)->setText(0, QStringLiteral("Renamed"));
            Handlers(*window).LBRecordIndex_CellAction(0, 0);
        }
        QCOMPARE(errors.Messages, QStringList());
        QCOMPARE(note->Message, WProjectView::SayNoteChangeNotSaved().arg(qt_error_string(EROFS)));
        // Compares the entries as a whole, so an indent, a colour or a move left behind would show
        // as much as a title.
        QCOMPARE(window->LBRecordIndex->Entries(), before);
        QCOMPARE(window->LTotalRecords->text(), counted);
        QCOMPARE(window->LBRecordIndex->SelectedRows(), QList<int>{0});
        // Closed before the disk goes.
        CloseAll();
    }

    // Makes one change of each kind, closes the window and checks the lot in a new one. Anything
    // kept only in the first window would be missing.
    void everythingIsThereAfterReopening()
    {
        QPointer<WProjectView> window = OpenNew(2);
        QVERIFY(window);
        CRecordIndexHandlers& handlers = Handlers(*window);
        Click(*window, {1});
        // With row 1 selected the new record goes below it and becomes row 2, which the following
        // steps work on.
        handlers.BBRecordsAdd_Action();
        Click(*window, {2});
        Type(*window, QStringLiteral("third record"));
        // Indenting raises the level from 0 to 1, which shows after reopening as three blanks
        // before the title.
        handlers.BBNavigateRecordsRight_Action();
        handlers.BBRecordsTextColour_Action(1);
        window->LBRecordIndex->topLevelItem(2)->setText(0, QStringLiteral("Renamed"));
        handlers.LBRecordIndex_CellAction(2, 0);
        window->LBRecordIndex->topLevelItem(0)->setCheckState(1, Qt::Checked);
        // The column tells the handler what was changed: 0 for the title, 1 for the check box.
        handlers.LBRecordIndex_CellAction(0, 1);
        Click(*window, {0});
        // Moves R0 below R1. The completed mark set on it as row 0 must move along, so it is
        // looked for in entry 1 afterwards.
        handlers.BBNavigateRecordsDown_Action();
        window->close();
        // close() only schedules the deletion. Running it here empties the QPointer and ends the
        // first window before the file is opened again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);

        window = Open(m_path);
        QVERIFY(window);
        QCOMPARE(Titles(*window), (QStringList{"R1", "R0", "   Renamed"}));
        const QList<RecordIndexEntry> entries = window->LBRecordIndex->Entries();
        QVERIFY(entries.at(1).Completed);
        QCOMPARE(entries.at(2).Colour, QStringLiteral("255|0|0"));
        QCOMPARE(entries.at(2).Level, 1);
        // The text was not saved by hand: it was stored when row 0 was clicked, so finding it here
        // also covers the save on leaving a row.
        Click(*window, {2});
        QCOMPARE(Text(*window), QStringLiteral("third record"));
    }
};

BWK_TEST_MAIN(TestRecords)
#include "tst_Records.moc"
