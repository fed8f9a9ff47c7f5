/*
 * Drives real project windows through Qt Test and checks what they show, which controls they
 * enable and what ends up in the project file. A typical case makes a numbered file in a shared
 * temporary folder, queues the answer to an expected dialogue, opens the file and then inspects
 * the window, the log or the database. The answer has to be queued before the opening or closing
 * call, because a modal dialogue comes up inside that call. Cases about layout, hover help or the
 * lamp build a bare window without a file. Application state is reset before each case, and
 * windows are closed after it.
 */
#include "LogReading.h"
#include "ProjectFixture.h"
#include "ProjectWindowFixture.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "core/MyBevelButton.h"
#include "core/SayProject.h"
#include "core/WMain.h"
#include "platform/MenuHandlers.h"
#include "projectwindow/MyStatusLamp.h"
#include "projectwindow/MyTextArea.h"
#include "projectwindow/ProjectFileCommands.h"
#include "projectwindow/ProjectTasksRecordSave.h"
#include "projectwindow/ProjectTasksWindowLabels.h"
#include "projectwindow/WProjectView.h"
#include "store/GeneralTasks.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

using namespace ProjectFixture;
using namespace ProjectWindowFixture;

namespace {
// Makes a file read-only for the running user while it lives: by its permissions, or for the administrator, whom
// permissions do not stop, by the file system's immutable flag where there is one.
class ReadOnlyFile
{
public:
    // Failure is not reported here: the file may still be writable afterwards, so a test has to
    // ask IsReadOnly() before it relies on the protection.
    explicit ReadOnlyFile(const QString& path) : m_path(path)
    {
        // Permission bits do not stop user 0 from writing, so a chmod would seem to work for root
        // and the project would still open writable.
        if (::geteuid() != 0) {
            // ReadOwner alone drops every write bit. The result of the call becomes the answer of
            // IsReadOnly().
            m_readOnly = QFile::setPermissions(path, QFile::ReadOwner);
            return;
        }
#ifdef Q_OS_LINUX
        // Reading access is enough for the flag calls. The descriptor stays open for the life of
        // the object, because the destructor uses it to take the flag off again.
        m_descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        int flags = 0;
        // The present flags are fetched first because FS_IOC_SETFLAGS replaces the whole set;
        // writing the immutable bit alone would drop the file's other attributes. A file system
        // without such flags fails here and leaves m_readOnly false.
        if (m_descriptor >= 0 && ::ioctl(m_descriptor, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            m_readOnly = ::ioctl(m_descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        }
#endif
    }

    // Undoes the protection by the same road the constructor took. Without this an immutable file
    // would stay behind, and the temporary folder around it could not be deleted.
    ~ReadOnlyFile()
    {
#ifdef Q_OS_LINUX
        if (m_descriptor >= 0) {
            int flags = 0;
            // Clears the bit only if this object managed to set it, and reads the flags anew so
            // that the other attributes stay as they are.
            if (m_readOnly && ::ioctl(m_descriptor, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(m_descriptor, FS_IOC_SETFLAGS, &flags);
            }
            ::close(m_descriptor);
            // On the descriptor road the permissions were not touched, so there is nothing to give
            // back below.
            return;
        }
#endif
        // Reached when no descriptor was opened, which is the normal case for an ordinary user. It
        // grants the owner reading and writing outright; the earlier mode is not remembered.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }

    // A copy would hold the same descriptor, and two destructors would then close it and reset the
    // file twice.
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Tests skip themselves when this is false, since the situation they need could not be set up.
    bool IsReadOnly() const
    {
        return m_readOnly;
    }

private:
    QString m_path;
    // Stays -1 for an ordinary user and when open() fails; the destructor chooses its way of
    // undoing by this value.
    int m_descriptor = -1;
    bool m_readOnly = false;
};
} // namespace

// Qt Test runs the private slots in the order of their declaration, calling a slot once per row
// when a slot of the same name with "_data" exists. The helpers in the plain private section are
// not slots, so they are not run as tests.
class TestWProjectView : public QObject
{
    Q_OBJECT

private:
    // One folder serves all cases and is deleted together with the test object, so files of
    // different cases lie side by side and need different names.
    QTemporaryDir m_dir;
    // Number of the project made last. Tests read it after NewProject() to work out the expected
    // title, so a second call in between changes what they compare with.
    int m_fileNumber = 0;

    // Creates a project file and returns its path, or an empty string when the file could not be
    // made. Without a password the project can be opened with the default database key, which
    // several tests use to look into the file directly.
    QString NewProject(const QList<Record>& records, const QString& extension = QStringLiteral(".burrow"),
                       const QByteArray& password = {})
    {
        // The number is raised before use, so the first project of a run is "Project 1.burrow".
        // The counter is not reset between cases, which keeps the names unique in the shared
        // folder.
        const QString path =
            QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("Project %1%2").arg(++m_fileNumber).arg(extension)));
        if (!MakeProject(path, records, password)) {
            return QString();
        }
        return path;
    }

    // Opens path the way every opener does: registered in "OpenProjectFiles", then shown.
    QPointer<WProjectView> Open(const QString& path, bool* shown = nullptr)
    {
        // Made on the heap because a closed or refused window deletes itself; the guarded pointer
        // turns null at that moment, and tests use this to see that the window is gone.
        auto* window = new WProjectView;
        const QPointer<WProjectView> guard(window);
        // A path that cannot be claimed ends here with a null pointer, and *shown keeps the value
        // the caller gave it.
        if (!ProjectFileCommands::ClaimProjectPath(path)) {
            delete window;
            return nullptr;
        }
        // A failed ShowMe() still returns the guard, as the window is deleted a little later by
        // the event loop. A pointer that is not null therefore does not prove success; tests that
        // expect a refusal look at shown.
        const bool result = window->ShowMe(path);
        if (shown != nullptr) {
            *shown = result;
        }
        return guard;
    }

    // The paths registered as open at this moment. A missing entry reads as an empty list, so
    // isEmpty() also holds when nothing was ever registered.
    static QStringList OpenProjectFiles()
    {
        return App::Instance()->DataExchange.value(QStringLiteral("OpenProjectFiles")).toStringList();
    }

    // Replaces the selection instead of adding to it; an empty list deselects everything. The row
    // numbers must exist, because topLevelItem() gives null for others and the result is used
    // unchecked.
    static void SelectRows(WProjectView& window, const QList<int>& rows)
    {
        window.LBRecordIndex->clearSelection();
        for (int row : rows) {
            window.LBRecordIndex->topLevelItem(row)->setSelected(true);
        }
        // Called directly so that the controls are refreshed even when the list's signals are
        // blocked, which deselectingEmptiesTheRecordButKeepsUnsavedWork depends on.
        window.UpdateGUI();
    }

private Q_SLOTS:
    // Runs once before the first case. mkpath() also succeeds when the folder is already there, so
    // repeated runs pass.
    void initTestCase() { QVERIFY(QDir().mkpath(App::Instance()->SystemFolder())); }

    // Runs before every case and every data row, so that claimed paths, settings and flags left by
    // one row do not reach the next.
    void init() { ResetAppState(); }

    // Runs after every case and data row, also after a failed one, so tests may leave their
    // windows open.
    void cleanup()
    {
        CloseAll();
        // Fails a case in which a dialogue came up that the test had not prepared an answer for.
        // This is how the tests without a queued click show that they stayed silent.
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
    }

    // Pins down the state between construction and ShowMe(): empty texts, an empty index and the
    // enabled states before the first refresh. Some differ from an opened empty project, where
    // TFSearch, for one, is disabled.
    void builtWindowBeforeOpening()
    {
        WProjectView window;
        QVERIFY(window.windowTitle().isEmpty());
        QCOMPARE(window.LBRecordIndex->topLevelItemCount(), 0);
        QVERIFY(window.TARecordContents->toPlainText().isEmpty());
        QVERIFY(window.LTotalRecords->text().isEmpty());
        QVERIFY(window.LInformation->text().isEmpty());

        // The entries are object names, since findChild() looks controls up by them. A control
        // renamed without its object name following, or the other way round, fails here.
        const QStringList disabled = {
            "BBRecordsDelete",     "BBRecordClone",         "BBRecordsTextColour",   "BBSearchClear",
            "BBNavigateRecordsUp", "BBNavigateRecordsDown", "BBNavigateRecordsLeft", "BBNavigateRecordsRight",
            "BBResetRecord",       "BBUpdateRecord",        "BBSearchRecordClear",   "BBAttachmentsAdd",
            "BBAttachmentsDelete", "BBAttachmentsDownload", "BBAttachmentsExecute",  "BBHyperlinksAdd",
            "BBHyperlinksDelete",  "BBHyperlinksEdit",      "BBHyperlinksView",      "BBSearch"};
        const QStringList enabled = {"BBRecordsAdd",   "BBRecordTasks",     "BBSearchRecord", "BBToggleBold",
                                     "BBToggleItalic", "BBToggleUnderline", "BBToggleNormal", "BBInsertTextTab",
                                     "BBTextColour",   "BBTextColourReset", "PMFont",         "PMFontSize",
                                     "TFSearch",       "TFSearchRecord",    "LBRecordIndex",  "TARecordContents",
                                     "LBAttachments",  "LBHyperlinks"};
        for (const QString& name : disabled) {
            QWidget* control = window.findChild<QWidget*>(name);
            // Checked before the state is read, because a name that is not found yields null and
            // the next line would crash instead of naming the control.
            QVERIFY2(control != nullptr, qPrintable(name));
            QVERIFY2(!control->isEnabled(), qPrintable(name));
        }
        for (const QString& name : enabled) {
            QWidget* control = window.findChild<QWidget*>(name);
            QVERIFY2(control != nullptr, qPrintable(name));
            QVERIFY2(control->isEnabled(), qPrintable(name));
        }
        // These only have to exist; their enabled state is left open.
        for (const char* name : {"LInformation", "LTotalRecords", "STAttachments", "STHyperlinks", "CStatus", "MyLine1",
                                 "TAPrintHelper", "TAReplacementHelper"}) {
            QVERIFY2(window.findChild<QWidget*>(QString::fromLatin1(name)) != nullptr, name);
        }
        QCOMPARE(window.BBUpdateRecord->text(), QStringLiteral("Save"));
        QCOMPARE(window.BBResetRecord->text(), QStringLiteral("Reload"));
        QCOMPARE(window.BBRecordTasks->text(), QStringLiteral("Tasks..."));
        QCOMPARE(window.BBSearch->text(), QStringLiteral("Search..."));
        QCOMPARE(window.BBSearchRecord->text(), QStringLiteral("Quick search..."));
        QCOMPARE(window.STAttachments->text(), QStringLiteral("Attachments"));
        QCOMPARE(window.STHyperlinks->text(), QStringLiteral("Hyperlinks"));
        QVERIFY(window.TimerCreateProjectBackup->isActive());
        // In milliseconds, so the timer fires every ten seconds, and it already runs before a
        // project is open.
        QCOMPARE(window.TimerCreateProjectBackup->interval(), 10000);
    }

    // Expected rectangles in the coordinates of the content area. Across, the margins are 20 on
    // each side with a gap of 12 between index and editor: at 850 that leaves 850 - 52 = 798,
    // shared as 269 and 529, and the editor begins at 20 + 269 + 12 = 301.
    void geometry_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("recordIndex");
        QTest::addColumn<QRect>("editor");
        QTest::addColumn<QRect>("attachments");
        QTest::addColumn<QRect>("hyperlinks");
        QTest::addColumn<QRect>("lamp");
        QTest::addColumn<QRect>("information");
        QTest::addColumn<QRect>("searchRecord");
        // The design size, the lowest window (230 pixels less) and a wider one.
        QTest::newRow("850 x 580") << QSize(850, 580) << QRect(20, 35, 269, 464) << QRect(301, 35, 529, 305)
                                   << QRect(301, 396, 257, 69) << QRect(573, 396, 257, 69) << QRect(484, 477, 42, 22)
                                   << QRect(20, 551, 810, 20) << QRect(301, 344, 388, 18);
        // Compared with the first row, the missing 230 pixels come out of the index (464 to 234)
        // and the editor (305 to 75). The lists below keep their height of 69 and move up by 230,
        // from 396 to 166.
        QTest::newRow("850 x 350") << QSize(850, 350) << QRect(20, 35, 269, 234) << QRect(301, 35, 529, 75)
                                   << QRect(301, 166, 257, 69) << QRect(573, 166, 257, 69) << QRect(484, 247, 42, 22)
                                   << QRect(20, 321, 810, 20) << QRect(301, 114, 388, 18);
        // W = 1150: A = 1098 → 370 and 728; B = 1083 → 355 per panel.
        QTest::newRow("1150 x 580") << QSize(1150, 580) << QRect(20, 35, 370, 464) << QRect(402, 35, 728, 305)
                                    << QRect(402, 396, 355, 69) << QRect(772, 396, 355, 69) << QRect(784, 477, 42, 22)
                                    << QRect(20, 551, 1110, 20) << QRect(402, 344, 587, 18);
    }

