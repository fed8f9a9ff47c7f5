/*
 * Drives the print, export and view option sheets with real key presses and mouse clicks and
 * checks the settings map that ShowMe hands back. A test first queues a handler with QueueOnSheet
 * and then calls ShowMe, during which the handler works the shown sheet; locals captured by
 * reference carry what it saw out to the checks. The tests share one project window, opened in
 * initTestCase and closed in cleanupTestCase, while the dialog handlers are reset before each test
 * and must be used up after it.
 */
#include "LogReading.h"
#include "RecordWindowFixture.h"
#include "TestMain.h"
#include "core/MyBevelButton.h"
#include "core/MyLog.h"
#include "output/OutputOptionKeys.h"
#include "output/WExportOptions.h"
#include "output/WPrintOptions.h"
#include "output/WShowRecordsOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>

using namespace ProjectFixture;
using namespace RecordWindowFixture;

namespace {

// The sheet classes by name, so that one table drives all three.
COutputOptionsSheet* SheetOf(const QString& name)
{
    if (name == QLatin1String("WPrintOptions")) {
        return WPrintOptions::Instance();
    }
    if (name == QLatin1String("WExportOptions")) {
        return WExportOptions::Instance();
    }
    // Any other name ends here too, so a further sheet needs its own branch above or its row would
    // test the view sheet.
    return WShowRecordsOptions::Instance();
}

// Answers the next sheet with what the user does on it.
void QueueOnSheet(std::function<void(COutputOptionsSheet&)> act)
{
    // The handler runs later, when a dialog opens, so act is copied into it; locals that act
    // captured by reference must still be alive then.
    ModalSeam::QueueDialogHandler([act](QDialog& dialog) {
        // The cast is unchecked: the next dialog to open has to be an options sheet.
        act(static_cast<COutputOptionsSheet&>(dialog));
        return dialog.result();
    });
}

void ClickOn(QWidget* control)
{
    // A check box takes clicks on its box and label, not on the blank area beyond them, so the
    // click lands near the left edge at mid-height; on a control 20 high that is (8, 10).
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(8, control->height() / 2));
}

void ChooseSecondFormat(QComboBox* popup)
{
    // One Down key moves one row on, so this reaches the second format only while the popup still
    // stands on row 0, as it does on a fresh showing.
    popup->setFocus();
    QTest::keyClick(popup, Qt::Key_Down);
}

} // namespace

