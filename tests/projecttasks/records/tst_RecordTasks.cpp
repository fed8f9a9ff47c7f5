/*
 * Runs the record tasks of a project window the way a user reaches them, through the tasks button
 * with its menu or through the menu bar. The dialogs a task opens are answered from a queue filled
 * beforehand, in the order in which they will appear, and what they showed is kept for comparison.
 * Afterwards the record list, the editor or the project file is checked, so that a refused,
 * cancelled or failed task can be seen to have left them alone. Failing writes are brought about
 * by database triggers.
 */
#include "RecordWindowFixture.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "core/MenuBarMain.h"
#include "core/MyBevelButton.h"
#include "projectdialogs/WSortRecordIndex.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTemporaryDir>

using namespace ProjectFixture;
using namespace RecordWindowFixture;

namespace {

// Clicks the tasks button and then the menu row of that value, as a user does.
void Choose(WProjectView& window, int menuValue)
{
    QTest::mouseClick(window.BBRecordTasks, Qt::LeftButton);
    QMenu* menu = window.BBRecordTasksMenu;
    // The menu may still be opening when the click returns. A time-out marks the test as failed
    // but ends only this function, so the calling test goes on.
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), TestWaits::EventLoopMs);
    QAction* row = nullptr;
    for (QAction* action : menu->actions()) {
        // Separators carry no value, which toInt() reads as 0, the value of the view task; without
        // the first check a separator could be taken for that row.
        if (!action->isSeparator() && action->data().toInt() == menuValue) {
            row = action;
        }
    }
    QVERIFY(row != nullptr);
    // The task starts from this click and opens its dialogs at once, so their answers have to be
    // queued before Choose is called.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(row).center());
}

// Answers the sort scheme sheet with the scheme of that row, or with Cancel for -1.
void QueueSortScheme(int row)
{
    // The row is captured by value, since the handler runs after this function has returned.
    ModalSeam::QueueDialogHandler([row](QDialog& dialog) {
        auto* sheet = qobject_cast<WSortRecordIndex*>(&dialog);
        if (sheet == nullptr) {
            return 0;
        }
        if (row < 0) {
            sheet->BBAction2->click();
        } else {
            sheet->PMSortScheme->setCurrentIndex(row);
            sheet->BBAction1->click();
        }
        return dialog.result();
    });
}

} // namespace

class TestRecordTasks : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_number = 0;
    QString m_path;

    QPointer<WProjectView> OpenWith(const QStringList& titles)
    {
        QList<Record> list;
        for (const QString& title : titles) {
            list.append(Record{title});
        }
        m_path = m_dir.filePath(QStringLiteral("Project %1.burrow").arg(++m_number));
        if (!MakeProject(m_path, list)) {
            return nullptr;
        }
        return Open(m_path);
    }

