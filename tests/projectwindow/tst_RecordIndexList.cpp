/*
 * Drives the record index list of a project window through its handlers, buttons, keys and mouse,
 * then checks that the project file and the list agree on the result. A test makes a project file
 * and opens it, selects rows with Click, carries out an operation, and reads the file back through
 * StoredIndex, DataRowCount or Stored. The path of the current project is shared state: it is set
 * when the project is made, and the later reads rely on it. Answers to dialogs are queued before
 * the action that opens the dialog, because that action returns only after the dialog has closed.
 */
#include "RecordWindowFixture.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "core/MyBevelButton.h"
#include "core/SayProject.h"
#include "projectwindow/ProjectTasksRecordIndexSave.h"
#include "projectwindow/ProjectTasksRecordLoad.h"
#include "store/DataRows.h"
#include "store/ProjectFormat.h"
#include "store/RecordIndexText.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QWindow>

using namespace ProjectFixture;
using namespace RecordWindowFixture;

namespace {
// One stored entry as "id;completed;level;colour;title": id is the record's number in the project made by the test,
// or "n" for the record the operation made; completed is T or F.
QString EntryText(const QString& described, const QString& newIDTag)
{
    // An empty title still gives five parts, because split keeps empty ones: "0;F;1;0|0|0;" ends
    // in an empty part 4. A title here must hold no semicolon, since whatever follows it would be
    // dropped.
    const QStringList parts = described.split(u';');
    const QString id = parts.at(0) == QLatin1String("n") ? newIDTag : IDTag(parts.at(0).toInt());
    // Fields are parted by TABs and an entry ends with two of them, with no line break.
    // "1;T;1;22|62|255;Plan" becomes the tag of record 1, TRUE, 1, 22|62|255 and Plan, then two
    // TABs, so entries can simply be joined to form a whole index.
    return id + u'\t' + (parts.at(1) == QLatin1String("T") ? QStringLiteral("TRUE") : QStringLiteral("FALSE")) + u'\t' +
           parts.at(2) + u'\t' + parts.at(3) + u'\t' + parts.at(4) + QStringLiteral("\t\t");
}
} // namespace

// Qt Test runs the private slots as tests, apart from initTestCase, init, cleanup and the slots
// ending in _data, which feed the test of the same name. Helpers therefore stay outside the slots
// section.
class TestRecordIndexList : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the project files of all tests and data rows lie side
    // by side in it until the end.
    QTemporaryDir m_dir;
    // Raised before each use, so that every data row works on a file of its own: "Project
    // 1.burrow", then "Project 2.burrow".
    int m_number = 0;
    // Path of the project made last. Tests read the file back through it while the window is still
    // open.
    QString m_path;

    // Gives null when the project cannot be made, so callers verify the result before using it.
    // The QPointer also turns null if the window is destroyed during the test.
    QPointer<WProjectView> OpenNew(const QList<Record>& records)
    {
        // Set before the project is made, because the tests read the stored index through this
        // member afterwards.
        m_path = m_dir.filePath(QStringLiteral("Project %1.burrow").arg(++m_number));
        if (!MakeProject(m_path, records)) {
            return nullptr;
        }
        return Open(m_path);
    }

    // A search result in force: two rows found, the field holding the query.
    static void ShowSearchHits(WProjectView& window)
    {
        // The state is set by hand and no search runs. Rows 0 and 1 are named as hits, so the
        // project needs at least two records.
        window.LastSearchResults = {0, 1};
        window.SearchNumber = 1;
        window.ProjectData.insert(QStringLiteral("LastSearchFoundRecords"), 2);
        window.TFSearch->setText(QStringLiteral("query"));
        // A disabled button ignores click(), so the test that presses this button needs it
        // enabled.
        window.BBSearchClear->setEnabled(true);
    }

    // True only when every trace of the search is gone: the hits, the query, the enabled clear
    // button, the stored count and the word "found" in the counter label. One leftover is enough
    // for false.
    static bool SearchHitsCleared(const WProjectView& window)
    {
        // A missing LastSearchFoundRecords counts as cleared, since an empty QVariant converts to
        // 0.
        return window.LastSearchResults.isEmpty() && window.TFSearch->text().isEmpty() &&
               !window.BBSearchClear->isEnabled() &&
               window.ProjectData.value(QStringLiteral("LastSearchFoundRecords")).toInt() == 0 &&
               !window.LTotalRecords->text().contains(QStringLiteral("found"));
    }

