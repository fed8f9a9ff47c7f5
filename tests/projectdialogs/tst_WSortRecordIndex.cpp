/*
 * Runs a modal sort sheet without a user and checks what its ShowMe returns. Each showing needs a
 * handler queued beforehand: it runs while the sheet is open, sets the popup, sends keys and
 * clicks a button, and the test then compares the returned map. The sheet comes from Instance(),
 * so a choice made in one showing could carry over to the next, which one test rules out.
 */
#include "ProjectWindowFixture.h"
#include "TestMain.h"
#include "core/MyBevelButton.h"
#include "core/MyLog.h"
#include "projectdialogs/WSortRecordIndex.h"
#include "projectwindow/WProjectView.h"

#include <QComboBox>

namespace {
// Answers the next showing of the sheet: picks the popup row (unless -1), types the keys, then clicks the button.
// writtenByKeys: whether the keys alone put anything into the dictionary.
void QueueAnswer(int row, const QString& keys, const QString& button, int* shownRow = nullptr,
                 bool* writtenByKeys = nullptr)
{
    // Captures by value because the handler runs inside a later ShowMe, after this function has
    // returned. The two out pointers must still point to living variables then.
    ModalSeam::QueueDialogHandler([=](QDialog& dialog) {
        auto* sheet = qobject_cast<WSortRecordIndex*>(&dialog);
        if (sheet == nullptr) {
            return 0;
        }
        // Read before the popup is changed below, so it is the row the sheet opened with.
        if (shownRow != nullptr) {
            *shownRow = sheet->PMSortScheme->currentIndex();
        }
        if (row >= 0) {
            sheet->PMSortScheme->setCurrentIndex(row);
        }
        QTest::keyClicks(sheet, keys);
        // Read before the click, because the click itself ends the sheet and fills the dictionary.
        // A nonzero result counts too, as it would mean that a key had accepted the sheet.
        if (writtenByKeys != nullptr) {
            *writtenByKeys = !sheet->UserSettings.isEmpty() || sheet->result() != 0;
        }
        sheet->findChild<MyBevelButton*>(button)->click();
        return dialog.result();
    });
}
} // namespace

class TestWSortRecordIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { ProjectWindowFixture::ResetAppState(); }
    void cleanup() { ModalSeam::Reset(); }

    void returnsTheChosenScheme_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("popup untouched") << -1 << QStringLiteral("BBAction1")
                                         << QVariantMap{{"SortScheme", "ABCAscending"}, {"SuccessFlag", true}};
        QTest::newRow("date ascending") << 2 << QStringLiteral("BBAction1")
                                        << QVariantMap{{"SortScheme", "AdditionDateAscending"}, {"SuccessFlag", true}};
        QTest::newRow("Z-A") << 1 << QStringLiteral("BBAction1")
                             << QVariantMap{{"SortScheme", "ABCDescending"}, {"SuccessFlag", true}};
        // Row 3 is picked and then cancelled. The expected map has no SortScheme key at all, so a
        // dropped choice must not appear in the answer.
        QTest::newRow("cancel") << 3 << QStringLiteral("BBAction2") << QVariantMap{{"SuccessFlag", false}};
    }

    void returnsTheChosenScheme()
    {
        QFETCH(int, row);
        QFETCH(QString, button);
        QFETCH(QVariantMap, expected);
        WProjectView window;
        // Return and Escape have no meaning of their own on the sheet.
        bool writtenByKeys = true;
        // writtenByKeys starts as true, so the test also fails if the handler never gets as far as
        // setting it.
        QueueAnswer(row, QStringLiteral("\r\x1b"), button, nullptr, &writtenByKeys);
        QCOMPARE(WSortRecordIndex::Instance()->ShowMe(window), expected);
        QVERIFY(!writtenByKeys);
    }

    void everyShowingStartsWithTheFirstScheme()
    {
        WProjectView window;
        // Accepting row 3 leaves the popup away from row 0, otherwise the second showing would
        // prove nothing.
        QueueAnswer(3, QString(), QStringLiteral("BBAction1"));
        QCOMPARE(WSortRecordIndex::Instance()->ShowMe(window).value("SortScheme").toString(),
                 QStringLiteral("AdditionDateDescending"));
        // -1 is no valid answer here, so a handler that never ran cannot pass for row 0.
        int shownRow = -1;
        QueueAnswer(-1, QString(), QStringLiteral("BBAction2"), &shownRow);
        WSortRecordIndex::Instance()->ShowMe(window);
        QCOMPARE(shownRow, 0);
        QCOMPARE(WSortRecordIndex::Instance()->windowTitle(), QStringLiteral("KEVO Burrowkeep | Index"));
    }

    // Shown, the sheet has the focus on its popup, and a "t" typed into the popup still reaches the sheet.
    void theFocusStartsOnThePopupAndTReachesTheSheet()
    {
        WProjectView window;
        QStringList shownErrors;
        MyLog::SetErrorPresenter([&shownErrors](const QString& message) { shownErrors.append(message); });
        QWidget* focused = nullptr;
        QComboBox* popup = nullptr;
        ModalSeam::QueueDialogHandler([&](QDialog& dialog) {
            auto* sheet = qobject_cast<WSortRecordIndex*>(&dialog);
            dialog.show();
            dialog.activateWindow();
            // Without an active window there may be no focus widget to send the key to.
            if (sheet == nullptr || !QTest::qWaitForWindowActive(&dialog)) {
                return 0;
            }
            popup = sheet->PMSortScheme;
            focused = QApplication::focusWidget();
            // The key goes to the focused widget, not straight to the sheet as in QueueAnswer.
            QTest::keyClick(focused, Qt::Key_T);
            sheet->BBAction2->click();
            return dialog.result();
        });
        QCOMPARE(WSortRecordIndex::Instance()->ShowMe(window), (QVariantMap{{"SuccessFlag", false}}));
        MyLog::SetErrorPresenter({});
        QVERIFY(popup != nullptr);
        QCOMPARE(focused, popup);
        QCOMPARE(shownErrors.size(), 1);
    }

    void theLetterTWritesOneEntryAndLeavesTheSheetOpen()
    {
        WProjectView window;
        QStringList shownErrors;
        MyLog::SetErrorPresenter([&shownErrors](const QString& message) { shownErrors.append(message); });
        // Two keys but one expected entry: the x must write nothing. The click on BBAction2
        // afterwards still finds the sheet open.
        QueueAnswer(-1, QStringLiteral("xT"), QStringLiteral("BBAction2"));
        QCOMPARE(WSortRecordIndex::Instance()->ShowMe(window), (QVariantMap{{"SuccessFlag", false}}));
        MyLog::SetErrorPresenter({});
        QCOMPARE(shownErrors.size(), 1);
        QVERIFY(shownErrors.constFirst().startsWith(QStringLiteral("WSortRecordIndex: ")));
    }
};

BWK_TEST_MAIN(TestWSortRecordIndex)
#include "tst_WSortRecordIndex.moc"