    // Brings the content area to the size of the row and compares the controls with the table,
    // then checks relations that hold at every size.
    void geometry()
    {
        QFETCH(QSize, size);
        WProjectView window;
        QWidget* content = window.centralWidget();
        window.show();
        // The sizes in the table are those of the content, while resize() sets the whole window.
        // The difference between the two, such as a menu or status bar, is added: if the window is
        // 20 higher than its content, 580 asks for 600.
        window.resize(window.size() - content->size() + size);
        // The resize may take effect only after events are handled, so the geometry is read once
        // the content really has the wanted size.
        QTRY_COMPARE_WITH_TIMEOUT(content->size(), size, TestWaits::EventLoopMs);

        QFETCH(QRect, recordIndex);
        QFETCH(QRect, editor);
        QFETCH(QRect, attachments);
        QFETCH(QRect, hyperlinks);
        QFETCH(QRect, lamp);
        QFETCH(QRect, information);
        QFETCH(QRect, searchRecord);
        QCOMPARE(window.LBRecordIndex->geometry(), recordIndex);
        QCOMPARE(window.TARecordContents->geometry(), editor);
        QCOMPARE(window.LBAttachments->geometry(), attachments);
        QCOMPARE(window.LBHyperlinks->geometry(), hyperlinks);
        QCOMPARE(window.STAttachments->x(), attachments.x());
        QCOMPARE(window.STHyperlinks->x(), hyperlinks.x());
        QCOMPARE(window.CStatus->geometry(), lamp);
        QCOMPARE(window.LInformation->geometry(), information);
        QCOMPARE(window.TFSearchRecord->geometry(), searchRecord);
        // QRect::right() is the last pixel inside, one less than x plus width. In the first row
        // the field ends at 301 + 388 - 1 = 688, so the button has to start at 688 + 1 + 12 = 701.
        QCOMPARE(window.TFSearchRecord->geometry().right() + 1 + 12, window.BBSearchRecord->x());
        // The counter shares the index's width and leaves 114 pixels free: 269 - 114 = 155 in the
        // first row.
        QCOMPARE(window.LTotalRecords->width(), recordIndex.width() - 114);

        // Right-locked controls keep their distance from the right edge; the left ones stay where they are.
        const int right = size.width();
        // The -1 again makes up for right() being the last pixel inside: a control whose last
        // pixel is 829 in a width of 850 leaves 850 - 829 - 1 = 20.
        QCOMPARE(right - window.PMFont->geometry().right() - 1, 20);
        QCOMPARE(right - window.BBSearchClear->geometry().right() - 1, 20);
        QCOMPARE(window.BBRecordsAdd->pos(), QPoint(20, 14));
        // Locked to the lower edge: 580 - 57 = 523 in the design size and 350 - 57 = 293 in the
        // lowest window.
        QCOMPARE(window.BBNavigateRecordsUp->pos(), QPoint(20, size.height() - 57));
        // The panel buttons end flush with their header labels.
        QCOMPARE(window.BBAttachmentsExecute->geometry().right(), attachments.right());
        QCOMPARE(window.BBHyperlinksView->geometry().right(), hyperlinks.right());
        // The scratch areas never show, whatever the size.
        QVERIFY(!window.TAPrintHelper->isVisible());
        QVERIFY(!window.TAReplacementHelper->isVisible());
    }

    // Asks for less than the minimum in both directions and expects the content to stop at 850 by
    // 350. The limit sits on the content, not on the window, so bars around it come on top.
    void windowCannotShrinkBelowItsMinimum()
    {
        WProjectView window;
        window.show();
        QCOMPARE(window.centralWidget()->minimumSize(), QSize(850, 350));
        window.resize(400, 200);
        QTRY_VERIFY_WITH_TIMEOUT(window.centralWidget()->width() >= 850, TestWaits::EventLoopMs);
        QVERIFY(window.centralWidget()->height() >= 350);
    }

    // Covers the plain way of opening: no password, two records, no dialogue and no error. Both
    // the visible texts and the values kept in ProjectData and in the item roles are checked,
    // because other code reads the latter.
    void openedProjectShowsTitleDescriptionAndIndex()
    {
        // The second record also sets the optional fields. The checks below find true as the
        // ticked box in column 1, level 1 as three spaces before the title and as the tag of
        // column 0, and the colour as the tag of column 1.
        const QString path = NewProject(
            {{QStringLiteral("First"), false, 0}, {QStringLiteral("Second"), true, 1, QStringLiteral("255|0|0")}});
        QVERIFY(!path.isEmpty());
        ErrorCapture errors;
        bool shown = false;
        const QPointer<WProjectView> window = Open(path, &shown);
        QVERIFY(shown);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Project %1").arg(m_fileNumber));
        // Only the beginning is compared; what follows the bar is left open.
        QVERIFY(window->ProjectData.value(QStringLiteral("Description"))
                    .toString()
                    .startsWith(QStringLiteral("Project %1.burrow | ").arg(m_fileNumber)));
        QCOMPARE(window->LInformation->text(), window->ProjectData.value(QStringLiteral("Description")).toString());
        QCOMPARE(window->ProjectData.value(QStringLiteral("FileName")).toString(),
                 QStringLiteral("Project %1.burrow").arg(m_fileNumber));
        // With the default key the entry is missing altogether rather than set to a false value.
        // passwordProjectOpensOnlyAfterThePrompt checks the other case, where it holds the text
        // TRUE.
        QVERIFY(!window->ProjectData.contains(QStringLiteral("CustomKeyFlag")));

        QCOMPARE(window->LBRecordIndex->topLevelItemCount(), 2);
        QTreeWidgetItem* second = window->LBRecordIndex->topLevelItem(1);
        QCOMPARE(second->text(0), QStringLiteral("   Second"));
        QCOMPARE(second->data(0, WProjectView::RowTagRole).toString(), IDTag(1));
        QCOMPARE(second->data(0, WProjectView::CellTagRole).toString(), QStringLiteral("1"));
        QCOMPARE(second->data(1, WProjectView::CellTagRole).toString(), QStringLiteral("255|0|0"));
        QCOMPARE(second->checkState(1), Qt::Checked);
        QCOMPARE(window->LBRecordIndex->topLevelItem(0)->checkState(1), Qt::Unchecked);
        // Opening selects no record, which is why the editor shows the help text and is disabled
        // further down.
        QCOMPARE(window->LBRecordIndex->selectedItems().size(), 0);
        QCOMPARE(window->LTotalRecords->text(), QStringLiteral("2 records"));
        QVERIFY(errors.Messages.isEmpty());

        // Opened with the default key, the empty editor carries the note about setting an own key.
        QVERIFY(window->TARecordContents->toPlainText().startsWith(QStringLiteral("\n• Click on the button „+“")));
        QVERIFY(window->TARecordContents->toPlainText().endsWith(QStringLiteral("entry „Edit project information“.")));
        QVERIFY(window->TARecordContents->toPlainText().contains(
            QStringLiteral("status bar at the bottom of this window.\n\n★ Important security note !\n")));
        QVERIFY(!window->TARecordContents->isEnabled());
    }