class TestOutputOptionSheets : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QPointer<WProjectView> m_window;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(App::Instance()->SystemFolder()));
        ResetAppState();
        const QString path = m_dir.filePath(QStringLiteral("Diary.burrow"));
        QVERIFY(MakeProject(path, {Record{QStringLiteral("R0")}}));
        m_window = Open(path);
        // When initTestCase fails, Qt Test runs no test function, which is why the tests use
        // *m_window without a check.
        QVERIFY(m_window);
    }

    // Keeps a handler left over by a failed test from answering a dialog of the next one.
    void init() { ModalSeam::Reset(); }

    // Runs after each data row as well, so a dialog nobody answered or a handler nobody used is
    // reported against the row that caused it.
    void cleanup()
    {
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
        QCOMPARE(ModalSeam::PendingCount(), 0);
    }

    void cleanupTestCase() { CloseAll(); }

    // The sheet opens with the focus on its popup, the first of its focus order, so Space presses no button; a "t"
    // typed there still reaches the sheet's key handler.
    void theFocusStartsOnThePopupAndTReachesTheSheet()
    {
        QWidget* focused = nullptr;
        QString afterSpace;
        QStringList shownErrors;
        MyLog::SetErrorPresenter([&shownErrors](const QString& message) { shownErrors.append(message); });
        QueueOnSheet([&](COutputOptionsSheet& shown) {
            shown.show();
            shown.activateWindow();
            // On failure this returns from the lambda alone; focused then stays null and the
            // comparison after ShowMe fails too.
            QVERIFY(QTest::qWaitForWindowActive(&shown));
            focused = QApplication::focusWidget();
            QTest::keyClick(focused, Qt::Key_Space);
            afterSpace = shown.UserSettings.isEmpty() ? QStringLiteral("open") : QStringLiteral("answered");
            // Space may have opened the popup's list, a window of its own that would catch the
            // next key and click.
            if (QApplication::activePopupWidget() != nullptr) {
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            }
            QTest::keyClick(shown.PMOutputFormat, Qt::Key_T);
            ClickOn(shown.BBAction2);
        });
        WPrintOptions* sheet = WPrintOptions::Instance();
        QComboBox* popup = sheet->PMOutputFormat;
        sheet->ShowMe(*m_window);
        // The presenter refers to the local list, so it is replaced before the first check that
        // can leave the function.
        MyLog::SetErrorPresenter({});
        QCOMPARE(focused, popup);
        QCOMPARE(afterSpace, QStringLiteral("open"));
        QCOMPARE(shownErrors.size(), 1);
    }

    // The sheet column serves twice: SheetOf picks the class by it, and a logged note must begin
    // with it.
    void sheets_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("keyNote");
        QTest::newRow("print") << "WPrintOptions"
                               << "KEVO Burrowkeep | Print Records"
                               << "Start printing..." << true;
        QTest::newRow("export") << "WExportOptions"
                                << "KEVO Burrowkeep | Export"
                                << "Start data export..." << false;
        QTest::newRow("view") << "WShowRecordsOptions"
                              << "KEVO Burrowkeep | View Records"
                              << "View records..." << true;
    }

    void sheets()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, title);
        QFETCH(QString, start);
        QFETCH(bool, keyNote);

        // Untouched: plain text, nothing included. Return and Escape press neither button.
        QString shownTitle;
        QString shownStart;
        bool stayedOpen = false;
        QueueOnSheet([&](COutputOptionsSheet& shown) {
            shownTitle = shown.windowTitle();
            shownStart = shown.BBAction1->text();
            // A plain QDialog would press its default button on Return and reject on Escape;
            // settings that are still empty after both keys show that neither happened.
            QTest::keyClick(&shown, Qt::Key_Return);
            QTest::keyClick(&shown, Qt::Key_Escape);
            stayedOpen = shown.UserSettings.isEmpty();
            ClickOn(shown.BBAction1);
        });
        const QVariantMap untouched = SheetOf(sheet)->ShowMe(*m_window);
        QCOMPARE(shownTitle, title);
        QCOMPARE(shownStart, start);
        QVERIFY(stayedOpen);
        // Comparing the whole map also catches a missing or an additional key.
        QCOMPARE(untouched, (QVariantMap{{OutputOptionKeys::OutputFormat, OutputOptionKeys::FormatText},
                                         {OutputOptionKeys::ShowHeadlines, false},
                                         {OutputOptionKeys::IncludeAttachments, false},
                                         {OutputOptionKeys::IncludeHyperlinks, false},
                                         {OutputOptionKeys::SuccessFlag, true}}));

        // Everything chosen; typing "t" logs a note on the print and view sheets only, and changes nothing.
        const int logLines = LogMessages().size();
        QueueOnSheet([](COutputOptionsSheet& shown) {
            ChooseSecondFormat(shown.PMOutputFormat);
            ClickOn(shown.CBHeadlines);
            ClickOn(shown.CBAttachments);
            ClickOn(shown.CBHyperlinks);
            // A check box has no use for a letter key, so the event passes up through its parents
            // to the sheet.
            QTest::keyClick(shown.CBHyperlinks, Qt::Key_T);
            ClickOn(shown.BBAction1);
        });
        const QVariantMap chosen = SheetOf(sheet)->ShowMe(*m_window);
        QCOMPARE(chosen, (QVariantMap{{OutputOptionKeys::OutputFormat, OutputOptionKeys::FormatRtf},
                                      {OutputOptionKeys::ShowHeadlines, true},
                                      {OutputOptionKeys::IncludeAttachments, true},
                                      {OutputOptionKeys::IncludeHyperlinks, true},
                                      {OutputOptionKeys::SuccessFlag, true}}));
        QCOMPARE(LogLevelsAndMessages().size(), logLines + (keyNote ? 1 : 0));
        if (keyNote) {
            QVERIFY(LogLevelsAndMessages().constLast().startsWith(QStringLiteral("Info | ") + sheet));
        }

        // The next showing starts afresh; cancel answers only the flag, and earlier answers stay as they were.
        int formatRow = -1;
        // Together with the -1 above, this start value fails the checks below if the handler never
        // runs.
        bool anyChecked = true;
        QueueOnSheet([&](COutputOptionsSheet& shown) {
            formatRow = shown.PMOutputFormat->currentIndex();
            anyChecked =
                shown.CBHeadlines->isChecked() || shown.CBAttachments->isChecked() || shown.CBHyperlinks->isChecked();
            // Changes made before the cancel, to show that neither the format nor the headline
            // choice gets into the answer.
            ChooseSecondFormat(shown.PMOutputFormat);
            ClickOn(shown.CBHeadlines);
            ClickOn(shown.BBAction2);
        });
        const QVariantMap cancelled = SheetOf(sheet)->ShowMe(*m_window);
        QCOMPARE(formatRow, 0);
        QVERIFY(!anyChecked);
        QCOMPARE(cancelled, (QVariantMap{{OutputOptionKeys::SuccessFlag, false}}));
        QCOMPARE(chosen.value(OutputOptionKeys::OutputFormat), QVariant(OutputOptionKeys::FormatRtf));
    }
};

BWK_TEST_MAIN(TestOutputOptionSheets)
#include "tst_OutputOptionSheets.moc"