private Q_SLOTS:
    void init() { ResetAppState(); }
    // Some data rows leave an answer that no dialog took, such as "cancel" for unsaved changes;
    // the reset keeps it from reaching the next test.
    void cleanup()
    {
        CloseAll();
        ModalSeam::Reset();
    }

    // Either backup setting alone is enough for the two additional rows; with both off the menu
    // has 12 rows and ends with the project information.
    void menuRowsFollowTheBackupSettings_data()
    {
        QTest::addColumn<bool>("timed");
        QTest::addColumn<bool>("afterSave");
        QTest::addColumn<int>("rows");
        QTest::newRow("factory settings") << true << false << 14;
        QTest::newRow("after saves only") << false << true << 14;
        QTest::newRow("both off") << false << false << 12;
    }

    void menuRowsFollowTheBackupSettings()
    {
        QFETCH(bool, timed);
        QFETCH(bool, afterSave);
        QFETCH(int, rows);
        App::Instance()->ConfigDetails.insert(QStringLiteral("AutoProjectBackup1"), timed);
        App::Instance()->ConfigDetails.insert(QStringLiteral("AutoProjectBackup2"), afterSave);
        const QPointer<WProjectView> window = OpenWith({QStringLiteral("A")});
        QVERIFY(window);
        const QList<QAction*> actions = window->BBRecordTasksMenu->actions();
        QCOMPARE(actions.size(), rows);
        QCOMPARE(actions.last()->text(), rows == 14 ? QStringLiteral("Restore project from backup")
                                                    : QStringLiteral("Edit project information"));
        // The value 10, by which the sort tests choose their row, has to stand at position 10
        // whether or not the backup rows are there.
        QCOMPARE(actions.at(10)->data().toInt(), 10);
    }

    // A task that needs more records shows the one-button note with its message; one that may run
    // shows its own dialog, for which the message stays empty. Sorting needs two records,
    // searching and output need one, while project information and restore work on an empty
    // project.
    void tasksNeedEnoughRecords_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("menuValue");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        const QString one = QStringLiteral("The project must contain at least one record.");
        const QString two = QStringLiteral("The project must contain at least two records.");
        const QString note = QStringLiteral("WGenericOneButtonDialogue");
        QTest::newRow("empty, advanced search") << QStringList() << 4 << note << one;
        QTest::newRow("empty, search and replace") << QStringList() << 5 << note << one;
        QTest::newRow("empty, view") << QStringList() << 0 << note << one;
        QTest::newRow("empty, print") << QStringList() << 1 << note << one;
        QTest::newRow("empty, export") << QStringList() << 2 << note << one;
        QTest::newRow("empty, sort") << QStringList() << 10 << note << two;
        QTest::newRow("one record, sort") << QStringList{"A"} << 10 << note << two;
        QTest::newRow("empty, project information") << QStringList() << 11 << "WProjectInformation" << QString();
        QTest::newRow("empty, restore") << QStringList() << 13 << "WRestoreFromBackups" << QString();
        QTest::newRow("one record, advanced search") << QStringList{"A"} << 4 << "WExtendedSearch" << QString();
        QTest::newRow("two records, sort") << QStringList{"A", "B"} << 10 << "WSortRecordIndex" << QString();
    }

    void tasksNeedEnoughRecords()
    {
        QFETCH(QStringList, titles);
        QFETCH(int, menuValue);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        const QPointer<WProjectView> window = OpenWith(titles);
        QVERIFY(window);
        const std::shared_ptr<Shown> first = QueueClick(QStringLiteral("BBAction2"));
        Choose(*window, menuValue);
        QCOMPARE(first->WindowName, shown);
        QCOMPARE(first->Message, message);
        QCOMPARE(ModalSeam::PendingCount(), 0);
    }

    // The columns give the button for the question, whether saving is refused, the text then in
    // the file, and whether the task goes on. In "failing save" the file keeps "Body 0", the
    // editor keeps "edited" and the sort sheet never opens.
    void unsavedChangesAreSettledBeforeTheTask_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("saveFails");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("taskRuns");
        QTest::newRow("save") << QStringLiteral("BBAction1") << false << "edited" << true;
        QTest::newRow("discard") << QStringLiteral("BBAction2") << false << "Body 0" << true;
        QTest::newRow("cancel") << QStringLiteral("BBAction3") << false << "Body 0" << false;
        QTest::newRow("failing save") << QStringLiteral("BBAction1") << true << "Body 0" << false;
    }

    void unsavedChangesAreSettledBeforeTheTask()
    {
        QFETCH(QString, answer);
        QFETCH(bool, saveFails);
        QFETCH(QString, stored);
        QFETCH(bool, taskRuns);
        const QPointer<WProjectView> window = OpenWith({QStringLiteral("A"), QStringLiteral("B")});
        QVERIFY(window);
        Click(*window, {0});
        Type(*window, QStringLiteral("edited"));
        // Refused only now, after opening and typing, so the save that the question offers is the
        // write that fails.
        if (saveFails) {
            QVERIFY(Store(m_path,
                          QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON Data BEGIN SELECT RAISE(ABORT, "
                                         "'refused'); END"),
                          {}));
        }
        ErrorCapture errors;
        // The question comes before the sort sheet, so its answer is queued first. If the task
        // does not run, the second answer is not taken and the window name in task stays empty.
        const std::shared_ptr<Shown> question = QueueClick(answer);
        const std::shared_ptr<Shown> task = QueueClick(QStringLiteral("BBAction2"));
        Choose(*window, 10);
        QCOMPARE(question->Headline, QStringLiteral("Do you want to discard your changes ?"));
        QCOMPARE(task->WindowName, taskRuns ? QStringLiteral("WSortRecordIndex") : QString());
        QCOMPARE(Stored(m_path, IDTag(0)).Text, stored);
        QCOMPARE(errors.Messages.size(), saveFails ? 1 : 0);
        // The edit is settled exactly when the task runs; after Cancel or a failing save it is
        // still pending in the editor.
        QCOMPARE(Modified(*window), !taskRuns);
        QCOMPARE(Text(*window), answer == QLatin1String("BBAction2") ? QStringLiteral("Body 0") : "edited");
    }

    // The records are stored as Plans, Budget, Agenda, so Z-A keeps that order and the two others
    // turn it round.
    void sortingReordersTheStoredIndex_data()
    {
        QTest::addColumn<int>("schemeRow");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("A-Z") << 0 << QStringList{"Agenda", "Budget", "Plans"};
        QTest::newRow("Z-A") << 1 << QStringList{"Plans", "Budget", "Agenda"};
        // The fixture's IDTags differ only in their numbers, which follow the stored order.
        QTest::newRow("date descending") << 3 << QStringList{"Agenda", "Budget", "Plans"};
    }

    void sortingReordersTheStoredIndex()
    {
        QFETCH(int, schemeRow);
        QFETCH(QStringList, expected);
        const QPointer<WProjectView> window =
            OpenWith({QStringLiteral("Plans"), QStringLiteral("Budget"), QStringLiteral("Agenda")});
        QVERIFY(window);
        Click(*window, {1});
        // Queued in the order of appearance: first the sheet, then the confirmation.
        QueueSortScheme(schemeRow);
        const std::shared_ptr<Shown> confirmation = QueueClick(QStringLiteral("BBAction1"));
        Choose(*window, 10);
        QCOMPARE(confirmation->Headline, QStringLiteral("Do you want to sort the index of records ?"));
        QCOMPARE(Titles(*window), expected);
        QVERIFY(window->LBRecordIndex->SelectedRows().isEmpty());
        QStringList storedTitles;
        // An entry ends with two TABs and has its title as the fifth field, number 4 counted from
        // zero; reading it from the file shows that the new order was stored, not only displayed.
        for (const QString& entry : StoredIndex(m_path).split(QStringLiteral("\t\t"), Qt::SkipEmptyParts)) {
            storedTitles.append(entry.section(u'\t', 4, 4));
        }
        QCOMPARE(storedTitles, expected);
        // Sorting rearranges the index alone; the three records are still there.
        QCOMPARE(DataRowCount(m_path), 3);
    }

    void sortingThatDoesNotHappenChangesNothing_data()
    {
        QTest::addColumn<int>("schemeRow");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("storeFails");
        QTest::addColumn<int>("errors");
        QTest::newRow("sheet cancelled") << -1 << QStringLiteral("BBAction1") << false << 0;
        QTest::newRow("confirmation cancelled") << 0 << QStringLiteral("BBAction2") << false << 0;
        QTest::newRow("store fails") << 0 << QStringLiteral("BBAction1") << true << 1;
    }

    void sortingThatDoesNotHappenChangesNothing()
    {
        QFETCH(int, schemeRow);
        QFETCH(QString, confirmation);
        QFETCH(bool, storeFails);
        QFETCH(int, errors);
        const QPointer<WProjectView> window =
            OpenWith({QStringLiteral("Plans"), QStringLiteral("Budget"), QStringLiteral("Agenda")});
        QVERIFY(window);
        Click(*window, {1});
        const QString before = StoredIndex(m_path);
        if (storeFails) {
            // The sorted index goes to ProjectInfo, so refusing updates of that table makes the
            // store fail after the user has confirmed.
            QVERIFY(Store(m_path,
                          QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON ProjectInfo BEGIN SELECT "
                                         "RAISE(ABORT, 'refused'); END"),
                          {}));
        }
        ErrorCapture captured;
        QueueSortScheme(schemeRow);
        const std::shared_ptr<Shown> question = QueueClick(confirmation);
        Choose(*window, 10);
        // Cancel on the sheet asks for no confirmation.
        QCOMPARE(question->Headline.isEmpty(), schemeRow < 0);
        QCOMPARE(captured.Messages.size(), errors);
        // The list must not run ahead of the file: when the store fails, the old order and the
        // selection are still shown.
        QCOMPARE(Titles(*window), (QStringList{"Plans", "Budget", "Agenda"}));
        QCOMPARE(window->LBRecordIndex->SelectedRows(), QList<int>{1});
        QCOMPARE(StoredIndex(m_path), before);
    }

    // The two ways to a task can differ: viewing an empty project brings the one-button note from
    // the tasks menu, but a question with two buttons from the menu bar.
    void menuBarItemsReachTheirTasks_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("shown");
        QTest::newRow("project information")
            << "MIProjectTaskEditProjectInfo" << QStringList() << "WProjectInformation";
        QTest::newRow("advanced search") << "MIProjectTaskExtendedSearch" << QStringList{"A"} << "WExtendedSearch";
        QTest::newRow("search and replace")
            << "MIProjectTaskSearchAndReplace" << QStringList{"A"} << "WSearchAndReplace";
        QTest::newRow("search in an empty project")
            << "MIProjectTaskExtendedSearch" << QStringList() << "WGenericOneButtonDialogue";
        // The output items refuse no empty project: they ask whether all records are meant.
        QTest::newRow("view in an empty project")
            << "MIProjectTaskShow" << QStringList() << "WGenericTwoButtonDialogue";
        QTest::newRow("print in an empty project")
            << "MIProjectTaskPrint" << QStringList() << "WGenericTwoButtonDialogue";
        QTest::newRow("export in an empty project")
            << "MIProjectTaskExport" << QStringList() << "WGenericTwoButtonDialogue";
    }

    void menuBarItemsReachTheirTasks()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, titles);
        QFETCH(QString, shown);
        const QPointer<WProjectView> window = OpenWith(titles);
        QVERIFY(window);
        window->activateWindow();
        // The trigger() call names no window, so the project window has to be the active one
        // before the item is used.
        QTRY_VERIFY_WITH_TIMEOUT(window->isActiveWindow(), TestWaits::EventLoopMs);
        QAction* action = MenuBarMain::Instance()->Item(item);
        QVERIFY(action != nullptr);
        const std::shared_ptr<Shown> sheet = QueueClick(QStringLiteral("none"));
        action->trigger();
        QCOMPARE(sheet->WindowName, shown);
    }
};

// As the test class is declared in a source file, moc's output is included below it.
BWK_TEST_MAIN(TestRecordTasks)
#include "tst_RecordTasks.moc"
