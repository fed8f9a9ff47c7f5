/*
 * Drives the two project search dialogs with real mouse and key events and checks what they leave
 * in the window's ProjectSearch map, the record list and the stored texts. Each test that needs a
 * window first builds a fresh project file of six known records, then passes its steps to
 * WithSheet, which queues a dialog handler before the sheet is opened and runs the steps from
 * inside that handler. Notices raised during the steps need an answer queued beforehand. The
 * record positions 0 to 5 set up in OpenProject underlie the hits and replacement counts expected
 * throughout.
 */
#include "SearchFixture.h"
#include "TestMain.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "projecttasks/search/ProjectTasksSearchReplaceRecords.h"
#include "projecttasks/search/WExtendedSearch.h"
#include "projecttasks/search/WSearchAndReplace.h"
#include "search/SearchPattern.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QScopeGuard>
#include <QTextCursor>
#include <functional>

using namespace SearchFixture;
namespace Keys = ProjectSearchKeys;

// The advanced search sheet and the search-and-replace sheet, driven as a user does while they are shown.
class TestSearchSheets : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Counted up before each project is made, so two projects opened in one test, or in successive
    // tests, never share a file in m_dir.
    int m_number = 0;
    QPointer<WProjectView> m_window;

    // A failing QVERIFY in here returns from this helper only, not from the test that called it.
    // The history is passed as one string with tabs between the queries, the oldest first.
    void OpenProject(const QString& history = QString())
    {
        const QString path = m_dir.filePath(QStringLiteral("Project %1.burrow").arg(++m_number));
        // Expected values depend on these texts and their order. "report" is in the title and text
        // of record 0 and in capitals in record 2; "a.b" is literal in record 1, while "axb" in
        // record 3 matches it only as a regular expression; "roses" is in record 5 alone.
        QVERIFY(MakeSearchProject(path,
                                  {Entry{QStringLiteral("Annual report"), QStringLiteral("the report itself")},
                                   Entry{QStringLiteral("Letters"), QStringLiteral("Dear Sir, see a.b")},
                                   Entry{QStringLiteral("Travel"), QStringLiteral("REPORT of the trip")},
                                   Entry{QStringLiteral("Scans"), QStringLiteral("axb")},
                                   Entry{QStringLiteral("Links"), QStringLiteral("none")},
                                   Entry{QStringLiteral("Garden"), QStringLiteral("roses")}},
                                  history));
        m_window = Open(path);
        QVERIFY(m_window);
    }

    // Opens the sheet on the window and runs steps while it is shown; a sheet still open afterwards is cancelled.
    // True when the steps ran.
    template <typename Sheet> bool WithSheet(const std::function<void(Sheet&)>& steps)
    {
        // Stays false when no sheet was shown, when the dialog had another type, or when its
        // window never became active, so the QVERIFY around each call catches steps that did not
        // run.
        bool ran = false;
        // Queued before ShowMe, because the handler has to be waiting when the dialog opens. It
        // captures locals by reference and therefore has to run before this function returns.
        ModalSeam::QueueDialogHandler([&](QDialog& dialog) {
            auto* sheet = qobject_cast<Sheet*>(&dialog);
            if (sheet == nullptr) {
                return int(QDialog::Rejected);
            }
            dialog.show();
            dialog.activateWindow();
            // Keyboard focus belongs to the active window, so steps that ask
            // QApplication::focusWidget() would get nothing useful before this wait succeeds.
            if (QTest::qWaitForWindowActive(&dialog)) {
                // A QVERIFY or QCOMPARE that fails inside the steps leaves only their lambda. The
                // failure is recorded by Qt Test, ran still becomes true, and the sheet is closed
                // below as usual.
                steps(*sheet);
                ran = true;
            }
            // A run that succeeded has already closed the sheet. Tests that need to know which of
            // the two happened must read isVisible() within their steps, since afterwards the
            // sheet is closed either way.
            if (dialog.isVisible()) {
                QTest::mouseClick(sheet->BBCancel, Qt::LeftButton);
            }
            return dialog.result();
        });
        Sheet::Instance()->ShowMe(*m_window);
        return ran;
    }

    // Clicks near the left edge, at half height, because a check box reacts only over its
    // indicator and label; the centre of a box stretched wider than its label could miss both.
    static void Tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

    // An item view receives its mouse events on the viewport, and visualItemRect is in the same
    // coordinates. With Ctrl, the default, the click toggles one row and leaves the others; with
    // Qt::NoModifier it makes the row the only selected one.
    static void ClickArea(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(list->item(row)).center());
    }

    static QList<int> SelectedAreas(const QListWidget* list)
    {
        QList<int> rows;
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->isSelected()) {
                rows.append(row);
            }
        }
        return rows;
    }

    // Moves with the arrow keys rather than setCurrentIndex, so the popup changes as it does for a
    // user: from row 0 to row 2 takes two Down presses and passes through row 1. The row must
    // exist, because past the last one Down no longer moves the index and the loop would not end.
    static void ChooseRow(QComboBox* popup, int row)
    {
        popup->setFocus();
        while (popup->currentIndex() < row) {
            QTest::keyClick(popup, Qt::Key_Down);
        }
        while (popup->currentIndex() > row) {
            QTest::keyClick(popup, Qt::Key_Up);
        }
    }

    static QStringList Rows(const QComboBox* popup)
    {
        QStringList rows;
        for (int row = 0; row < popup->count(); ++row) {
            rows.append(popup->itemText(row));
        }
        return rows;
    }

    // The start counts from 0. In "the report itself", start 4 and length 6 span positions 4 to 10
    // and select "report". A length of 0 leaves a bare cursor, which is how a test removes the
    // selection.
    static void SelectInEditor(WProjectView& window, int start, int length)
    {
        QTextCursor cursor(window.TARecordContents->document());
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        window.TARecordContents->setTextCursor(cursor);
    }

    static bool IsRed(const QLabel* label) { return TextColour(*label) == QColor(255, 0, 0); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(QDir().mkpath(App::Instance()->SystemFolder())); }

    void init() { ResetAppState(); }

    // Runs after a failed test too. The two counts make a test fail when a notice came up that
    // nobody expected, or when a queued answer was never taken by a dialog.
    void cleanup()
    {
        CloseAll();
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
        QCOMPARE(ModalSeam::PendingCount(), 0);
    }

    void advancedSearchOpensWithTheDefaults()
    {
        // Stored oldest first, whereas the sheet's popup lists the newest first: the "report"
        // searched below comes on top, followed by "third", "second" and "first".
        OpenProject(QStringLiteral("first\tsecond\tthird"));
        // A quick search of the field: its query is offered at once, before the file holds it.
        QTest::keyClicks(m_window->TFSearch, QStringLiteral("report"));
        // Records 0 and 2 hold the word, so this search has hits and raises no notice that would
        // need a queued answer.
        QTest::keyClick(m_window->TFSearch, Qt::Key_Return);
        QVERIFY(m_window->SearchHistoryUnsaved);
        QVERIFY(WithSheet<WExtendedSearch>([this](WExtendedSearch& sheet) {
            QCOMPARE(sheet.windowTitle(), QStringLiteral("KEVO Burrowkeep | Advanced search"));
            QCOMPARE(sheet.CBSearchQuery->currentText(), QStringLiteral("report"));
            QCOMPARE(Rows(sheet.CBSearchQuery), QStringList({"report", "third", "second", "first"}));
            QCOMPARE(SelectedAreas(sheet.LBProjectAreas), QList<int>({0, 1}));
            QCOMPARE(sheet.PMSearchType->currentText(), WExtendedSearch::SaySearchTypeRegEx());
            QVERIFY(!sheet.CBCaseSensitivity->isChecked());
            // Whole-word search is available only for the plain string type, and the sheet opens
            // with regular expressions.
            QVERIFY(!sheet.CBWholeWordSearch->isEnabled());
            // Disabled until the user chooses an area or changes the query.
            QVERIFY(!sheet.BBSearch->isEnabled());
            ClickArea(sheet.LBProjectAreas, 2);
            QVERIFY(sheet.BBSearch->isEnabled());
            // The choice is in the window's map while the sheet is still open; it does not wait
            // for the search to be started.
            QCOMPARE(m_window->ProjectSearch.value(Keys::FilterAttachments), QVariant(true));

            // The last chosen area cannot be taken away.
            ClickArea(sheet.LBProjectAreas, 3, Qt::NoModifier);
            // The plain click before left row 3 as the sole selection, so this Ctrl click would
            // normally empty the list. The sheet keeps the row, and at least one area remains to
            // be searched.
            ClickArea(sheet.LBProjectAreas, 3);
            QCOMPARE(SelectedAreas(sheet.LBProjectAreas), QList<int>({3}));
            QCOMPARE(m_window->ProjectSearch.value(Keys::FilterIndex), QVariant(false));
            QCOMPARE(m_window->ProjectSearch.value(Keys::FilterHyperlinks), QVariant(true));
        }));
    }

    // No search is started here: WithSheet cancels the sheet after the steps, and the choices must
    // still be in ProjectSearch and come back when the sheet is opened again.
    void cancelKeepsTheChoices()
    {
        OpenProject();
        QVERIFY(WithSheet<WExtendedSearch>([](WExtendedSearch& sheet) {
            ChooseRow(sheet.PMSearchType, 1);
            QVERIFY(sheet.CBWholeWordSearch->isEnabled());
            Tick(sheet.CBWholeWordSearch);
            Tick(sheet.CBSelectFoundRecords);
            // Back to regular expressions: word boundaries are off but keep their tick.
            ChooseRow(sheet.PMSearchType, 0);
            QVERIFY(!sheet.CBWholeWordSearch->isEnabled());
            QVERIFY(sheet.CBWholeWordSearch->isChecked());
            // Ends on the string type so that the reopened sheet has something other than the
            // default to show, with the whole-word box enabled as well as ticked.
            ChooseRow(sheet.PMSearchType, 1);
        }));
        QCOMPARE(m_window->ProjectSearch.value(Keys::SearchType), QVariant(Keys::TypeString));
        QCOMPARE(m_window->ProjectSearch.value(Keys::WholeWord), QVariant(true));

        QVERIFY(WithSheet<WExtendedSearch>([](WExtendedSearch& sheet) {
            QCOMPARE(sheet.PMSearchType->currentText(), WExtendedSearch::SaySearchTypeString());
            QVERIFY(sheet.CBWholeWordSearch->isEnabled());
            QVERIFY(sheet.CBWholeWordSearch->isChecked());
            QVERIFY(sheet.CBSelectFoundRecords->isChecked());
        }));
    }

    void advancedSearchStaysOpenUntilItFinds()
    {
        OpenProject();
        // Set inside the steps, because WithSheet cancels a sheet that is still open and its
        // visibility afterwards would prove nothing.
        bool closed = false;
        QVERIFY(WithSheet<WExtendedSearch>([&closed](WExtendedSearch& sheet) {
            // Typed where the keyboard focus is, as the user types.
            sheet.CBSearchQuery->setFocus();
            // An editable combo box may keep the focus itself or give it to its inner field; the
            // keys go to whichever widget has it.
            QWidget* field = QApplication::focusWidget();
            QVERIFY(field != nullptr);
            QTest::keyClicks(field, QStringLiteral("nowhere"));
            QTest::keyClick(field, Qt::Key_Return);
            QVERIFY(sheet.isVisible());
            QCOMPARE(sheet.LStatus->text(), SayProject::NoRecordsFoundMessage());
            QVERIFY(IsRed(sheet.LStatus));
            QCOMPARE(sheet.BBSearch->text(), Say1::Search());
            QVERIFY(sheet.BBSearch->isEnabled() && sheet.BBCancel->isEnabled());

            // A pattern the engine rejects says so, with the engine's reason.
            sheet.CBSearchQuery->setEditText(QStringLiteral("(unclosed"));
            QTest::mouseClick(sheet.BBSearch, Qt::LeftButton);
            QVERIFY(sheet.isVisible());
            QCOMPARE(sheet.LStatus->text(),
                     SayProject::PatternRejectedMessage().arg(QStringLiteral("missing closing parenthesis")));
            // Changing an option is enough to clear the message and its colour, with no new
            // search.
            Tick(sheet.CBCaseSensitivity);
            QVERIFY(sheet.LStatus->text().isEmpty());
            QVERIFY(!IsRed(sheet.LStatus));

            // Titles and texts by default; a regular expression.
            sheet.CBSearchQuery->setEditText(QString());
            QTest::keyClicks(field, QStringLiteral("ros.s|Travel"));
            QTest::keyClick(field, Qt::Key_Return);
            closed = !sheet.isVisible();
        }));
        QVERIFY(closed);
        // "ros.s" matches "roses" in the text of record 5 and "Travel" the title of record 2, so
        // the result needs both default areas and the regular expression type.
        QCOMPARE(m_window->LastSearchResults, QList<int>({2, 5}));
        QCOMPARE(m_window->TFSearch->text(), QStringLiteral("ros.s|Travel"));
        // The query without hits and the rejected pattern left no entry; only the search that
        // found something is remembered.
        QCOMPARE(m_window->KnownSearchHistory.value_or(QStringList()), QStringList({QStringLiteral("ros.s|Travel")}));
        QCOMPARE(m_window->ProjectSearch.value(Keys::QuickSearch), QVariant(false));
    }

    void advancedSearchSelectsTheHits()
    {
        OpenProject();
        // Starts on a record that is no hit, so that the selection and the editor both have to
        // move to record 0 for the checks below to pass.
        ShowRecord(*m_window, 5);
        QVERIFY(WithSheet<WExtendedSearch>([](WExtendedSearch& sheet) {
            Tick(sheet.CBSelectFoundRecords);
            ChooseRow(sheet.PMSearchType, 1);
            Tick(sheet.CBCaseSensitivity);
            sheet.CBSearchQuery->setFocus();
            QTest::keyClicks(sheet.CBSearchQuery, QStringLiteral("report"));
            QTest::mouseClick(sheet.BBSearch, Qt::LeftButton);
        }));
        // "REPORT" does not count with letter case on; the title "Annual report" and the text of record 0 do.
        QCOMPARE(SelectedRows(*m_window), QList<int>({0}));
        QCOMPARE(m_window->TARecordContents->toPlainText(), QStringLiteral("the report itself"));
    }

    // The three openings show where the query comes from: the editor's selection when a row is
    // selected, otherwise the text of the window's search field, and nothing when both are empty.
    // The locations follow the selected rows in the same way.
    void replacementSheetOffersTheLocations()
    {
        OpenProject();
        m_window->TFSearch->setText(QStringLiteral("from the field"));
        m_window->LBRecordIndex->clearSelection();
        SelectInEditor(*m_window, 4, 6);
        QVERIFY(WithSheet<WSearchAndReplace>([](WSearchAndReplace& sheet) {
            QCOMPARE(sheet.windowTitle(), QStringLiteral("KEVO Burrowkeep | Search & Replace"));
            // No row selected: the editor's selection does not count.
            QCOMPARE(Rows(sheet.PMReplacementLocations), QStringList({"All records (6)"}));
            QCOMPARE(sheet.TFSearchQuery->text(), QStringLiteral("from the field"));
            QVERIFY(sheet.BBReplace->isEnabled());
        }));

        ShowRecord(*m_window, 0);
        // Adds row 3 to the row already selected by ShowRecord, which gives the two marked records
        // named in the popup.
        m_window->LBRecordIndex->topLevelItem(3)->setSelected(true);
        SelectInEditor(*m_window, 4, 6);
        QVERIFY(WithSheet<WSearchAndReplace>([](WSearchAndReplace& sheet) {
            QCOMPARE(Rows(sheet.PMReplacementLocations),
                     QStringList({"Current record", "Marked records (2)", "All records (6)"}));
            QCOMPARE(sheet.PMReplacementLocations->currentIndex(), 0);
            // The search field still holds "from the field"; the selected "report" takes
            // precedence over it.
            QCOMPARE(sheet.TFSearchQuery->text(), QStringLiteral("report"));
            QCOMPARE(sheet.PMSearchType->currentText(), WSearchAndReplace::SaySearchTypeRegEx());
            QVERIFY(!sheet.CBWholeWordSearch->isEnabled());
        }));

        m_window->TFSearch->clear();
        SelectInEditor(*m_window, 0, 0);
        QVERIFY(WithSheet<WSearchAndReplace>([](WSearchAndReplace& sheet) {
            QVERIFY(sheet.TFSearchQuery->text().isEmpty());
            QVERIFY(!sheet.BBReplace->isEnabled());
            // Return in an empty field starts nothing (an unanswered notice would be counted).
            QTest::keyClick(sheet.TFSearchQuery, Qt::Key_Return);
            QVERIFY(sheet.isVisible());
        }));
    }

    // Each sheet opens with the keyboard focus on its search field, so the first key the user types goes there: a
    // Space with the focus on Replace would replace every match with nothing.
    void sheetsOpenWithTheFocusOnTheSearchField()
    {
        OpenProject();
        ShowRecord(*m_window, 0);
        // Gives the sheet a query from the start, so that Replace is enabled and a Space reaching
        // it would really start a run.
        SelectInEditor(*m_window, 4, 6);
        QVERIFY(WithSheet<WSearchAndReplace>([](WSearchAndReplace& sheet) {
            QCOMPARE(QApplication::focusWidget(), sheet.TFSearchQuery);
            QVERIFY(sheet.BBReplace->isEnabled());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QVERIFY(sheet.isVisible());
        }));
        QCOMPARE(StoredText(*m_window, 0), QStringLiteral("the report itself"));

        QVERIFY(WithSheet<WExtendedSearch>([](WExtendedSearch& sheet) {
            QVERIFY(sheet.CBSearchQuery->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == sheet.CBSearchQuery);
        }));
    }

    // A second project window gets its own sheet while the first window shows one; asking again on the first brings
    // its sheet forward and opens no second one there.
    void eachWindowHasItsOwnSheet()
    {
        OpenProject();
        // OpenProject overwrites m_window, so both windows are kept here and m_window is then set
        // back to the first, the one WithSheet opens its sheet on.
        const QPointer<WProjectView> first = m_window;
        OpenProject();
        const QPointer<WProjectView> second = m_window;
        m_window = first;
        QPointer<WSearchAndReplace> onSecond;
        QVERIFY(WithSheet<WSearchAndReplace>([&](WSearchAndReplace& sheet) {
            // Queued while the outer handler is still running, so it answers the next dialog, the
            // second window's sheet, and closes it without showing it.
            ModalSeam::QueueDialogHandler([&](QDialog& dialog) {
                onSecond = qobject_cast<WSearchAndReplace*>(&dialog);
                return int(QDialog::Rejected);
            });
            WSearchAndReplace::Instance()->ShowMe(*second);
            // The pointer is read after ShowMe has returned and would be null if the sheet had
            // been deleted, so a sheet has to outlive its closed dialog.
            QVERIFY(onSecond);
            QVERIFY(onSecond != &sheet);
            QCOMPARE(onSecond->MyParentWindow.data(), second.data());
            // The same window again: no new sheet is shown (a shown one would take the queued handler).
            int shown = 0;
            ModalSeam::QueueDialogHandler([&shown](QDialog&) {
                ++shown;
                return int(QDialog::Rejected);
            });
            WSearchAndReplace::Instance()->ShowMe(*first);
            QCOMPARE(shown, 0);
            // The queued answer is still there for the next sheet that is really shown.
            WSearchAndReplace::Instance()->ShowMe(*second);
            // Taking the handler here also empties the queue, which cleanup() requires.
            QCOMPARE(shown, 1);
        }));
    }

    // A pattern the engine rejects says so; one on which it gives up (a catastrophic backtracking) ends the run with a
    // note and replaces nothing, also in the records before it.
    void patternsThatCannotBeApplied()
    {
        OpenProject();
        StyledText heavy;
        // The pattern used below nests one repetition in another, so 40 letters can be cut into
        // runs in 2^39 ways. The closing "!" is no word character and keeps "$" from matching
        // after them, so each way fails and the engine has to try the next.
        heavy.SetText(QString(40, u'a') + u'!');
        // Writes to the database directly, past the window. The texts are stored as RTF, hence the
        // conversion through StyledText.
        Statement update(m_window->ProjectDatabase, QStringLiteral("UPDATE Data SET Text = ? WHERE IDTag = ?"));
        QVERIFY(update.BindText(0, QString::fromLatin1(heavy.Rtf())) && update.BindText(1, IDTag(5)) && update.Run());
        // A small budget makes the engine give up soon instead of working through the
        // combinations. The setting is static and outlasts this test, so the guard below resets it
        // even when a failed check returns early.
        SearchPattern::SetMatchBudget(20000);
        const auto restore = qScopeGuard([] { SearchPattern::SetMatchBudget(0); });
        ShowRecord(*m_window, 0);
        QVERIFY(WithSheet<WSearchAndReplace>([](WSearchAndReplace& sheet) {
            // Row 2 stands for all records even when a single row is selected, as the marked
            // records keep their own entry. Record 5 with the heavy text is thereby a target.
            ChooseRow(sheet.PMReplacementLocations, 2);
            QTest::keyClicks(sheet.TFSearchQuery, QStringLiteral("(ab"));
            QTest::mouseClick(sheet.BBReplace, Qt::LeftButton);
            // With an empty argument the message is just its fixed part. Starting with that part
            // but not being equal to it shows that a reason follows, without tying the test to its
            // wording.
            QVERIFY(sheet.LStatus->text().startsWith(SayProject::PatternRejectedMessage().arg(QString())));
            QVERIFY(sheet.LStatus->text() != SayProject::PatternRejectedMessage().arg(QString()));

            sheet.TFSearchQuery->clear();
            QTest::keyClicks(sheet.TFSearchQuery, QStringLiteral("(\\w+\\s?)*$"));
            QTest::mouseClick(sheet.BBReplace, Qt::LeftButton);
            QVERIFY(sheet.isVisible());
            QCOMPARE(sheet.LStatus->text(), SayProject::PatternGaveUpMessage());
        }));
        // The pattern matches this whole text and the replacement is empty, so a run that stored
        // each record as it went would have blanked it before reaching record 5.
        QCOMPARE(StoredText(*m_window, 0), QStringLiteral("the report itself"));

        QVERIFY(WithSheet<WExtendedSearch>([](WExtendedSearch& sheet) {
            // Leaves only the texts to be searched, and choosing an area also enables the search
            // button.
            ClickArea(sheet.LBProjectAreas, 1, Qt::NoModifier);
            QTest::keyClicks(sheet.CBSearchQuery, QStringLiteral("(\\w+\\s?)*$"));
            QTest::mouseClick(sheet.BBSearch, Qt::LeftButton);
            QVERIFY(sheet.isVisible());
            QCOMPARE(sheet.LStatus->text(), SayProject::PatternGaveUpMessage());
        }));
        // Record 0 matches before the engine gives up on record 5, yet an abandoned search leaves
        // no partial result.
        QVERIFY(m_window->LastSearchResults.isEmpty());
    }

    void keywordReplacementInAllRecords()
    {
        OpenProject();
        ShowRecord(*m_window, 1);
        // Set before the sheet opens, which takes its search type from this map. As a keyword
        // "a.b" matches only itself; as a regular expression it would also change "axb" in record
        // 3.
        m_window->ProjectSearch.insert(Keys::SearchType, Keys::TypeString);
        std::shared_ptr<Shown> notice;
        QVERIFY(WithSheet<WSearchAndReplace>([&notice](WSearchAndReplace& sheet) {
            ChooseRow(sheet.PMReplacementLocations, 2);
            QTest::keyClicks(sheet.TFSearchQuery, QStringLiteral("a.b"));
            QTest::keyClicks(sheet.TFReplacementString, QStringLiteral("x.y"));
            // Return in the replacement field does nothing.
            QTest::keyClick(sheet.TFReplacementString, Qt::Key_Return);
            QVERIFY(sheet.isVisible());
            // Queued only now, after Return in the replacement field, so that a run started by
            // that key would meet no answer and be counted. It has to precede the next Return,
            // since the notice opens while that key is handled.
            notice = QueueClick(QStringLiteral("BBAction"));
            QTest::keyClick(sheet.TFSearchQuery, Qt::Key_Return);
            QVERIFY(!sheet.isVisible());
        }));
        QCOMPARE(notice->Headline, SayProject::WindowNotificationTaskCompletedHeadline());
        QCOMPARE(notice->Message, QStringLiteral("1 position replaced in one record."));
        QCOMPARE(StoredText(*m_window, 1), QStringLiteral("Dear Sir, see x.y"));
        QCOMPARE(StoredText(*m_window, 3), QStringLiteral("axb"));
        // The shown record was a target: the editor shows what is stored now.
        QCOMPARE(m_window->TARecordContents->toPlainText(), QStringLiteral("Dear Sir, see x.y"));
        QCOMPARE(m_window->ProjectSearch.value(Keys::ReplacementTarget), QVariant(Keys::TargetAll));
    }

    void regularExpressionReplacementInTheMarkedRecords()
    {
        OpenProject();
        ShowRecord(*m_window, 0);
        m_window->LBRecordIndex->topLevelItem(1)->setSelected(true);
        m_window->LBRecordIndex->topLevelItem(5)->setSelected(true);
        std::shared_ptr<Shown> notice;
        QVERIFY(WithSheet<WSearchAndReplace>([&notice](WSearchAndReplace& sheet) {
            ChooseRow(sheet.PMReplacementLocations, 1);
            // Letter case is ignored, so the capital in "Sir" counts. Record 0 has 4 matches,
            // record 1 has 5 and record 5 has 3, which makes the 12 positions in the notice.
            QTest::keyClicks(sheet.TFSearchQuery, QStringLiteral("(e)|(s)"));
            // Only one of the two groups takes part in a match and the other inserts nothing, so
            // "e" becomes "[e]" and "S" becomes "[S]", with its case kept.
            QTest::keyClicks(sheet.TFReplacementString, QStringLiteral("[\\1\\2]"));
            notice = QueueClick(QStringLiteral("BBAction"));
            QTest::mouseClick(sheet.BBReplace, Qt::LeftButton);
        }));
        QCOMPARE(notice->Message, QStringLiteral("12 positions replaced in 3 records."));
        QCOMPARE(StoredText(*m_window, 0), QStringLiteral("th[e] r[e]port it[s][e]lf"));
        QCOMPARE(StoredText(*m_window, 1), QStringLiteral("D[e]ar [S]ir, [s][e][e] a.b"));
        QCOMPARE(StoredText(*m_window, 5), QStringLiteral("ro[s][e][s]"));
        // An unselected row is no target.
        QCOMPARE(StoredText(*m_window, 2), QStringLiteral("REPORT of the trip"));
    }

    void replacementInTheCurrentRecordOnly()
    {
        OpenProject();
        ShowRecord(*m_window, 0);
        // A second marked record that also contains an "o": it would change if the run went over
        // the marked records instead of the current one.
        m_window->LBRecordIndex->topLevelItem(5)->setSelected(true);
        std::shared_ptr<Shown> notice;
        QVERIFY(WithSheet<WSearchAndReplace>([&notice](WSearchAndReplace& sheet) {
            QCOMPARE(sheet.PMReplacementLocations->currentText(), WSearchAndReplace::SayCurrentRecord());
            QTest::keyClicks(sheet.TFSearchQuery, QStringLiteral("o"));
            QTest::keyClicks(sheet.TFReplacementString, QStringLiteral("0"));
            notice = QueueClick(QStringLiteral("BBAction"));
            QTest::mouseClick(sheet.BBReplace, Qt::LeftButton);
        }));
        QCOMPARE(notice->Message, QStringLiteral("1 position replaced in one record."));
        QCOMPARE(StoredText(*m_window, 0), QStringLiteral("the rep0rt itself"));
        QCOMPARE(StoredText(*m_window, 5), QStringLiteral("roses"));
        QCOMPARE(m_window->ProjectSearch.value(Keys::ReplacementTarget), QVariant(Keys::TargetCurrent));
    }

    void replacementWithoutMatchStaysOpen()
    {
        OpenProject();
        ShowRecord(*m_window, 0);
        QVERIFY(WithSheet<WSearchAndReplace>([](WSearchAndReplace& sheet) {
            // The word is in record 5, but the location is the current record 0, so the run finds
            // nothing.
            QTest::keyClicks(sheet.TFSearchQuery, QStringLiteral("roses"));
            QTest::mouseClick(sheet.BBReplace, Qt::LeftButton);
            QVERIFY(sheet.isVisible());
            QCOMPARE(sheet.LStatus->text(), SayProject::NoRecordsFoundMessage());
            QVERIFY(IsRed(sheet.LStatus));
            QCOMPARE(sheet.BBReplace->text(), Say1::Replace());
            QVERIFY(sheet.BBReplace->isEnabled() && sheet.BBCancel->isEnabled());
            // Editing either text clears the line, and so does another location.
            const QList<std::function<void()>> clearing = {
                [&sheet] { QTest::keyClick(sheet.TFSearchQuery, Qt::Key_Backspace); },
                [&sheet] { QTest::keyClicks(sheet.TFReplacementString, QStringLiteral("x")); },
                [&sheet] {
                    ChooseRow(sheet.PMReplacementLocations, 2);
                }};
            for (const std::function<void()>& edit : clearing) {
                // Set anew each round because the first edit shortens it. A word that no record
                // holds is needed since the last edit moves the location to all records, where
                // "roses" would be found.
                sheet.TFSearchQuery->setText(QStringLiteral("tulips"));
                QTest::mouseClick(sheet.BBReplace, Qt::LeftButton);
                QCOMPARE(sheet.LStatus->text(), SayProject::NoRecordsFoundMessage());
                edit();
                QVERIFY(sheet.LStatus->text().isEmpty());
                QVERIFY(!IsRed(sheet.LStatus));
            }
        }));
        QCOMPARE(StoredText(*m_window, 5), QStringLiteral("roses"));
    }

    // A run that succeeds after a failed one shows its notice without the old red line beside it.
    void aLaterReplacementClearsTheOldLine()
    {
        OpenProject();
        ShowRecord(*m_window, 0);
        // Starts with a text the status line never has, so the final comparison also fails when
        // the notice did not open.
        QString lineBesideNotice = QStringLiteral("not shown");
        QVERIFY(WithSheet<WSearchAndReplace>([this, &lineBesideNotice](WSearchAndReplace& sheet) {
            QTest::keyClicks(sheet.TFSearchQuery, QStringLiteral("roses"));
            QTest::mouseClick(sheet.BBReplace, Qt::LeftButton);
            QCOMPARE(sheet.LStatus->text(), SayProject::NoRecordsFoundMessage());
            // Meanwhile the shown record holds the word, so that the same texts now replace.
            Statement update(m_window->ProjectDatabase, QStringLiteral("UPDATE Data SET Text = ? WHERE IDTag = ?"));
            StyledText roses;
            roses.SetText(QStringLiteral("roses"));
            QVERIFY(update.BindText(0, QString::fromLatin1(roses.Rtf())) && update.BindText(1, IDTag(0)) &&
                    update.Run());
            // Reads the line at the moment the notice is open; after the run the sheet is closed
            // and the check would come too late.
            ModalSeam::QueueDialogHandler([&sheet, &lineBesideNotice](QDialog&) {
                lineBesideNotice = sheet.LStatus->text();
                return int(QDialog::Accepted);
            });
            QTest::mouseClick(sheet.BBReplace, Qt::LeftButton);
            QVERIFY(!sheet.isVisible());
        }));
        QCOMPARE(lineBesideNotice, QString());
    }

    void aFailedWriteChangesNothing()
    {
        OpenProject();
        // Refuses the update of record 2 only, while record 0 contains "report" too. ABORT undoes
        // just the failing statement, so the other updates are undone only if the run treats them
        // all as one unit.
        QVERIFY(m_window->ProjectDatabase.Execute(
            QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Data WHEN NEW.IDTag = '%1' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(IDTag(2))));
        ErrorCapture errors;
        QVERIFY(WithSheet<WSearchAndReplace>([](WSearchAndReplace& sheet) {
            QTest::keyClicks(sheet.TFSearchQuery, QStringLiteral("report"));
            QTest::mouseClick(sheet.BBReplace, Qt::LeftButton);
            QVERIFY(sheet.isVisible());
            // The failure goes out as an error message, collected by ErrorCapture, and not as a
            // line in the sheet, which stays open and usable.
            QVERIFY(sheet.LStatus->text().isEmpty());
            QVERIFY(sheet.BBReplace->isEnabled());
        }));
        const QString message = QStringLiteral("ProjectTasks.SearchReplaceRecords: Error in project file; cannot write "
                                               "data to table 'Data'; nothing has been replaced.");
        QCOMPARE(errors.Messages, QStringList({message}));
        QVERIFY(LogLevelsAndMessages().contains(QStringLiteral("Error | ") + message));
        QCOMPARE(StoredText(*m_window, 0), QStringLiteral("the report itself"));
    }

    void noticeTexts_data()
    {
        QTest::addColumn<int>("positions");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("message");
        // The two numbers vary separately: "position" is singular only for 1, and a single record
        // is spelled "one" whereas larger numbers are written in digits.
        QTest::newRow("one") << 1 << 1 << "1 position replaced in one record.";
        QTest::newRow("two in one") << 2 << 1 << "2 positions replaced in one record.";
        QTest::newRow("many") << 7 << 3 << "7 positions replaced in 3 records.";
    }

    void noticeTexts()
    {
        QFETCH(int, positions);
        QFETCH(int, records);
        QFETCH(QString, message);
        QCOMPARE(ProjectTasks::ReplacementSummary(positions, records), message);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output is included below, after
// the class is complete.
BWK_TEST_MAIN(TestSearchSheets)
#include "tst_SearchSheets.moc"