private Q_SLOTS:
    // Runs once, before the first test, so that the system folder exists for all of them.
    void initTestCase() { QVERIFY(QDir().mkpath(App::Instance()->SystemFolder())); }

    // Runs before every data row as well as every plain test, so settings changed by one, such as
    // the default text colour, do not reach the next.
    void init() { ResetAppState(); }

    void cleanup()
    {
        // The windows close first, so that a dialog raised by closing still shows up in the two
        // counts below.
        CloseAll();
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
        QCOMPARE(ModalSeam::PendingCount(), 0);
    }

    // Each row gives the records at the start, the selected rows, the operation, the entries
    // expected in the file from top to bottom, and the rows selected afterwards. The numbers in
    // the expected entries are those of the records at the start, so a moved record keeps its
    // number.
    void storedIndexAfterEachOperation_data()
    {
        // Names and types must match the QFETCH calls in the test, which look the columns up by
        // name.
        QTest::addColumn<QList<Record>>("records");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QList<int>>("selectedAfter");

        // Titles are read as UTF-8, which the row with a title beyond ASCII depends on. The
        // defaults give an open, black record at level 0.
        const auto r = [](const char* title, int level = 0, bool completed = false, const char* colour = "0|0|0") {
            return Record{QString::fromUtf8(title), completed, level, QString::fromLatin1(colour)};
        };
        QTest::newRow("add to an empty project")
            << QList<Record>{} << QList<int>{} << "add" << QStringList{"n;F;0;0|0|0;New record"} << QList<int>{};
        // With nothing selected the new record goes to the end and takes the level of the last
        // row: B stands at 3, so the new one does too.
        QTest::newRow("add without selection")
            << QList<Record>{r("A"), r("B", 3)} << QList<int>{} << "add"
            << QStringList{"0;F;0;0|0|0;A", "1;F;3;0|0|0;B", "n;F;3;0|0|0;New record"} << QList<int>{};
        // The new record lands directly below the selected row and takes its level, 1. It does not
        // skip the deeper rows c and d, which now follow the new record instead of P. The
        // selection stays on P.
        QTest::newRow("add below the selected row")
            << QList<Record>{r("A"), r("P", 1), r("c", 2), r("d", 2)} << QList<int>{1} << "add"
            << QStringList{"0;F;0;0|0|0;A", "1;F;1;0|0|0;P", "n;F;1;0|0|0;New record", "2;F;2;0|0|0;c", "3;F;2;0|0|0;d"}
            << QList<int>{1};
        // The copy takes level and colour but not the completed mark: the entry at T yields one at
        // F, with " [copy]" added to the title.
        QTest::newRow("clone") << QList<Record>{r("X"), r("Plan", 1, true, "22|62|255")} << QList<int>{1} << "clone"
                               << QStringList{"0;F;0;0|0|0;X", "1;T;1;22|62|255;Plan", "n;F;1;22|62|255;Plan [copy]"}
                               << QList<int>{1};
        // The selected rows need not be neighbours. Records 0 and 2 stay in order and nothing is
        // selected afterwards.
        QTest::newRow("delete two") << QList<Record>{r("A"), r("B"), r("C"), r("D")} << QList<int>{1, 3} << "delete"
                                    << QStringList{"0;F;0;0|0|0;A", "2;F;0;0|0|0;C"} << QList<int>{};
        const QList<Record> five = {r("0"), r("1"), r("2"), r("3"), r("4")};
        // Neighbouring rows move as one: rows 2 and 3 become 1 and 2, and record 1, which stood
        // above them, ends up below both.
        QTest::newRow("up as a block") << five << QList<int>{2, 3} << "up"
                                       << QStringList{"0;F;0;0|0|0;0", "2;F;0;0|0|0;2", "3;F;0;0|0|0;3",
                                                      "1;F;0;0|0|0;1", "4;F;0;0|0|0;4"}
                                       << QList<int>{1, 2};
        // Rows apart from each other move one step each: record 1 passes 0 and record 3 passes 2,
        // giving 1, 0, 3, 2, 4. The gap between them remains.
        QTest::newRow("up with a gap") << five << QList<int>{1, 3} << "up"
                                       << QStringList{"1;F;0;0|0|0;1", "0;F;0;0|0|0;0", "3;F;0;0|0|0;3",
                                                      "2;F;0;0|0|0;2", "4;F;0;0|0|0;4"}
                                       << QList<int>{0, 2};
        // Record 3 is completed so that the test sees the mark travel with its record when the
        // block passes it.
        QTest::newRow("down as a block") << QList<Record>{r("0"), r("1"), r("2"), r("3", 0, true)} << QList<int>{1, 2}
                                         << "down"
                                         << QStringList{"0;F;0;0|0|0;0", "3;T;0;0|0|0;3", "1;F;0;0|0|0;1",
                                                        "2;F;0;0|0|0;2"}
                                         << QList<int>{2, 3};
        // Levels 2, 1 and 0 become 1, 0 and 0. A row already at level 0 stays there while the
        // others in the selection still move.
        QTest::newRow("left") << QList<Record>{r("a", 2), r("b", 1), r("c")} << QList<int>{0, 1, 2} << "left"
                              << QStringList{"0;F;1;0|0|0;a", "1;F;0;0|0|0;b", "2;F;0;0|0|0;c"} << QList<int>{0, 1, 2};
        QTest::newRow("right") << QList<Record>{r("deep", 25)} << QList<int>{0} << "right"
                               << QStringList{"0;F;26;0|0|0;deep"} << QList<int>{0};
        // Only row 1 is changed, yet the index holds both entries. The level 150 of the untouched
        // row must come through as it is, not cut to the bound used for drawing.
        QTest::newRow("a level beyond the drawn indentation is kept")
            << QList<Record>{r("deep", 150), r("b")} << QList<int>{1} << "right"
            << QStringList{"0;F;150;0|0|0;deep", "1;F;1;0|0|0;b"} << QList<int>{1};
        // The stored level goes on rising from 100 to 101; the bound concerns what is drawn.
        QTest::newRow("right beyond the drawn indentation") << QList<Record>{r("deep", 100)} << QList<int>{0} << "right"
                                                            << QStringList{"0;F;101;0|0|0;deep"} << QList<int>{0};
        QTest::newRow("right on a title beyond ASCII")
            << QList<Record>{r("Übersicht – 年報 🦔")} << QList<int>{0} << "right"
            << QStringList{"0;F;1;0|0|0;Übersicht – 年報 🦔"} << QList<int>{0};
        // The entry keeps its empty title field while the level changes from 0 to 1.
        QTest::newRow("right on an empty title")
            << QList<Record>{r("")} << QList<int>{0} << "right" << QStringList{"0;F;1;0|0|0;"} << QList<int>{0};
        // Row 1 is left out of the selection and must keep its black.
        QTest::newRow("orange") << QList<Record>{r("a"), r("b"), r("c"), r("d")} << QList<int>{0, 2, 3} << "colour"
                                << QStringList{"0;F;0;255|100|0;a", "1;F;0;0|0|0;b", "2;F;0;255|100|0;c",
                                               "3;F;0;255|100|0;d"}
                                << QList<int>{0, 2, 3};
    }

    // Runs one operation on a fresh project, then compares the file, the selection, the drawn
    // titles and the number of Data rows with what the row expects.
    void storedIndexAfterEachOperation()
    {
        QFETCH(QList<Record>, records);
        QFETCH(QList<int>, selected);
        QFETCH(QString, operation);
        QFETCH(QStringList, expected);
        QFETCH(QList<int>, selectedAfter);
        const QPointer<WProjectView> window = OpenNew(records);
        QVERIFY(window);
        Click(*window, selected);
        CRecordIndexHandlers& handlers = Handlers(*window);
        // Taken before the operation, for the check at the end that an added or cloned record adds
        // exactly one row.
        const int rowsBefore = window->LBRecordIndex->topLevelItemCount();

        if (operation == QLatin1String("add")) {
            handlers.BBRecordsAdd_Action();
        } else if (operation == QLatin1String("clone")) {
            handlers.BBRecordClone_Action();
        } else if (operation == QLatin1String("delete")) {
            // The answer is queued before the handler is called, since the handler does not return
            // while its question is open. BBAction1 is the button that confirms.
            const std::shared_ptr<Shown> question = QueueClick(QStringLiteral("BBAction1"));
            handlers.BBRecordsDelete_Action();
            // The plural wording belongs to several selected records; deleteKey checks the wording
            // for a single one.
            QCOMPARE(question->Headline, QStringLiteral("Do you really want to delete these records ?"));
        } else if (operation == QLatin1String("up")) {
            handlers.BBNavigateRecordsUp_Action();
        } else if (operation == QLatin1String("down")) {
            handlers.BBNavigateRecordsDown_Action();
        } else if (operation == QLatin1String("left")) {
            handlers.BBNavigateRecordsLeft_Action();
        } else if (operation == QLatin1String("right")) {
            handlers.BBNavigateRecordsRight_Action();
        } else if (operation == QLatin1String("colour")) {
            // The argument is a position in the colour menu. Position 2 is Orange, which the file
            // stores as 255|100|0.
            handlers.BBRecordsTextColour_Action(2);
        }

        // The record the operation made, wherever it stands.
        QString made;
        for (int row = 0; row < window->LBRecordIndex->topLevelItemCount(); ++row) {
            const QString tag = window->LBRecordIndex->IDTag(row);
            // The records made for the test carry tags that begin with this fixed time, so a tag
            // beginning otherwise belongs to the record the operation made. For operations that
            // make none, the string stays empty.
            if (!tag.startsWith(QStringLiteral("2026-01-02 03:04:05"))) {
                made = tag;
            }
        }
        QString text;
        for (const QString& entry : std::as_const(expected)) {
            text += EntryText(entry, made);
        }
        // The whole text is compared, so a wrong order, a lost entry or a leftover one fails just
        // as a wrong field does.
        QCOMPARE(StoredIndex(m_path), text);
        QCOMPARE(window->LBRecordIndex->SelectedRows(), selectedAfter);
        // The list shows what is stored, each title behind three blanks per level, up to the drawn bound.
        const QList<RecordIndexEntry> rows = window->LBRecordIndex->Entries();
        for (int row = 0; row < rows.size(); ++row) {
            // Plan at level 1 is shown behind 3 blanks. Above MaxLevel the indentation stops
            // growing while Level keeps the stored number, which is why the bound is applied here
            // and not to the entry.
            QCOMPARE(window->LBRecordIndex->topLevelItem(row)->text(0),
                     QString(3 * std::min(rows.at(row).Level, ::RecordIndexText::MaxLevel), u' ') + rows.at(row).Title);
        }
        // One Data row per listed record: a deletion must remove the rows of its records, and an
        // addition must create one.
        QCOMPARE(DataRowCount(m_path), static_cast<int>(rows.size()));
        if (!made.isEmpty()) {
            QCOMPARE(rows.size(), rowsBefore + 1);
            // The delete button follows the selection: it is off after an add without selection
            // and on when a row is still selected.
            QVERIFY(window->BBRecordsDelete->isEnabled() == !window->LBRecordIndex->SelectedRows().isEmpty());
        }
    }

    // Each row gives the SQL that damages the file, the reason expected in the message, and the
    // number of records listed after the failed add.
    void aFailedStoreOfTheIndexIsReported_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("listed");
        // The file then holds no index that can be read, so the list shows none.
        QTest::newRow("no ProjectInfo row") << "DELETE FROM ProjectInfo"
                                            << "Error in project file; cannot read data from table 'ProjectInfo'." << 0;
        // A file that refuses writes, as a read-only or locked one does.
        QTest::newRow("ProjectInfo refuses writes")
            << "CREATE TRIGGER Refuse BEFORE UPDATE ON ProjectInfo BEGIN SELECT RAISE(ABORT, 'read-only'); END"
            << "Error in project file; cannot write data to table 'ProjectInfo'." << 1;
        // Here the index itself could be written and only the new Data row fails. The test then
        // shows that the index is not left naming a record without a row.
        QTest::newRow("Data refuses the new row")
            << "CREATE TRIGGER Refuse BEFORE INSERT ON Data BEGIN SELECT RAISE(ABORT, 'read-only'); END"
            << "Error in project file; cannot write data to table 'Data'." << 1;
    }

    void aFailedStoreOfTheIndexIsReported()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        QFETCH(int, listed);
        const QPointer<WProjectView> window = OpenNew({{QStringLiteral("A")}});
        QVERIFY(window);
        // The damage comes after opening, so the window has loaded a good file and the failure
        // arises in the store.
        QVERIFY(Store(m_path, damage, {}));
        // Read after the damage, because deleting the ProjectInfo row changes what can be read
        // even before the add.
        const QString before = StoredIndex(m_path);
        ErrorCapture errors;
        Handlers(*window).BBRecordsAdd_Action();
        // The whole list is compared, so a second report of the same failure would fail the test
        // too.
        QCOMPARE(errors.Messages, QStringList{QStringLiteral("ProjectTasks.SaveRecordIndex: ") + reason});
        // Nothing of the failed store is left in the file: the index and the rows are as they were, and the list
        // and its counter show them so.
        QCOMPARE(StoredIndex(m_path), before);
        // The record made for the project still has its row, and the refused add has left none.
        QCOMPARE(DataRowCount(m_path), 1);
        QCOMPARE(window->LBRecordIndex->topLevelItemCount(), listed);
        // The counter goes by the rows listed after the failure, so with none listed it shows the
        // text for an empty project.
        QCOMPARE(window->LTotalRecords->text(), listed == 1 ? QStringLiteral("1 record") : SayProject::NoRecords());
    }

    void aVanishedProjectFileIsReportedWhenTheIndexIsStored()
    {
        const QPointer<WProjectView> window = OpenNew({{QStringLiteral("A")}});
        QVERIFY(window);
        QVERIFY(QFile::remove(m_path));
        ErrorCapture errors;
        // The save must return false and report the loss once. The wording is left open here; the
        // test counts the messages.
        QVERIFY(!ProjectTasks::SaveRecordIndex(*window));
        QCOMPARE(errors.Messages.size(), 1);
    }

    // Saving an unchanged index must be repeatable: the number of Data rows depends on the
    // records, not on how often the index is stored.
    void savingTheIndexAgainAddsNoRows()
    {
        const QPointer<WProjectView> window = OpenNew({});
        QVERIFY(window);
        QVERIFY(ProjectTasks::SaveRecordIndex(*window));
        // An empty project stores an empty index text and no Data rows, and saving it still counts
        // as success.
        QCOMPARE(StoredIndex(m_path), QString());
        QCOMPARE(DataRowCount(m_path), 0);
        Handlers(*window).BBRecordsAdd_Action();
        // The add has already stored the index, so this second save finds the row in place and the
        // count stays at 1.
        QVERIFY(ProjectTasks::SaveRecordIndex(*window));
        QCOMPARE(DataRowCount(m_path), 1);
        // The new record's text is one blank in the configured font, size and colour.
        App::Instance()->ConfigDetails.insert(QStringLiteral("DefaultTextColour"), QStringLiteral("0|194|144"));
        // The settings are held as text and changed after the project was opened, so they must be
        // read when a record is made: "17" becomes size 17, and "0|194|144" the colour 0, 194,
        // 144.
        App::Instance()->ConfigDetails.insert(QStringLiteral("DefaultFontSize"), QStringLiteral("17"));
        Handlers(*window).BBRecordsAdd_Action();
        // This parses the text a new record starts with, straight from the function that builds
        // it, and not the row in the file.
        const StyledText text = StyledText::FromRtf(DataRows::NewRecordRtf().toLatin1());
        QCOMPARE(text.PlainText(), QStringLiteral(" "));
        QCOMPARE(text.Run(0).colour, QColor(0, 194, 144));
        QCOMPARE(text.Run(0).size, 17.0);
    }

    void everyListedRecordGetsItsDataRow()
    {
        // A file whose index lists a record that has no Data row, as a damaged file may.
        m_path = m_dir.filePath(QStringLiteral("Project %1.burrow").arg(++m_number));
        QVERIFY(MakeProject(m_path, {{QStringLiteral("A")}, {QStringLiteral("B")}}));
        // Removed before opening, so that the window loads an index of two records with only one
        // Data row behind it.
        QVERIFY(Store(m_path, QStringLiteral("DELETE FROM Data WHERE IDTag = ?"), {IDTag(1)}));
        const QPointer<WProjectView> window = Open(m_path);
        QVERIFY(window);
        Click(*window, {0});
        // The first store after opening makes sure of every listed record's row.
        window->BBNavigateRecordsRight->click();
        // Only row 0 was moved to the right, yet the store has also made the missing row of record
        // 1.
        QCOMPARE(DataRowCount(m_path), 2);
        // The replacement holds one blank, the same text as a new record.
        QCOMPARE(Stored(m_path, IDTag(1)).Text, QStringLiteral(" "));
        // Later stores look only at the records they add: an added and a cloned record get theirs.
        window->BBRecordsAdd->click();
        QCOMPARE(DataRowCount(m_path), 3);
        window->BBRecordClone->click();
        QCOMPARE(DataRowCount(m_path), 4);
        // An add whose store failed is not listed: the list shows what the file holds, and the next store checks
        // every listed record's row again.
        QVERIFY(Store(m_path,
                      QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON Data BEGIN SELECT RAISE(ABORT, "
                                     "'read-only'); END"),
                      {}));
        {
            ErrorCapture errors;
            window->BBRecordsAdd->click();
            // The refused add reports once. The block ends the capture before the later steps.
            QCOMPARE(errors.Messages.size(), 1);
        }
        // A, B, the added record and the clone remain; the refused fifth record is neither listed
        // nor stored.
        QCOMPARE(window->LBRecordIndex->topLevelItemCount(), 4);
        QCOMPARE(DataRowCount(m_path), 4);
        QVERIFY(Store(m_path, QStringLiteral("DROP TRIGGER Refuse"), {}));
        // This row vanishes after the first store has already checked it. It takes the full check
        // that follows a failed store to bring it back, taking the count from 3 to 4 again.
        QVERIFY(Store(m_path, QStringLiteral("DELETE FROM Data WHERE IDTag = ?"), {IDTag(1)}));
        // Row 0 stands at level 1 since the step to the right above, so the left button is enabled
        // and its click leads to a store.
        window->BBNavigateRecordsLeft->click();
        QCOMPARE(window->LBRecordIndex->topLevelItemCount(), 4);
        QCOMPARE(DataRowCount(m_path), 4);
        for (int row = 0; row < 4; ++row) {
            // The count alone could hide one missing and one stray row, so each listed tag is
            // looked up.
            QVERIFY(Stored(m_path, window->LBRecordIndex->IDTag(row)).Exists);
        }
    }

    // The three records stand at levels 0, 1 and 2. Up needs a row above, Down a row below, Left a
    // level above 0, and Right just a selection.
    void navigationButtons_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QList<bool>>("upDownLeftRight");
        QTest::newRow("none") << QList<int>{} << QList<bool>{false, false, false, false};
        // Row 0 is both the top row and at level 0, so Up and Left are off together.
        QTest::newRow("first row") << QList<int>{0} << QList<bool>{false, true, false, true};
        QTest::newRow("middle row at level 1") << QList<int>{1} << QList<bool>{true, true, true, true};
        QTest::newRow("last row") << QList<int>{2} << QList<bool>{true, false, true, true};
    }

    void navigationButtons()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QList<bool>, upDownLeftRight);
        const QPointer<WProjectView> window =
            OpenNew({{QStringLiteral("a")}, {QStringLiteral("b"), false, 1}, {QStringLiteral("c"), false, 2}});
        QVERIFY(window);
        Click(*window, selected);
        // The extra parentheses keep the commas of the list from being read as separate macro
        // arguments.
        QCOMPARE((QList<bool>{window->BBNavigateRecordsUp->isEnabled(), window->BBNavigateRecordsDown->isEnabled(),
                              window->BBNavigateRecordsLeft->isEnabled(), window->BBNavigateRecordsRight->isEnabled()}),
                 upDownLeftRight);
    }

    // The buttons must drop a search result before they do their own work, and the cancelled
    // deletion shows that the clearing does not depend on the answer.
    void buttonsClearTheSearchResultFirst_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("add") << QStringLiteral("BBRecordsAdd");
        QTest::newRow("clone") << QStringLiteral("BBRecordClone");
        QTest::newRow("delete, cancelled") << QStringLiteral("BBRecordsDelete");
        // Row 0 is selected in a project of two records, so the button has a row below and is
        // enabled.
        QTest::newRow("down") << QStringLiteral("BBNavigateRecordsDown");
        QTest::newRow("search clear") << QStringLiteral("BBSearchClear");
    }

    void buttonsClearTheSearchResultFirst()
    {
        QFETCH(QString, button);
        const QPointer<WProjectView> window = OpenNew({{QStringLiteral("a")}, {QStringLiteral("b")}});
        QVERIFY(window);
        Click(*window, {0});
        ShowSearchHits(*window);
        // Makes sure that the prepared state counts as a search in force; without this the final
        // check could pass for nothing.
        QVERIFY(!SearchHitsCleared(*window));
        if (button == QLatin1String("BBRecordsDelete")) {
            // BBAction2 cancels. Delete is the one button here that asks, and an answer queued for
            // the others would be left over for cleanup to find.
            QueueClick(QStringLiteral("BBAction2"));
        }
        // The button is found by its object name, which must therefore match the text in the data
        // row.
        window->findChild<MyBevelButton*>(button)->click();
        QVERIFY(SearchHitsCleared(*window));
    }

    void colourMenu()
    {
        const QPointer<WProjectView> window = OpenNew({{QStringLiteral("a")}, {QStringLiteral("b")}});
        QVERIFY(window);
        QStringList texts;
        for (const QAction* action : window->BBRecordsTextColourMenu->actions()) {
            texts.append(action->text());
        }
        // The order is part of the contract, since the handler is given the position in this list
        // and not a colour.
        QCOMPARE(texts, (QStringList{"Black (default)", "Red", "Orange", "Green", "Blue", "Magenta", "Grey"}));
        Click(*window, {1});
        const QString before = StoredIndex(m_path);
        // The positions run from 0 to 6, so -1 and 7 lie just outside at either end. They must be
        // ignored and leave the file as it was.
        Handlers(*window).BBRecordsTextColour_Action(-1);
        Handlers(*window).BBRecordsTextColour_Action(7);
        QCOMPARE(StoredIndex(m_path), before);
        window->BBRecordsTextColourMenu->actions().at(3)->trigger();
        // Position 3 is Green, 0|194|144. The selected row is the last record, so its entry closes
        // the index and the end of the text is enough to compare.
        QVERIFY(StoredIndex(m_path).endsWith(QStringLiteral("\t0|194|144\tb\t\t")));
    }

    void contextMenuStampsAndMarks()
    {
        const QPointer<WProjectView> window =
            OpenNew({{QStringLiteral("Top")}, {QStringLiteral("Plan"), false, 1}, {QStringLiteral(""), false, 0}});
        QVERIFY(window);
        CRecordIndexHandlers& handlers = Handlers(*window);
        // A menu is built afresh for each look, since its entries depend on the selection, the
        // completed mark and the editing flag at that moment.
        const auto menuTexts = [&] {
            QMenu menu;
            handlers.LBRecordIndex_ConstructContextualMenu(menu, 0, 0);
            QStringList texts;
            for (const QAction* action : menu.actions()) {
                texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
            }
            return texts;
        };
        // The action is passed on while the menu that owns it still exists. The function returns
        // at once, because the loop must not go on after the handler has run.
        const auto choose = [&](const QString& text) {
            QMenu menu;
            handlers.LBRecordIndex_ConstructContextualMenu(menu, 0, 0);
            for (const QAction* action : menu.actions()) {
                if (action->text() == text) {
                    handlers.LBRecordIndex_ContextualMenuAction(action);
                    return;
                }
            }
            // Leaves only this function: the test is marked as failed but carries on behind the
            // call.
            QFAIL(qPrintable(text));
        };

        // No row is selected yet, so the menu has no entries.
        QCOMPARE(menuTexts(), QStringList());
        // With rows 1 and 2 selected, row 1 is the one stamped and marked.
        Click(*window, {1, 2});
        QCOMPARE(menuTexts(), (QStringList{"Insert date stamp", "Insert time stamp", "Insert date/time stamp", "-",
                                           "Mark entry as completed"}));
        const QString date = QLocale().toString(QDate::currentDate(), QLocale::LongFormat);
        choose(QStringLiteral("Insert date stamp"));
        // The stamp follows the title after one blank, and the three blanks of level 1 are still
        // in front of it.
        QCOMPARE(window->LBRecordIndex->topLevelItem(1)->text(0), QStringLiteral("   Plan ") + date);
        // The file holds the title without its indentation; the level is a field of its own.
        QVERIFY(StoredIndex(m_path).contains(QStringLiteral("\t1\t0|0|0\tPlan ") + date + QStringLiteral("\t\t")));

        choose(QStringLiteral("Mark entry as completed"));
        QCOMPARE(window->LBRecordIndex->topLevelItem(1)->checkState(1), Qt::Checked);
        QVERIFY(StoredIndex(m_path).contains(IDTag(1) + QStringLiteral("\tTRUE\t")));
        // The last entry offers the opposite of the present state, so its text changes once the
        // record is completed.
        QCOMPARE(menuTexts().last(), QStringLiteral("Mark entry as open"));
        choose(QStringLiteral("Mark entry as open"));
        QVERIFY(StoredIndex(m_path).contains(IDTag(1) + QStringLiteral("\tFALSE\t")));

        // An empty title becomes the date alone.
        Click(*window, {2});
        choose(QStringLiteral("Insert date stamp"));
        // No blank is put before the date when there is no title to part it from.
        QVERIFY(StoredIndex(m_path).endsWith(QStringLiteral("\t0\t0|0|0\t") + date + QStringLiteral("\t\t")));

        // No menu while a title is being edited.
        window->ProjectData.insert(QStringLiteral("RecordEditFlag"), true);
        // Row 2 is still selected, so it is the flag alone that empties the menu.
        QCOMPARE(menuTexts(), QStringList());
    }

    // Opens the title editor twice by double-click, once to cancel and once to commit. The editor
    // shows the bare title; the indentation is taken off for editing and put back however the
    // editing ends.
    void titleEditing()
    {
        const QPointer<WProjectView> window =
            OpenNew({{QStringLiteral("Top")}, {QStringLiteral("Old"), false, 2}, {QStringLiteral("Other")}});
        QVERIFY(window);
        CRecordIndexList* list = window->LBRecordIndex;
        Click(*window, {1});
        const QString stored = StoredIndex(m_path);

        window->show();
        // The clicks go to the native window, which must be on screen before it can take them.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Through the window, as the window system delivers it: press, release, and the second press as a
        // double-click.
        const auto doubleClick = [list](const QPoint& point) {
            // Row positions are given in the coordinates of the viewport, while the window handle
            // expects those of the window.
            QTest::mouseDClick(list->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                               list->viewport()->mapTo(list->window(), point));
        };
        const QPoint titleOfRow1 = list->visualRect(list->model()->index(1, 0)).center();

        // Cancelled: the indentation comes back, nothing is stored.
        doubleClick(titleOfRow1);
        QVERIFY(window->RecordIndexEditFlag);
        // Two marks record that a title is being edited, one in the window and one in ProjectData.
        // Both must be set and taken back together; the context menu goes by the second.
        QVERIFY(window->ProjectData.value(QStringLiteral("RecordEditFlag")).toBool());
        QLineEdit* editor = list->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        // At level 2 the row shows six blanks before the title, and none of them may reach the
        // editor.
        QCOMPARE(editor->text(), QStringLiteral("Old"));
        // Delete and Backspace edit the title only.
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, Qt::Key_Delete);
        // At the end of the text Delete has nothing to remove, so Backspace alone takes a letter:
        // "Old" becomes "Ol". If the list took these keys as well, it would ask about deleting the
        // record.
        QTest::keyClick(editor, Qt::Key_Backspace);
        QCOMPARE(editor->text(), QStringLiteral("Ol"));
        QCOMPARE(list->topLevelItemCount(), 3);
        QTest::keyClick(editor, Qt::Key_Escape);
        // The closed editor waits for its deferred deletion. Carrying that out now keeps the
        // search below from finding the old editor instead of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("      Old"));
        QVERIFY(!window->RecordIndexEditFlag);
        QVERIFY(!window->ProjectData.value(QStringLiteral("RecordEditFlag")).toBool());
        QCOMPARE(StoredIndex(m_path), stored);

        // Committed: blanks at either end go, a TAB becomes a blank.
        doubleClick(titleOfRow1);
        editor = list->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral(" New"));
        // Inserted directly, since a TAB pressed as a key would not be typed into the field. The
        // editor now holds " New", a TAB and "title" with two blanks, and that must be stored as
        // "New title".
        editor->insert(QStringLiteral("\ttitle  "));
        QTest::keyClick(editor, Qt::Key_Return);
        // The commit may need a turn of the event loop after Return, so the title is polled for a
        // limited time.
        QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItem(1)->text(0), QStringLiteral("      New title"),
                                  TestWaits::EventLoopMs);
        QVERIFY(!window->RecordIndexEditFlag);
        QVERIFY(StoredIndex(m_path).contains(IDTag(1) + QStringLiteral("\tFALSE\t2\t0|0|0\tNew title\t\t")));
        QCOMPARE(list->topLevelItemCount(), 3);

        // Nothing happens outside the rows.
        doubleClick(QPoint(5, list->viewport()->height() - 2));
        QVERIFY(!window->RecordIndexEditFlag);
        // An editor that is closed but not yet deleted may still be found, so a hidden one is
        // accepted.
        QVERIFY(list->findChild<QLineEdit*>() == nullptr || !list->findChild<QLineEdit*>()->isVisible());
    }

    void toggledCheckBoxIsStoredAtOnce()
    {
        const QPointer<WProjectView> window = OpenNew({{QStringLiteral("a")}, {QStringLiteral("b")}});
        QVERIFY(window);
        CRecordIndexList* list = window->LBRecordIndex;
        // Column 1 holds the completed mark, column 0 the title.
        const QRect cell = list->visualRect(list->model()->index(1, 1));
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.rect = cell;
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        // The place of the check box within its cell depends on the style, so the style is asked
        // for it. A click elsewhere in the cell would miss the box.
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
        QCOMPARE(list->topLevelItem(1)->checkState(1), Qt::Checked);
        // The click alone must write the mark; no other action follows that could have stored it.
        QVERIFY(StoredIndex(m_path).contains(IDTag(1) + QStringLiteral("\tTRUE\t")));
    }

    void doubleClickOnTheCheckBoxThenBackspaceDeletesNothing()
    {
        const QPointer<WProjectView> window = OpenNew({{QStringLiteral("a")}, {QStringLiteral("b")}});
        QVERIFY(window);
        window->activateWindow();
        // Keyboard focus needs an active window, and the keys below must reach the editor and not
        // the list.
        QVERIFY(QTest::qWaitForWindowActive(window));
        CRecordIndexList* list = window->LBRecordIndex;
        Click(*window, {1});
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.rect = list->visualRect(list->model()->index(1, 1));
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const QPoint box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();

        // Press, release, press, release at one moment, through the window as the system delivers them: the
        // framework makes the second press a double-click.
        QWindow* handle = window->windowHandle();
        QVERIFY(handle != nullptr);
        QTest::mouseDClick(handle, Qt::LeftButton, Qt::NoModifier,
                           handle->mapFromGlobal(list->viewport()->mapToGlobal(box)));
        QLineEdit* editor = list->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        // The first click toggled the mark; the clicks that opened the editor change it no more.
        QCOMPARE(list->topLevelItem(1)->checkState(1), Qt::Checked);
        QVERIFY(window->RecordIndexEditFlag);
        QVERIFY(window->ProjectData.value(QStringLiteral("RecordEditFlag")).toBool());

        // Backspace and Delete edit the title; they ask nothing about deleting records.
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_End);
        // The title is "b", so Backspace leaves it empty and the Delete that follows finds nothing
        // to remove.
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Delete);
        // A deletion question would have no queued answer here and would be counted, so 0 shows
        // that none was asked.
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!window->RecordIndexEditFlag, TestWaits::EventLoopMs);
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
        QCOMPARE(list->topLevelItemCount(), 2);
        // The emptied title leaves three TABs in a row: the one after the colour and the two that
        // end the entry. The mark stays TRUE, as the first click set it.
        QVERIFY(StoredIndex(m_path).contains(IDTag(1) + QStringLiteral("\tTRUE\t0\t0|0|0\t\t\t")));
    }

    void saveOnSwitchKeepsTheKeyboardFocusAndBusyListRefusesClicks()
    {
        const QPointer<WProjectView> window =
            OpenNew({{QStringLiteral("a")}, {QStringLiteral("b")}, {QStringLiteral("c")}});
        QVERIFY(window);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        CRecordIndexList* list = window->LBRecordIndex;
        Click(*window, {0});
        list->setFocus();
        QVERIFY(list->hasFocus());

        // Moving on from a changed record saves it; the user goes on with the arrow keys in the list.
        Type(*window, QStringLiteral("changed"));
        // Choosing another row makes the window store the changed record before it shows the next
        // one.
        Click(*window, {1});
        QCOMPARE(ShownIDTag(*window), IDTag(1));
        QVERIFY(!Modified(*window));
        QVERIFY(list->isEnabled());
        // In Qt a disabled widget loses the keyboard focus, so a list that is locked during the
        // save must be given it back, or the arrow keys would go elsewhere.
        QVERIFY(list->hasFocus());

        // While a save runs, a click picks no row.
        list->SetBusy(true);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(list->model()->index(2, 0)).center());
        // Row 1 was selected before the click and must stay so. The same click after
        // SetBusy(false) picks row 2, which shows that the position was right and the busy state
        // alone refused it.
        QCOMPARE(list->SelectedRows(), QList<int>{1});
        list->SetBusy(false);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(list->model()->index(2, 0)).center());
        QCOMPARE(list->SelectedRows(), QList<int>{2});
        QCOMPARE(ShownIDTag(*window), IDTag(2));
    }

    void deleteKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("titlesAfter");
        // The handler gets the key as a character: 127 is Delete and 8 is Backspace. Both must
        // lead to the same question.
        QTest::newRow("Delete, confirmed") << 127 << QStringLiteral("BBAction1") << QStringList{"a"};
        QTest::newRow("Backspace, confirmed") << 8 << QStringLiteral("BBAction1") << QStringList{"a"};
        QTest::newRow("Delete, cancelled") << 127 << QStringLiteral("BBAction2") << QStringList{"a", "b"};
    }

    void deleteKey()
    {
        QFETCH(int, key);
        QFETCH(QString, answer);
        QFETCH(QStringList, titlesAfter);
        const QPointer<WProjectView> window = OpenNew({{QStringLiteral("a")}, {QStringLiteral("b")}});
        QVERIFY(window);
        Click(*window, {1});
        ShowSearchHits(*window);
        const std::shared_ptr<Shown> question = QueueClick(answer);
        Handlers(*window).LBRecordIndex_KeyUp(QString(QChar(key)));
        QCOMPARE(question->Headline, QStringLiteral("Do you really want to delete this record ?"));
        // The search result goes even if the deletion is cancelled.
        QVERIFY(SearchHitsCleared(*window));
        QCOMPARE(Titles(*window), titlesAfter);
        QCOMPARE(window->LTotalRecords->text(),
                 titlesAfter.size() == 1 ? QStringLiteral("1 record") : QStringLiteral("2 records"));
        // Other keys do nothing.
        Handlers(*window).LBRecordIndex_KeyUp(QStringLiteral("x"));
    }

    // From the keyboard alone: Delete on the list asks; Return answers the button with the focus frame, so that
    // a Tab to Cancel keeps the record.
    void theDeleteQuestionAnswersTheFocusedButton_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QStringList>("titlesAfter");
        QTest::newRow("Return: delete") << 0 << QStringList{"a"};
        QTest::newRow("Tab, Return: cancel") << 1 << QStringList{"a", "b"};
        // The dialog has two stops for Tab, so the second Tab comes round to the confirming button
        // again.
        QTest::newRow("Tab, Tab, Return: delete") << 2 << QStringList{"a"};
    }

    void theDeleteQuestionAnswersTheFocusedButton()
    {
        QFETCH(int, tabs);
        QFETCH(QStringList, titlesAfter);
        const QPointer<WProjectView> window = OpenNew({{QStringLiteral("a")}, {QStringLiteral("b")}});
        QVERIFY(window);
        Click(*window, {1});
        QString headline;
        // The handler runs later, while the key press on the list is being handled. The headline
        // is captured by reference and outlives that call; the number of tabs is copied.
        ModalSeam::QueueDialogHandler([&headline, tabs](QDialog& dialog) {
            dialog.show();
            dialog.activateWindow();
            headline = dialog.findChild<QLabel*>(QStringLiteral("LHeadline"))->text();
            for (int i = 0; i < tabs; ++i) {
                // The focused widget is asked for anew at each step, since every Tab moves the
                // focus on.
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            }
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
            return dialog.result();
        });
        window->LBRecordIndex->setFocus();
        // Returns only after the dialog has been answered, so the headline is filled in and the
        // list is up to date by the next line.
        QTest::keyClick(window->LBRecordIndex, Qt::Key_Delete);
        QCOMPARE(headline, QStringLiteral("Do you really want to delete this record ?"));
        QCOMPARE(Titles(*window), titlesAfter);
    }

    void dragReorderStoresTheOrderAndFollowsTheShownRecord()
    {
        const QPointer<WProjectView> window =
            OpenNew({{QStringLiteral("a")}, {QStringLiteral("b")}, {QStringLiteral("c")}, {QStringLiteral("d")}});
        QVERIFY(window);
        CRecordIndexList* list = window->LBRecordIndex;
        Click(*window, {0, 1});
        // Leaves an unsaved change in the shown record, so that the move has something to store.
        Type(*window, QStringLiteral("typed"));
        ShowSearchHits(*window);

        // A drop from elsewhere is refused.
        QMimeData data;
        // No drag of the list is under way, so the event has no source widget and does not come
        // from the list itself.
        QDropEvent foreign(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &foreign);
        QVERIFY(!foreign.isAccepted());
        QCOMPARE(Titles(*window), (QStringList{"a", "b", "c", "d"}));

        // The target is counted in the order before the move: 4 means behind the last of the four
        // rows. Rows 0 and 1 go there as a block, giving c, d, a, b.
        QVERIFY(list->MoveSelectedRowsTo(4));
        QCOMPARE(Titles(*window), (QStringList{"c", "d", "a", "b"}));
        QCOMPARE(list->SelectedRows(), (QList<int>{2, 3}));
        QVERIFY(SearchHitsCleared(*window));
        QCOMPARE(StoredIndex(m_path), EntryText(QStringLiteral("2;F;0;0|0|0;c"), QString()) +
                                          EntryText(QStringLiteral("3;F;0;0|0|0;d"), QString()) +
                                          EntryText(QStringLiteral("0;F;0;0|0|0;a"), QString()) +
                                          EntryText(QStringLiteral("1;F;0;0|0|0;b"), QString()));
        // The shown record moved with its row: it is not loaded again, and its changes were stored as for a click.
        QCOMPARE(window->ProjectData.value(QStringLiteral("CurrentRecordIndexPosition")).toInt(), 2);
        QCOMPARE(ShownIDTag(*window), IDTag(0));
        QCOMPARE(Text(*window), QStringLiteral("typed"));
        QCOMPARE(Stored(m_path, IDTag(0)).Text, QStringLiteral("typed"));
        // Dropping the rows where they are changes nothing.
        QVERIFY(!list->MoveSelectedRowsTo(2));
        // A point far below the last row stands for the place behind it, which is the number of
        // rows.
        QCOMPARE(list->DropRow(QPoint(5, 10000)), 4);
    }

    // Checks the drawn pixels of three rows: one with a valid colour, one whose colour text cannot
    // be read, and one that is a search hit.
    void painting()
    {
        const QPointer<WProjectView> window =
            OpenNew({{QStringLiteral("MMMMMMMM"), false, 0, QStringLiteral("255|0|0")},
                     {QStringLiteral("MMMMMMMM"), false, 0, QStringLiteral("not a colour")},
                     {QStringLiteral("MMMMMMMM")}});
        QVERIFY(window);
        CRecordIndexList* list = window->LBRecordIndex;
        // Row 2 alone is a hit, so rows 0 and 1 show the plain backgrounds.
        window->LastSearchResults = {2};
        window->SearchNumber = 2;
        const QImage image = list->viewport()->grab().toImage();
        const auto rowRect = [&](int row) {
            const QRect rect = list->visualRect(list->model()->index(row, 0));
            // The grabbed picture is measured in device pixels and the row rectangle in logical
            // ones; at a ratio of 2 both position and size are doubled.
            return QRect(rect.topLeft() * image.devicePixelRatio(), rect.size() * image.devicePixelRatio());
        };
        const auto background = [&](int row) {
            const QRect rect = rowRect(row);
            // Taken 4 pixels in from the right end of the row, where the short titles do not
            // reach.
            return image.pixelColor(rect.right() - 4, rect.center().y());
        };
        const auto textColours = [&](int row) {
            QList<QColor> colours;
            const QRect rect = rowRect(row);
            // Scans the left half of the row at mid-height and keeps what differs from the
            // background. The upright strokes of the letter M make sure that this line meets some
            // text.
            for (int x = rect.left(); x < rect.left() + rect.width() / 2; ++x) {
                const QColor pixel = image.pixelColor(x, rect.center().y());
                if (pixel != background(row)) {
                    colours.append(pixel);
                }
            }
            return colours;
        };
        QCOMPARE(background(0), QColor(244, 244, 244));
        QCOMPARE(background(1), QColor(255, 255, 255));
        // The colour of a search hit takes the place of the plain background.
        QCOMPARE(background(2), QColor(178, 243, 226));
        const QList<QColor> red = textColours(0);
        QVERIFY(!red.isEmpty());
        // Smoothed edges blend the text with the background, so one clearly red pixel is enough
        // and the others may be paler.
        QVERIFY(std::any_of(red.cbegin(), red.cend(),
                            [](const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }));
        // A colour text that is no colour paints black.
        const QList<QColor> dark = textColours(1);
        QVERIFY(!dark.isEmpty());
        // Black blended with white gives greys, whose three parts are equal. A remaining tint
        // would show that some colour was taken from the unreadable text.
        QVERIFY(std::all_of(dark.cbegin(), dark.cend(),
                            [](const QColor& c) { return c.red() == c.green() && c.green() == c.blue(); }));
    }

    // Pictures of a project window for a person to look at; taken only when a folder for them is named.
    void screenshot()
    {
        const QString folder = qEnvironmentVariable("BWK_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            QSKIP("BWK_SCREENSHOT_DIR names no folder for screenshots");
        }
        const QPointer<WProjectView> window =
            OpenNew({{QStringLiteral("Projects")},
                     {QStringLiteral("Garden shed"), false, 1, QStringLiteral("0|194|144")},
                     {QStringLiteral("Order timber"), true, 2},
                     {QStringLiteral("Paint the door"), false, 2, QStringLiteral("255|100|0")},
                     {QStringLiteral("Tax return"), false, 1, QStringLiteral("255|0|0")},
                     {QStringLiteral("Passwords"), false, 0, QStringLiteral("22|62|255")},
                     {QStringLiteral("Old notes"), true, 0, QStringLiteral("96|96|96")},
                     {QStringLiteral("Recipes"), false, 0, QStringLiteral("255|0|255")}});
        QVERIFY(window);
        // Rows 4 and 6 are marked as hits, so the picture shows highlighted rows beside the
        // selected row 2.
        window->LastSearchResults = {4, 6};
        window->SearchNumber = 1;
        Click(*window, {2});
        // The folder must exist: saving fails otherwise, and so does the test.
        QVERIFY(window->grab().save(folder + QStringLiteral("/bwk-record-index.png")));
    }
};

// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included here, after the class.
BWK_TEST_MAIN(TestRecordIndexList)
#include "tst_RecordIndexList.moc"