    // The project extension goes from the title whatever its case; another extension is part of
    // the name and stays.
    void titleLeavesOutOnlyTheProjectExtension_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("titleEnd");
        QTest::newRow("small letters") << QStringLiteral(".burrow") << QString();
        QTest::newRow("capitals") << QStringLiteral(".BURROW") << QString();
        QTest::newRow("other extension") << QStringLiteral(".db") << QStringLiteral(".db");
    }

    // The number differs in each row, so a file "Project 4.BURROW" must give "Project 4", while
    // "Project 5.db" keeps its whole name.
    void titleLeavesOutOnlyTheProjectExtension()
    {
        QFETCH(QString, extension);
        QFETCH(QString, titleEnd);
        const QString path = NewProject({}, extension);
        const QPointer<WProjectView> window = Open(path);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Project %1").arg(m_fileNumber) + titleEnd);
        QCOMPARE(window->LTotalRecords->text(), QStringLiteral("No records"));
    }

    // Cloning needs exactly one selected record, whereas deleting and colouring work with one or
    // more. Rows 0 and 2 show that the selection need not be connected.
    void controlStatesFollowTheSelection_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<bool>("deleteEnabled");
        QTest::addColumn<bool>("cloneEnabled");
        QTest::addColumn<bool>("colourEnabled");
        QTest::newRow("none") << QList<int>{} << false << false << false;
        QTest::newRow("one") << QList<int>{1} << true << true << true;
        QTest::newRow("two") << QList<int>{0, 2} << true << false << true;
    }

    // Checks the refresh for no, one and two selected records in a project with three. The editor
    // tools and the attachment controls in the list follow the simple question whether anything is
    // selected.
    void controlStatesFollowTheSelection()
    {
        QFETCH(QList<int>, rows);
        QFETCH(bool, deleteEnabled);
        QFETCH(bool, cloneEnabled);
        QFETCH(bool, colourEnabled);
        const QPointer<WProjectView> window =
            Open(NewProject({{QStringLiteral("A")}, {QStringLiteral("B")}, {QStringLiteral("C")}}));
        QVERIFY(window);
        // Filled beforehand so that the check further down can tell a field that was cleared from
        // one that was empty all along.
        window->TFSearchRecord->setText(QStringLiteral("typed"));
        SelectRows(*window, rows);

        QCOMPARE(window->BBRecordsDelete->isEnabled(), deleteEnabled);
        QCOMPARE(window->BBRecordClone->isEnabled(), cloneEnabled);
        QCOMPARE(window->BBRecordsTextColour->isEnabled(), colourEnabled);
        const bool selected = !rows.isEmpty();
        for (QWidget* tool : QList<QWidget*>{window->BBToggleNormal, window->BBToggleBold, window->BBToggleItalic,
                                             window->BBToggleUnderline, window->BBInsertTextTab, window->BBTextColour,
                                             window->BBTextColourReset, window->PMFontSize, window->PMFont,
                                             window->TARecordContents, window->TFSearchRecord, window->BBAttachmentsAdd,
                                             window->LBAttachments, window->LBHyperlinks}) {
            QVERIFY2(tool->isEnabled() == selected, qPrintable(tool->objectName()));
        }
        // The quick search belongs to the selected record: its text is dropped when nothing is
        // selected and kept otherwise.
        QCOMPARE(window->TFSearchRecord->text().isEmpty(), !selected);
        // Selecting a record is not a change, so there is nothing to save or to reload yet.
        QVERIFY(!window->BBUpdateRecord->isEnabled());
        QVERIFY(!window->BBResetRecord->isEnabled());
        // With records present the project search field is open; its button follows whether the field holds text.
        QVERIFY(window->TFSearch->isEnabled());
        QVERIFY(!window->BBSearch->isEnabled());
        // Typing is followed by an explicit refresh, so the check covers the rule inside
        // UpdateGUI() and does not depend on a signal having run it.
        QTest::keyClicks(window->TFSearch, QStringLiteral("query"));
        window->UpdateGUI();
        QVERIFY(window->BBSearch->isEnabled());
        QVERIFY(window->BBRecordTasks->isEnabled());
    }

    // With no record selected the editor is disabled, yet its long help text has to remain
    // readable, so the scroll bar and the wheel must work on a disabled editor.
    void theHelpTextOfANewProjectCanBeScrolledToItsEnd()
    {
        const QPointer<WProjectView> window = Open(NewProject({}));
        QVERIFY(window);
        // The scroll range depends on the text being laid out in a window that is really on the
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(!window->TARecordContents->isEnabled());
        QVERIFY(window->TARecordContents->toPlainText().contains(QStringLiteral("Important security note")));
        QScrollBar* bar = window->TARecordContents->verticalScrollBar();
        // Without a range there would be nothing to scroll, and the checks that follow would prove
        // nothing.
        QTRY_VERIFY_WITH_TIMEOUT(bar->maximum() > 0, TestWaits::EventLoopMs);
        QCOMPARE(bar->value(), 0);

        // A click on the scroll bar's track below its handle pages down.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - bar->width() - 4));
        // The click point lies one bar width plus 4 pixels above the bottom, to clear an arrow
        // button at the end, taken to be square. For a bar 16 wide and 300 high that is (8, 280).
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, TestWaits::EventLoopMs);
        const int paged = bar->value();
        // The wheel over the text scrolls on.
        QWidget* viewport = window->TARecordContents->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        // An angle of -120 stands for one notch of a usual mouse wheel towards the user, which
        // scrolls down.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        // The page step may already have reached the end, where the wheel cannot move any further;
        // this counts as correct too.
        QVERIFY(bar->value() > paged || bar->value() == bar->maximum());
        // The text itself stays out of reach of the keyboard and the mouse.
        QVERIFY(!window->TARecordContents->isEnabled());
    }

    // A project that cannot be written still opens, but the user is told at once that changes will
    // be lost, instead of finding out at the first save.
    void aProjectFileThatCannotBeWrittenIsAnnouncedAtOpening()
    {
        const QString path = NewProject({{QStringLiteral("A")}});
        // Has to exist before the opening and to outlive the window, since its destructor makes
        // the file writable again. Leaving through QSKIP runs the destructor as well.
        const ReadOnlyFile readOnly(path);
        if (!readOnly.IsReadOnly()) {
            QSKIP("this system offers no way to make a file read-only for this user");
        }
        // Queued before Open(), because the note is modal and Open() would not return until it is
        // answered. The texts in the returned object are filled in when the note appears, so they
        // are read after the opening.
        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction"));
        const QPointer<WProjectView> window = Open(path);
        QVERIFY(window);
        QCOMPARE(note->Headline, QStringLiteral("Important note !"));
        QVERIFY(note->Message.contains(QStringLiteral("changes cannot be saved")));
        window->close();
    }

    // Counterpart of the case above: no click is queued, so a needless note would be counted as
    // unanswered.
    void aWritableProjectFileOpensWithoutANote()
    {
        const QPointer<WProjectView> window = Open(NewProject({{QStringLiteral("A")}}));
        QVERIFY(window);
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
        window->close();
    }

    // With no records there is nothing to search, delete or clone. Adding a record is the way out
    // and has to stay available.
    void emptyProjectDisablesSearchAndRecordButtons()
    {
        const QPointer<WProjectView> window = Open(NewProject({}));
        QVERIFY(window);
        for (QWidget* control : QList<QWidget*>{window->TFSearch, window->BBSearch, window->BBRecordsDelete,
                                                window->BBRecordClone, window->BBRecordsTextColour,
                                                window->BBUpdateRecord, window->BBResetRecord, window->BBToggleBold}) {
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        }
        QVERIFY(window->BBRecordsAdd->isEnabled());
    }

    // Deselecting clears the record's text and lists only if nothing in them is unsaved. Both
    // halves start from the same contents, so the difference comes from the modified state alone.
    void deselectingEmptiesTheRecordButKeepsUnsavedWork()
    {
        const QPointer<WProjectView> window = Open(NewProject({{QStringLiteral("A")}}));
        QVERIFY(window);
        SelectRows(*window, {0});
        // Fills the editor without this counting as an edit by the user, so the record is still
        // unchanged for the first half. The second half sets the text directly and marks the
        // record itself.
        window->TARecordContents->FillQuietly(
            [&window] { window->TARecordContents->setPlainText(QStringLiteral("my text")); });
        window->LBHyperlinks->addItem(QStringLiteral("link"));
        window->LBAttachments->addItem(QStringLiteral("file"));

        // Unchanged record: the selection goes, the help text and empty lists come.
        SelectRows(*window, {});
        QVERIFY(window->TARecordContents->toPlainText().contains(QStringLiteral("Click on the button")));
        QCOMPARE(window->LBHyperlinks->count(), 0);
        QCOMPARE(window->LBAttachments->count(), 0);

        // Modified record: its text and lists stay, so that a later save cannot store the help text.
        SelectRows(*window, {0});
        window->TARecordContents->setPlainText(QStringLiteral("my text"));
        window->LBHyperlinks->addItem(QStringLiteral("link"));
        // Marks the record as having unsaved changes; from here on a refresh must leave the text
        // and lists alone.
        window->UpdateGUIRecordModified();
        {
            // The refresh alone, without the selection handler (which would store the record first).
            const QSignalBlocker quiet(window->LBRecordIndex);
            SelectRows(*window, {});
        }
        // Had the help text replaced this, a later save would write it into the record.
        QCOMPARE(window->TARecordContents->toPlainText(), QStringLiteral("my text"));
        QCOMPARE(window->LBHyperlinks->count(), 1);
        // The editor is locked because nothing is selected, but the save button stays open, so the
        // kept changes can still be stored.
        QVERIFY(!window->TARecordContents->isEnabled());
        QVERIFY(window->BBUpdateRecord->isEnabled());
    }

    // A refresh puts the caption back whatever stood there before, so a waiting text set during a
    // save cannot remain on the button.
    void saveButtonCaptionIsRestored()
    {
        WProjectView window;
        window.BBUpdateRecord->setText(QStringLiteral("Please wait..."));
        window.UpdateGUI();
        QCOMPARE(window.BBUpdateRecord->text(), QStringLiteral("Save"));
    }

    // An invalid QVariant in "found" means that the search result is not entered at all, as before
    // any search. A result of 0 is a separate row and has to read the same as no result.
    void recordCounter_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QVariant>("found");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << QVariant() << QStringLiteral("No records");
        QTest::newRow("one") << 1 << QVariant() << QStringLiteral("1 record");
        QTest::newRow("two") << 2 << QVariant() << QStringLiteral("2 records");
        QTest::newRow("1250") << 1250 << QVariant() << QStringLiteral("1250 records");
        QTest::newRow("found 0 adds nothing") << 12 << QVariant(0) << QStringLiteral("12 records");
        QTest::newRow("found 3 of 12") << 12 << QVariant(3) << QStringLiteral("12 records (3 found)");
        QTest::newRow("one of one") << 1 << QVariant(1) << QStringLiteral("1 record (1 found)");
        QTest::newRow("found in empty list") << 0 << QVariant(2) << QStringLiteral("No records (2 found)");
    }

    // The counter is worked out from the rows of the list and the number of hits in ProjectData,
    // so the test needs no project file.
    void recordCounter()
    {
        QFETCH(int, rows);
        QFETCH(QVariant, found);
        QFETCH(QString, text);
        WProjectView window;
        for (int i = 0; i < rows; ++i) {
            // Giving the list as parent appends the item and hands over its ownership, so nothing
            // has to be deleted here.
            new QTreeWidgetItem(window.LBRecordIndex, QStringList{QStringLiteral("r")});
        }
        if (found.isValid()) {
            window.ProjectData.insert(QStringLiteral("LastSearchFoundRecords"), found);
        }
        // Called twice to show that the text is built anew each time. If it were appended to the
        // old one, the second call would give something like "12 records (3 found) (3 found)". It
        // also has to report success when nothing changes.
        QVERIFY(ProjectTasks::UpdateRecordCount(window));
        QVERIFY(ProjectTasks::UpdateRecordCount(window));
        QCOMPARE(window.LTotalRecords->text(), text);
    }

    // The line at the bottom has two uses, told apart by colour: grey for the project description
    // and blue for the help of the control under the mouse. An empty text asks for the
    // description.
    void informationLineAndHoverHelp()
    {
        WProjectView window;
        // Reads the palette on every call, so each comparison sees the colour of that moment.
        const auto colour = [&window] {
            return window.LInformation->palette().color(QPalette::WindowText);
        };

        // No description has been entered yet, so the line falls back to an empty text, in the
        // grey of the description.
        ProjectTasks::ShowInformation(window, QString());
        QVERIFY(window.LInformation->text().isEmpty());
        QCOMPARE(colour(), QColor(96, 96, 96));
        // Three blanks are not an empty text: they are shown as they are and in the colour of
        // help, so the rule is emptiness and not whether anything can be seen.
        ProjectTasks::ShowInformation(window, QStringLiteral("   "));
        QCOMPARE(window.LInformation->text(), QStringLiteral("   "));
        QCOMPARE(colour(), QColor(22, 62, 255));

        window.ProjectData.insert(QStringLiteral("Description"), QStringLiteral("My vault"));
        // The events are sent straight to the controls, so no mouse pointer is needed and the
        // window need not be shown.
        QEvent enter(QEvent::Enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(window.PMFont, &enter);
        const QString fontHelp =
            QStringLiteral("Change font size and style. Change existing text by selecting it first.");
        QCOMPARE(window.LInformation->text(), fontHelp);
        QApplication::sendEvent(window.PMFont, &leave);
        QApplication::sendEvent(window.PMFontSize, &enter);
        QCOMPARE(window.LInformation->text(), fontHelp);
        QCOMPARE(colour(), QColor(22, 62, 255));
        QApplication::sendEvent(window.PMFontSize, &leave);
        // After leaving a control the line shows the description again, in grey, and not the help
        // that was there before.
        QCOMPARE(window.LInformation->text(), QStringLiteral("My vault"));
        QCOMPARE(colour(), QColor(96, 96, 96));

        // No leave event follows for this button on purpose: its help has to be still there for
        // the next check.
        QApplication::sendEvent(window.BBSearchRecordClear, &enter);
        QCOMPARE(window.LInformation->text(), QStringLiteral("Reset the current search."));
        // Controls without help leave the line alone.
        QApplication::sendEvent(window.LTotalRecords, &leave);
        // Had the label reacted to the leave event, the line would have gone back to "My vault".
        QCOMPARE(window.LInformation->text(), QStringLiteral("Reset the current search."));
    }

    // One row per control with its help text word for word; any change of wording in the program
    // has to be made here too. Some controls share a text, such as the two font menus and the two
    // buttons that reset a search.
    void hoverTextOfEveryControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("english");
        QTest::newRow("LBRecordIndex") << QStringLiteral("LBRecordIndex")
                                       << QStringLiteral(
                                              "Project overview. Click to select or double-click to edit. Drag entries "
                                              "with mouse to rearrange records. Context menu for additional tasks.");
        QTest::newRow("BBRecordsAdd") << QStringLiteral("BBRecordsAdd")
                                      << QStringLiteral("Add a record to the database.");
        QTest::newRow("BBRecordsDelete") << QStringLiteral("BBRecordsDelete")
                                         << QStringLiteral("Delete all marked records from the database.");
        QTest::newRow("BBRecordClone") << QStringLiteral("BBRecordClone")
                                       << QStringLiteral("Insert a copy of the selected record.");
        QTest::newRow("BBNavigateRecordsUp")
            << QStringLiteral("BBNavigateRecordsUp")
            << QStringLiteral("Move record one step up (or drag & drop entries with the mouse).");
        QTest::newRow("BBNavigateRecordsDown")
            << QStringLiteral("BBNavigateRecordsDown")
            << QStringLiteral("Move record one step down (or drag & drop entries with the mouse).");
        QTest::newRow("BBNavigateRecordsLeft")
            << QStringLiteral("BBNavigateRecordsLeft") << QStringLiteral("Move record to the left.");
        QTest::newRow("BBNavigateRecordsRight")
            << QStringLiteral("BBNavigateRecordsRight") << QStringLiteral("Move record to the right.");
        QTest::newRow("BBRecordsTextColour") << QStringLiteral("BBRecordsTextColour")
                                             << QStringLiteral("Choose a different text colour for this record.");
        QTest::newRow("BBRecordTasks") << QStringLiteral("BBRecordTasks")
                                       << QStringLiteral("Perform various tasks related to the project.");
        QTest::newRow("TFSearch") << QStringLiteral("TFSearch")
                                  << QStringLiteral("Search the entire project by keywords or phrases (index, record "
                                                    "contents, attachments, hyperlinks).");
        QTest::newRow("BBSearch") << QStringLiteral("BBSearch")
                                  << QStringLiteral("Start searching (found records will be highlighted in the index). "
                                                    "Press CTRL/Command + E to search and replace.");
        QTest::newRow("BBSearchClear") << QStringLiteral("BBSearchClear")
                                       << QStringLiteral("Reset the current search.");
        QTest::newRow("TARecordContents")
            << QStringLiteral("TARecordContents")
            << QStringLiteral("Contents of the currently selected record. Context menu for tools.");
        QTest::newRow("BBUpdateRecord") << QStringLiteral("BBUpdateRecord")
                                        << QStringLiteral("Save the current record to the project file.");
        QTest::newRow("BBResetRecord") << QStringLiteral("BBResetRecord")
                                       << QStringLiteral("Discard unsaved changes of the current record.");
        QTest::newRow("PMFont") << QStringLiteral("PMFont")
                                << QStringLiteral(
                                       "Change font size and style. Change existing text by selecting it first.");
        QTest::newRow("PMFontSize") << QStringLiteral("PMFontSize")
                                    << QStringLiteral(
                                           "Change font size and style. Change existing text by selecting it first.");
        QTest::newRow("BBToggleBold")
            << QStringLiteral("BBToggleBold")
            << QStringLiteral(
                   "Toggle bold text style (shortcut: CTRL/Command + B). Change existing text by selecting it first.");
        QTest::newRow("BBToggleItalic") << QStringLiteral("BBToggleItalic")
                                        << QStringLiteral("Toggle italic text style (shortcut: CTRL/Command + I). "
                                                          "Change existing text by selecting it first.");
        QTest::newRow("BBToggleUnderline") << QStringLiteral("BBToggleUnderline")
                                           << QStringLiteral("Toggle underline text style (shortcut: CTRL/Command + "
                                                             "U). Change existing text by selecting it first.");
        QTest::newRow("BBToggleNormal") << QStringLiteral("BBToggleNormal")
                                        << QStringLiteral(
                                               "Toggle normal text style. Change existing text by selecting it first.");
        QTest::newRow("BBTextColour")
            << QStringLiteral("BBTextColour")
            << QStringLiteral("Choose a different text colour. Change existing text by selecting it first.");
        QTest::newRow("BBTextColourReset")
            << QStringLiteral("BBTextColourReset") << QStringLiteral("Reset the text colour to its default value.");
        QTest::newRow("BBInsertTextTab")
            << QStringLiteral("BBInsertTextTab")
            << QStringLiteral("Insert a tabulator (used to build tables or to create hierarchical lists).");
        QTest::newRow("TFSearchRecord") << QStringLiteral("TFSearchRecord")
                                        << QStringLiteral("Do a quick search for keywords or phrases.");
        QTest::newRow("BBSearchRecord") << QStringLiteral("BBSearchRecord")
                                        << QStringLiteral(
                                               "Start searching. Press CTRL/Command + E to search and replace.");
        QTest::newRow("BBSearchRecordClear")
            << QStringLiteral("BBSearchRecordClear") << QStringLiteral("Reset the current search.");
        QTest::newRow("LBAttachments") << QStringLiteral("LBAttachments")
                                       << QStringLiteral(
                                              "Attachments. Click to select, double-click to execute, context menu for "
                                              "tasks, DEL key removes an entry, drag & drop supported.");
        QTest::newRow("BBAttachmentsAdd")
            << QStringLiteral("BBAttachmentsAdd")
            << QStringLiteral("Add an attachment to the current record (file will be saved encrypted).");
        QTest::newRow("BBAttachmentsDelete")
            << QStringLiteral("BBAttachmentsDelete")
            << QStringLiteral("Delete the selected attachment from the current record.");
        QTest::newRow("BBAttachmentsDownload") << QStringLiteral("BBAttachmentsDownload")
                                               << QStringLiteral("Save the selected file to your local computer.");
        QTest::newRow("BBAttachmentsExecute") << QStringLiteral("BBAttachmentsExecute")
                                              << QStringLiteral("Open the selected file (by using its default app).");
        QTest::newRow("LBHyperlinks") << QStringLiteral("LBHyperlinks")
                                      << QStringLiteral("Hyperlinks of the current record. Click to select or "
                                                        "double-click to open. Press DEL key to remove an entry.");
        QTest::newRow("BBHyperlinksAdd") << QStringLiteral("BBHyperlinksAdd")
                                         << QStringLiteral("Add a hyperlink to the current record.");
        QTest::newRow("BBHyperlinksDelete") << QStringLiteral("BBHyperlinksDelete")
                                            << QStringLiteral("Delete the selected hyperlink from the current record.");
        QTest::newRow("BBHyperlinksView") << QStringLiteral("BBHyperlinksView")
                                          << QStringLiteral("Visit all selected hyperlinks using your webbrowser.");
        QTest::newRow("BBHyperlinksEdit")
            << QStringLiteral("BBHyperlinksEdit") << QStringLiteral("Edit the selected hyperlink.");
    }

    // Runs the whole round for one control: entering shows its text, leaving brings the
    // description back. The second half proves that the control is connected for both events.
    void hoverTextOfEveryControl()
    {
        QFETCH(QString, control);
        QFETCH(QString, english);
        WProjectView window;
        // Entered by hand because no project is open; otherwise leaving would show an empty line,
        // which is harder to tell from a line that was merely cleared.
        window.ProjectData.insert(QStringLiteral("Description"), QStringLiteral("My vault"));
        QWidget* hovered = window.findChild<QWidget*>(control);
        QVERIFY(hovered != nullptr);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(hovered, &enter);
        QCOMPARE(window.LInformation->text(), english);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(hovered, &leave);
        QCOMPARE(window.LInformation->text(), QStringLiteral("My vault"));
    }

    // The order of precedence in one table: loading and saving win over unsaved changes, and these
    // win over the resting state.
    void statusLamp_data()
    {
        QTest::addColumn<QVariantMap>("state");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("nothing set") << QVariantMap{} << QColor(120, 152, 255);
        QTest::newRow("modified") << QVariantMap{{"CurrentRecordModifiedFlag", true}} << QColor(178, 243, 226);
        QTest::newRow("saving wins") << QVariantMap{{"SavingInProgress", true}, {"CurrentRecordModifiedFlag", true}}
                                     << QColor(255, 232, 64);
        QTest::newRow("loading with changes")
            << QVariantMap{{"LoadingInProgress", true}, {"CurrentRecordModifiedFlag", true}} << QColor(255, 232, 64);
    }

    // Draws the lamp for a given state and samples single pixels of the picture.
    void statusLamp()
    {
        QFETCH(QVariantMap, state);
        QFETCH(QColor, fill);
        WProjectView window;
        // Replaces the whole map, so no entry left by the constructor can influence the colour.
        window.ProjectData = state;
        // grab() paints the widget into a picture even though the window is not shown.
        const QImage image = window.CStatus->grab().toImage();
        // The coordinates are pixels of the picture, so they fit a screen scale of 1. The first
        // two points lie in the filled part and the next two on the grey edge.
        QCOMPARE(image.pixelColor(20, 10), fill);
        QCOMPARE(image.pixelColor(39, 19), fill);
        QCOMPARE(image.pixelColor(0, 0), QColor(160, 160, 160));
        QCOMPARE(image.pixelColor(0, 19), QColor(160, 160, 160));
        // The geometry test gives the lamp 42 by 22 pixels, so this is its last pixel; it has to
        // stay transparent, as the drawing does not reach that corner.
        QCOMPARE(image.pixelColor(41, 21).alpha(), 0);
    }

    // Styled text from other programs has to lose its formatting on every road into the editor:
    // the paste action, paste() itself and the Edit menu.
    void pasteBringsPlainTextOnly()
    {
        WProjectView window;
        // The clipboard offers both forms, as a browser does. With plain text alone the test could
        // not tell whether the styled form was passed over. setMimeData() takes over the object.
        auto* styled = new QMimeData;
        styled->setHtml(QStringLiteral("<b>bold</b> words"));
        styled->setText(QStringLiteral("bold words"));
        QGuiApplication::clipboard()->setMimeData(styled);
        window.TARecordContents->setPlainText(QStringLiteral("ab"));
        QTextCursor cursor = window.TARecordContents->textCursor();
        // Puts the cursor between the two letters, so the result "a" + "bold words" + "b" also
        // proves that the text goes in at the cursor and not at the end.
        cursor.setPosition(1);
        window.TARecordContents->setTextCursor(cursor);
        QVERIFY(window.TARecordContents->_EditPaste_Action());
        QCOMPARE(window.TARecordContents->toPlainText(), QStringLiteral("abold wordsb"));
        // toPlainText() cannot reveal formatting that came along, whereas the HTML would carry the
        // bold run as a font weight.
        QVERIFY(!window.TARecordContents->toHtml().contains(QStringLiteral("font-weight:700")));

        // Keyboard paste takes the same road.
        window.TARecordContents->selectAll();
        window.TARecordContents->paste();
        QCOMPARE(window.TARecordContents->toPlainText(), QStringLiteral("bold words"));

        // The Edit menu's paste reaches the editor while it has the focus.
        window.show();
        // A widget gets the keyboard focus only in an active window, and the menu command goes to
        // the editor that has the focus.
        QApplication::setActiveWindow(&window);
        window.TARecordContents->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(window.TARecordContents->hasFocus(), TestWaits::EventLoopMs);
        window.TARecordContents->clear();
        // The editor was emptied first, so the text can only come from this command.
        QVERIFY(MenuHandlers::Dispatch(QStringLiteral("EditPaste")));
        QCOMPARE(window.TARecordContents->toPlainText(), QStringLiteral("bold words"));

        // Only a picture: nothing changes, and the paste still counts as handled.
        auto* picture = new QMimeData;
        picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
        QGuiApplication::clipboard()->setMimeData(picture);
        // True means that the paste was dealt with, not that something was inserted.
        QVERIFY(window.TARecordContents->_EditPaste_Action());
        QCOMPARE(window.TARecordContents->toPlainText(), QStringLiteral("bold words"));
    }

    // Both attempts happen in one prompt: a wrong password must leave it open with a message, and
    // the right one must close it and open the project.
    void passwordProjectOpensOnlyAfterThePrompt()
    {
        const QString path = NewProject({{QStringLiteral("Secret")}}, QStringLiteral(".burrow"), "s3cret pass");
        QString statusAfterWrong;
        QColor statusColour;
        // Runs while Open() waits for the prompt. It captures local variables by reference, which
        // works because Open() is called further down in the same function.
        ModalSeam::QueueDialogHandler([&](QDialog& prompt) {
            auto* field = prompt.findChild<QLineEdit*>(QStringLiteral("TFPassword"));
            auto* open = prompt.findChild<QAbstractButton*>(QStringLiteral("BBAction1"));
            auto* status = prompt.findChild<QLabel*>(QStringLiteral("LStatus"));
            // The right password in capitals, so this attempt also shows that upper and lower case
            // count.
            field->setText(QStringLiteral("S3CRET PASS"));
            open->click();
            // Taken right after the failed attempt, before the second one can change the label.
            statusAfterWrong = status->text();
            statusColour = status->palette().color(QPalette::WindowText);
            field->setText(QStringLiteral("s3cret pass"));
            open->click();
            // The second click has set the result by now, and this value is what the opening code
            // gets as the answer of the dialogue.
            return prompt.result();
        });
        bool shown = false;
        const QPointer<WProjectView> window = Open(path, &shown);
        QVERIFY(shown);
        QCOMPARE(statusAfterWrong, QStringLiteral("Unfortunately, the password does not match. Please try again."));
        QCOMPARE(statusColour, QColor(255, 0, 0));
        // The flag is stored as the text TRUE and not as a bool, so it is compared as text.
        QCOMPARE(window->ProjectData.value(QStringLiteral("CustomKeyFlag")).toString(), QStringLiteral("TRUE"));
        QCOMPARE(window->LBRecordIndex->topLevelItemCount(), 1);
        // Opened with an own password: the help text comes without the key note.
        QVERIFY(!window->TARecordContents->toPlainText().contains(QStringLiteral("Important security note")));
    }

    // Uses a stored project file instead of one made by the running code, so a change in how keys
    // or files are handled shows up even if writing and reading still agree with each other.
    void storedPasswordProjectOpensAfterThePromptOnly()
    {
        const QString path = m_dir.filePath(QStringLiteral("Locked with password.burrow"));
        QVERIFY(QFile::copy(QStringLiteral(BWK_TEST_DATA_DIR "/projectwindow/Locked with password.burrow"), path));
        // QFile::copy() takes over the permissions of the source. From a read-only source tree the
        // copy could not be written, and the note about this would come up as a dialogue nobody
        // answers.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

        int prompts = 0;
        // Queues the answer to one prompt. The password is captured by value because the handler
        // runs after this lambda has returned; the counter is captured by reference and lives in
        // the test function.
        const auto answer = [&prompts](const QString& password) {
            ModalSeam::QueueDialogHandler([&prompts, password](QDialog& prompt) {
                ++prompts;
                prompt.findChild<QLineEdit*>(QStringLiteral("TFPassword"))->setText(password);
                prompt.findChild<QAbstractButton*>(QStringLiteral("BBAction1"))->click();
                // A refused password leaves the prompt open, so it is cancelled here to let Open()
                // return.
                if (prompt.result() != QDialog::Accepted) {
                    prompt.findChild<QAbstractButton*>(QStringLiteral("BBAction2"))->click();
                }
                return prompt.result();
            });
        };
        // Differs from the accepted password only in its capitals and has to be refused.
        answer(QStringLiteral("correct horse 7"));
        bool shown = true;
        QPointer<WProjectView> window = Open(path, &shown);
        QVERIFY(!shown);
        // One prompt per opening: the cancelled attempt must not ask a second time.
        QCOMPARE(prompts, 1);

        answer(QStringLiteral("Correct Horse 7"));
        // Works only if the refused opening has given the path free again, since Open() has to
        // claim it once more.
        window = Open(path, &shown);
        QVERIFY(shown);
        QCOMPARE(prompts, 2);
        QCOMPARE(window->windowTitle(), QStringLiteral("Locked with password"));
        QCOMPARE(window->LBRecordIndex->topLevelItemCount(), 2);
        QCOMPARE(window->LBRecordIndex->topLevelItem(1)->text(0), QStringLiteral("   Passport numbers"));
    }

    // Cancelling has to undo everything that opening had begun: the window goes and the path is no
    // longer registered.
    void cancelledPromptLeavesNoWindowAndFreesThePath()
    {
        const QString path = NewProject({}, QStringLiteral(".burrow"), "s3cret pass");
        QueueClick(QStringLiteral("BBAction2"));
        bool shown = true;
        const QPointer<WProjectView> window = Open(path, &shown);
        QVERIFY(!shown);
        // The window is deleted through the event loop after ShowMe() has returned, hence the wait
        // instead of a direct check.
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), TestWaits::EventLoopMs);
        QVERIFY(OpenProjectFiles().isEmpty());
        // The same file can be opened again at once.
        QVERIFY(ProjectFileCommands::ClaimProjectPath(path));
    }

    // Five things that carry the project extension without being a project. The kind becomes part
    // of the file name; the reason is looked for in the log, while the user gets the same plain
    // sentence in every row.
    void filesThatAreNoProjectAreNamedSoWithoutAPasswordPrompt_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty file") << "empty"
                                    << "it is empty";
        QTest::newRow("folder") << "folder"
                                << "it is a folder";
        QTest::newRow("FIFO") << "fifo"
                              << "it is not a plain file";
        QTest::newRow("plain database") << "plain"
                                        << "it is an unencrypted database";
        QTest::newRow("no whole number of pages") << "odd"
                                                  << "no whole number of database pages";
    }

    // Without this check the user would be asked for a password that no entry could satisfy,
    // because a file that is no project cannot be opened with any key.
    void filesThatAreNoProjectAreNamedSoWithoutAPasswordPrompt()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString path = QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("item-%1.burrow").arg(kind)));
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("fifo")) {
            // Opening a FIFO for reading normally waits for a writer, so the program has to
            // recognise it by its type, or the test would hang.
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else {
            // For the kind "empty" nothing is written, so opening the file is enough to create it
            // with a size of 0.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (kind == QLatin1String("plain")) {
                // An unencrypted SQLite file begins with these 16 bytes, the closing zero
                // included; the explicit length keeps that zero. The rest fills one page of 4096
                // bytes, so the size gives no other reason for refusal.
                file.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4096 - 16, '\0'));
            } else if (kind == QLatin1String("odd")) {
                // One byte more than a page of 4096: the size is the reason to refuse this file.
                file.write(QByteArray(4097, 'x'));
            }
        }
        ErrorCapture errors;
        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction"));
        bool shown = true;
        const QPointer<WProjectView> window = Open(path, &shown);
        QVERIFY(!shown);
        // The note was the only dialogue: no password prompt, and no error window.
        QCOMPARE(note->Message,
                 QStringLiteral("\"item-%1.burrow\" is not a project file. Please choose a project file.").arg(kind));
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
        // Nothing is left in the queue, so the prepared click was really used for the note.
        QCOMPARE(ModalSeam::PendingCount(), 0);
        QCOMPARE(errors.Messages, QStringList());
        // The reason has to be the latest entry, and that entry is printed if the check fails.
        QVERIFY2(LogMessages().last().contains(reason), qPrintable(LogMessages().last()));
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), TestWaits::EventLoopMs);
        QVERIFY(OpenProjectFiles().isEmpty());
    }

    // The numbers are SQLite's result codes: 14 for a file that cannot be opened, 11 for a damaged
    // one and 1 for a general error. The first two texts stop after the code, so SQLite's own
    // wording after it is left open.
    void unreadableFilesGetANoteWithTheEngineReasonLogged_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("logged");
        QTest::newRow("missing") << "missing"
                                 << "WProjectView.ShowMe: Cannot open the project file missing.burrow (14: ";
        QTest::newRow("damaged page") << "damaged"
                                      << "WProjectView.ShowMe: Error in project file; cannot read data "
                                         "from table 'ProjectInfo' (11: ";
        QTest::newRow("table dropped") << "dropped"
                                       << "WProjectView.ShowMe: Error in project file; cannot read data "
                                          "from table 'ProjectInfo' (1: no such table: ProjectInfo).";
    }

    // In each row the file is missing, damaged or incomplete. The user gets a note with the file
    // name, and the technical cause goes to the log alone.
    void unreadableFilesGetANoteWithTheEngineReasonLogged()
    {
        QFETCH(QString, fault);
        QFETCH(QString, logged);
        // For the row "missing" this file is not created, and the name is the one the expected log
        // text contains.
        QString path = QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("missing.burrow")));
        if (fault != QLatin1String("missing")) {
            path = NewProject({{QStringLiteral("A")}});
            if (fault == QLatin1String("dropped")) {
                // Goes out of scope at the end of this block, before the window opens the file.
                Database database;
                QVERIFY(database.Connect(path, MyIdentity::DefaultDatabaseKey()));
                QVERIFY(database.Execute(QStringLiteral("DROP TABLE ProjectInfo")));
            } else {
                // Every page after the first overwritten: the file opens, but no table can be read.
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadWrite));
                // With a single page nothing would be left to overwrite after the first one, and
                // the row would not test any damage.
                QVERIFY(file.size() >= 2 * 4096);
                // Skips the first page. A file of 20480 bytes, for example, keeps its first 4096
                // and has the other 16384 overwritten, so its size stays a whole number of pages.
                QVERIFY(file.seek(4096));
                QVERIFY(file.write(QByteArray(file.size() - 4096, '\x5a')) == file.size() - 4096);
            }
        }
        ErrorCapture errors;
        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction"));
        bool shown = true;
        const QPointer<WProjectView> window = Open(path, &shown);
        QVERIFY(!shown);
        QVERIFY2(note->Message.startsWith(
                     QStringLiteral("The project file \"%1\" cannot be read").arg(QFileInfo(path).fileName())),
                 qPrintable(note->Message));
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
        QCOMPARE(errors.Messages, QStringList());
        // Searches the whole log and not just the last entry, as other messages may follow the one
        // that is looked for.
        bool found = false;
        for (const QString& message : LogMessages()) {
            found = found || message.startsWith(logged);
        }
        QVERIFY2(found, qPrintable(LogMessages().join(u'\n')));
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), TestWaits::EventLoopMs);
        QVERIFY(OpenProjectFiles().isEmpty());
    }

    // The project file is locked while its window is open, and the lock must work in both
    // directions: a lock held elsewhere refuses the opening here, and an open window here refuses
    // others.
    void aProjectOpenInAnotherProgramIsRefused()
    {
        const QString path = NewProject({{QStringLiteral("A")}});
        if (QStandardPaths::findExecutable(QStringLiteral("flock")).isEmpty()) {
            QSKIP("the flock command is needed to hold the project from another process");
        }
        // Gives the exit code of the command. If the lock is free, the command takes it while
        // "true" runs and ends with 0, so it is used only when nobody is waiting for the lock.
        const auto heldByAnotherProcess = [&path] {
            // flock -n fails with 1 while someone else holds the file.
            return QProcess::execute(QStringLiteral("flock"), {QStringLiteral("-n"), path, QStringLiteral("true")});
        };
        // Holds the lock for the first half. The shell opens the file as descriptor 9, locks it,
        // reports "held" and turns into sleep by exec, which keeps the descriptor and with it the
        // lock. The 60 seconds also end the holder if the test breaks off.
        QProcess other;
        // One process that takes the lock and then only waits: killing it ends the only holder.
        other.start(
            QStringLiteral("bash"),
            {QStringLiteral("-c"), QStringLiteral("exec 9<\"$0\" && flock -n 9 && echo held && exec sleep 60"), path});
        // Told when the lock is held, rather than probed for it: a probe would take a free lock for a moment.
        QVERIFY(other.waitForStarted(5000));
        QVERIFY(other.waitForReadyRead(10000));
        // From here on the lock is certainly held; opening earlier could win the race and succeed.
        QCOMPARE(other.readAllStandardOutput().trimmed(), QByteArray("held"));

        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction"));
        bool shown = true;
        QPointer<WProjectView> window = Open(path, &shown);
        QVERIFY(!shown);
        // This attempt ends before any window is shown, and the queued click answers the note that
        // says why.
        QCOMPARE(note->Headline, QStringLiteral("Project already in use !"));
        // No window here shows it, so the note sends the user to the other program.
        QCOMPARE(note->Message, SayProject::WindowNotificationProjectFileOpenElsewhereMessage());
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), TestWaits::EventLoopMs);
        QVERIFY(OpenProjectFiles().isEmpty());

        other.kill();
        // The lock goes when the killed process has really ended, so the second opening waits for
        // that.
        other.waitForFinished(5000);
        window = Open(path, &shown);
        QVERIFY(shown);
        // Now this program holds it: another one would be refused.
        QCOMPARE(heldByAnotherProcess(), 1);
        window->close();
        // The probe comes after the window is gone, so the result 0 shows that closing and
        // deleting it released the lock.
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), TestWaits::EventLoopMs);
        QCOMPARE(heldByAnotherProcess(), 0);
    }

    // The limit is 500 x 1024 x 1024 = 524288000 bytes, and a file of exactly that size is still
    // accepted silently. The sizes are whole multiples of 4096, so the check for complete pages
    // does not refuse them.
    void sizeWarning_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("warningsOn");
        QTest::addColumn<bool>("warned");
        QTest::newRow("at the limit") << qint64(524288000) << true << false;
        QTest::newRow("one page more") << qint64(524288000 + 4096) << true << true;
        QTest::newRow("warnings off") << qint64(524288000 + 4096) << false << false;
    }

    // The warning does not stop the opening: shown has to be true in every row.
    void sizeWarning()
    {
        QFETCH(qint64, size);
        QFETCH(bool, warningsOn);
        QFETCH(bool, warned);
        const QString path = NewProject({{QStringLiteral("A")}});
        {
            // A sparse tail: the engine reads only the pages its header counts.
            QFile file(path);
            // Growing a file this way writes no data, so on file systems with sparse files the
            // half gigabyte takes up hardly any space.
            QVERIFY(file.resize(size));
        }
        App::Instance()->ConfigDetails.insert(QStringLiteral("PerformanceWarnings"), warningsOn);
        // Stays null when no warning is expected. A warning that came all the same would find no
        // queued answer and be caught in cleanup().
        std::shared_ptr<Shown> shownSheet;
        if (warned) {
            shownSheet = QueueClick(QStringLiteral("BBAction"));
        }
        bool shown = false;
        const QPointer<WProjectView> window = Open(path, &shown);
        QVERIFY(shown);
        if (warned) {
            QCOMPARE(shownSheet->Headline, QStringLiteral("Your project file is larger than 500 MB !"));
        }
        // Shows that the queued click was used, so the warning really came up in the row that
        // expects it.
        QCOMPARE(ModalSeam::PendingCount(), 0);
        // Removed at once instead of with the folder at the end, so that the huge files do not add
        // up.
        QFile::remove(path);
    }

    // One row per answer, plus a save that fails. An empty stored text means that the file is not
    // read afterwards, because in that row its table is gone. "Body 0" is what the record held
    // before the edit.
    void closingWithUnsavedChanges_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("breakTheFile");
        QTest::addColumn<bool>("stillOpen");
        QTest::addColumn<QString>("storedText");
        QTest::newRow("save") << QStringLiteral("BBAction1") << false << false << QStringLiteral("changed");
        QTest::newRow("discard") << QStringLiteral("BBAction2") << false << false << QStringLiteral("Body 0");
        QTest::newRow("cancel") << QStringLiteral("BBAction3") << false << true << QStringLiteral("Body 0");
        QTest::newRow("failed save") << QStringLiteral("BBAction1") << true << true << QString();
    }

    // Closing with unsaved work must ask, and the window may go only if the changes were saved or
    // given up. After a cancel or a failed save everything, the text and the modified mark
    // included, has to be as before.
    void closingWithUnsavedChanges()
    {
        QFETCH(QString, button);
        QFETCH(bool, breakTheFile);
        QFETCH(bool, stillOpen);
        QFETCH(QString, storedText);
        const QString path = NewProject({{QStringLiteral("A")}});
        QPointer<WProjectView> window = Open(path);
        QVERIFY(window);
        // The record as a load leaves it, then edited.
        SelectRows(*window, {0});
        // Saving needs to know which record the editor holds; these two entries name it by its tag
        // and by its row.
        window->ProjectData.insert(QStringLiteral("CurrentRecordIDTag"), IDTag(0));
        window->ProjectData.insert(QStringLiteral("CurrentRecordIndexPosition"), 0);
        window->TARecordContents->setPlainText(QStringLiteral("changed"));
        window->UpdateGUIRecordModified();
        if (breakTheFile) {
            // Done through the window's own connection, which is already open. Without the table
            // the save that follows must fail.
            QVERIFY(window->ProjectDatabase.Execute(QStringLiteral("DROP TABLE Data")));
        }

        ErrorCapture errors;
        const std::shared_ptr<Shown> question = QueueClick(button);
        // The question is asked inside close(), so its texts can be checked as soon as the call
        // returns.
        window->close();
        QCOMPARE(question->Headline, QStringLiteral("Do you want to discard your changes ?"));
        QCOMPARE(question->Message, QStringLiteral("Made changes to the current record have not been saved yet.\n\n"
                                                   "Project: ") +
                                        QFileInfo(path).fileName());
        // A window marked for deletion goes only when this kind of event is delivered. The test
        // function has not returned to an event loop, so the events are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(!window.isNull(), stillOpen);
        // The path stays registered as long as the window lives; otherwise the same project could
        // be opened a second time beside it.
        QCOMPARE(OpenProjectFiles().size(), stillOpen ? 1 : 0);
        if (stillOpen) {
            QCOMPARE(window->TARecordContents->toPlainText(), QStringLiteral("changed"));
            QVERIFY(window->ProjectData.value(QStringLiteral("CurrentRecordModifiedFlag")).toBool());
            QCOMPARE(window->BBUpdateRecord->text(), QStringLiteral("Save"));
            // The failed save is reported once, while a cancel is no error and reports nothing.
            QCOMPARE(errors.Messages.size(), breakTheFile ? 1 : 0);
            // A forced quit closes it all the same, without a question.
            App::Instance()->DataExchange.insert(QStringLiteral("ForcedQuit"), true);
            window->close();
            // Taken away right after use, as a flag left behind would silence the question for
            // windows closed later.
            App::Instance()->DataExchange.remove(QStringLiteral("ForcedQuit"));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(window.isNull());
            QVERIFY(OpenProjectFiles().isEmpty());
        }
        // In the row "cancel" the window has been closed by force by now, and the file must still
        // hold the old text: a forced closing drops the changes and does not save them.
        if (!storedText.isEmpty()) {
            Database database;
            QVERIFY(database.Connect(path, MyIdentity::DefaultDatabaseKey()));
            Statement select(database, QStringLiteral("SELECT Text FROM Data WHERE IDTag = ?"));
            // Positions count from 0 in this wrapper, for the parameter as for the column below,
            // although SQLite itself counts parameters from 1.
            QVERIFY(select.BindText(0, IDTag(0)));
            QCOMPARE(select.Step(), Statement::StepResult::Row);
            // The text is stored as RTF, so it is turned back into plain text before comparing.
            QCOMPARE(StyledText::FromRtf(select.ColumnBytes(0)).PlainText(), storedText);
        }
    }

    // A quit has to be stopped by one cancelled question. The window without changes asks nothing,
    // so one queued click is enough for two windows.
    void quitAsksEveryProjectWindowAndStopsAtCancel()
    {
        const QPointer<WProjectView> calm = Open(NewProject({}));
        const QPointer<WProjectView> edited = Open(NewProject({{QStringLiteral("A")}}));
        QVERIFY(calm && edited);
        // Sets the modified mark without an actual edit; the mark is what leads to the question.
        edited->UpdateGUIRecordModified();
        const std::shared_ptr<Shown> question = QueueClick(QStringLiteral("BBAction3"));
        // False means that the quit was called off.
        QVERIFY(!App::Instance()->RequestQuit());
        QCOMPARE(question->Headline, QStringLiteral("Do you want to discard your changes ?"));
        QVERIFY(edited->isVisible());
        QVERIFY(edited->ProjectData.value(QStringLiteral("CurrentRecordModifiedFlag")).toBool());
    }

    // Packing attachments can be slow, so a save does it only when the separate attachment flag is
    // set. The same record is saved twice, first without the flag and then with it, and the file
    // is compared after each.
    void saveRepacksAttachmentsOnlyWhenTheyChanged()
    {
        const QString path = NewProject({{QStringLiteral("A")}});
        const QPointer<WProjectView> window = Open(path);
        QVERIFY(window);
        SelectRows(*window, {0});
        window->ProjectData.insert(QStringLiteral("CurrentRecordIDTag"), IDTag(0));
        // The folder in which the attachments of this record lie unpacked; a save with the flag
        // set packs what it finds there.
        const QString folder = GeneralTasks::RecordAttachmentsFolder(window->RecordWorkspaces, IDTag(0));
        QVERIFY(QDir().mkpath(folder));
        // Sizes are chosen so that each file can be recognised in the stored list. The name with a
        // leading underscore is there to be left out.
        for (const auto& [name, bytes] : {std::pair{"a.pdf", 1000}, std::pair{"_hidden", 5}, std::pair{"b.txt", 20}}) {
            QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(bytes, 'x'));
        }
        // The list gets a.pdf alone although b.txt lies in the folder too. Both turn up in the
        // stored text later, which shows that it is made from the folder and not from this list.
        window->LBAttachments->addItem(QStringLiteral("a.pdf"));
        window->LBAttachments->item(0)->setData(WProjectView::RowTagRole, QStringLiteral("a.pdf"));
        window->LBHyperlinks->addItem(QStringLiteral("link"));
        window->LBHyperlinks->item(0)->setData(WProjectView::RowTagRole, QStringLiteral("id\thttp://x\tX"));
        // Reads the saved row through a connection of its own, so the values come from the file
        // and not from the window. Of the packed data the first four bytes are enough to recognise
        // the word None.
        const auto stored = [&path] {
            Database database;
            database.Connect(path, MyIdentity::DefaultDatabaseKey());
            Statement select(database, QStringLiteral("SELECT BinaryData, Attachments, Hyperlinks FROM Data"));
            select.Step();
            return QStringList{QString::fromLatin1(select.ColumnBytes(0).left(4)), select.ColumnText(1),
                               select.ColumnText(2)};
        };

        window->UpdateGUIRecordModified();
        QVERIFY(ProjectTasks::SaveCurrentRecord(*window));
        // The files are in the folder, but without the flag nothing is packed. The hyperlink is
        // stored anyway, as the tag of its row followed by the separator \x0b.
        QCOMPARE(stored(), (QStringList{QStringLiteral("None"), QString(), QStringLiteral("id\thttp://x\tX\x0b")}));

        window->ProjectData.insert(QStringLiteral("CurrentRecordAttachmentsModifiedFlag"), true);
        QVERIFY(ProjectTasks::SaveCurrentRecord(*window));
        const QStringList afterChange = stored();
        QVERIFY(afterChange.at(0) != QStringLiteral("None"));
        // Each file gives its size, a tab, its name and two tabs: 1000 for a.pdf, then 20 for
        // b.txt. The file _hidden is missing, as intended.
        QCOMPARE(afterChange.at(1), QStringLiteral("1000\ta.pdf\t\t20\tb.txt\t\t"));
        // The flag must be cleared by a successful save, or each later save would pack the
        // attachments again.
        QVERIFY(!window->ProjectData.value(QStringLiteral("CurrentRecordAttachmentsModifiedFlag")).toBool());
        QVERIFY(!window->ProjectData.value(QStringLiteral("SavingInProgress")).toBool());
        // The index has to be usable again once the save is over, and the entry for a running save
        // must be gone.
        QVERIFY(window->LBRecordIndex->isEnabled());
    }

    // Closing one project window must not bring up the start window while another is open; closing
    // the last one must, or the user would be left without a window.
    void startWindowComesBackAfterTheLastProjectWindow()
    {
        const QPointer<WProjectView> first = Open(NewProject({}));
        const QPointer<WProjectView> second = Open(NewProject({}));
        QVERIFY(first && second);
        QVERIFY(!WMain::Exists());
        first->close();
        QVERIFY(!WMain::Exists());
        second->close();
        // Checked without waiting, so the start window has to be created during close() itself.
        QVERIFY(WMain::Exists());
        QVERIFY(OpenProjectFiles().isEmpty());
    }

    // Upper and lower case do not count when the closing window looks for its path, and one entry
    // goes per window. Removing every match would also free a path that was registered twice.
    void closeRemovesOnlyTheFirstEqualPath()
    {
        const QString path = NewProject({});
        const QPointer<WProjectView> window = Open(path);
        QVERIFY(window);
        // Of the three entries the second is the window's own path in capitals. It comes first
        // among the matches and is therefore the one that goes, while the exact entry after it
        // stays.
        App::Instance()->DataExchange.insert(QStringLiteral("OpenProjectFiles"),
                                             QStringList{QStringLiteral("/elsewhere/x.burrow"), path.toUpper(), path});
        App::Instance()->DataExchange.insert(QStringLiteral("ForcedQuit"), true);
        window->close();
        App::Instance()->DataExchange.remove(QStringLiteral("ForcedQuit"));
        QCOMPARE(OpenProjectFiles(), (QStringList{QStringLiteral("/elsewhere/x.burrow"), path}));
    }

    // Pictures of an open window for a person to look at; taken only when a folder for them is named.
    void screenshot()
    {
        // An unset variable reads as an empty string, so ordinary runs skip this case.
        const QString folder = qEnvironmentVariable("BWK_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            QSKIP("BWK_SCREENSHOT_DIR names no folder for screenshots");
        }
        // Records with a ticked box, a deeper level and a colour, so that one picture shows the
        // different looks of the index.
        const QPointer<WProjectView> window =
            Open(NewProject({{QStringLiteral("Welcome")},
                             {QStringLiteral("Shopping list"), true, 1},
                             {QStringLiteral("Passwords"), false, 1, QStringLiteral("255|0|0")},
                             {QStringLiteral("Travel"), false, 0}}));
        QVERIFY(window);
        QVERIFY(window->grab().save(folder + QStringLiteral("/bwk-projectwindow.png")));
        SelectRows(*window, {1});
        QVERIFY(window->grab().save(folder + QStringLiteral("/bwk-projectwindow-selected.png")));

        bool saved = false;
        // Takes the picture after a wrong entry, so that the message in the prompt is visible, and
        // then cancels, since the prompt would otherwise keep Open() waiting.
        ModalSeam::QueueDialogHandler([&saved, folder](QDialog& prompt) {
            prompt.findChild<QLineEdit*>(QStringLiteral("TFPassword"))->setText(QStringLiteral("wrong"));
            prompt.findChild<QAbstractButton*>(QStringLiteral("BBAction1"))->click();
            saved = prompt.grab().save(folder + QStringLiteral("/bwk-password-prompt.png"));
            prompt.findChild<QAbstractButton*>(QStringLiteral("BBAction2"))->click();
            return prompt.result();
        });
        Open(NewProject({}, QStringLiteral(".burrow"), "right"));
        // Still false if the prompt did not appear at all or the picture could not be written.
        QVERIFY(saved);
    }
};

// The .moc file has to be included after the class, because the Q_OBJECT class is defined in this
// source file and not in a header; without it the link would fail.
BWK_TEST_MAIN(TestWProjectView)
#include "tst_WProjectView.moc"
