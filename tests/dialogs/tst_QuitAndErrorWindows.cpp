/*
 * Drives the quit question and the error window through real mouse and key events and compares
 * their texts, answers, positions and log entries. The quit question is modal, so a test first
 * queues a handler with ModalSeam, then calls ShowMe, and the handler reads or answers the dialog
 * while ShowMe is still running. The error window is not modal: ShowMe or an error written to
 * MyLog returns at once, and the test then works on the open window. The log, the error window and
 * the App object are shared by all tests, and Qt Test runs them in the order of declaration, so a
 * test may start from the window that the one before left open.
 */
#include "LogReading.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "core/MyBevelButton.h"
#include "core/MyLog.h"
#include "dialogs/WAppQuitConfirmation.h"
#include "dialogs/WSoftwareErrorMessage.h"

#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

// Needs a child label named LMessage. Without one findChild returns null and the call to text()
// would crash the test instead of failing it.
QString MessageOf(QWidget* window)
{
    return window->findChild<QLabel*>(QStringLiteral("LMessage"))->text();
}

// The error window puts this below its message, separated by one blank line, so the tests expect
// the message, then "\n\n", then this text.
const QString Footer =
    QStringLiteral("I'm trying to continue normal operation...\n\nHowever, it's recommended to restart "
                   "the software. If the problem persists, please contact our customer service "
                   "for assistance.");

} // namespace

class TestQuitAndErrorWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests. If the log can't be rotated, Qt Test skips all of them, as later
    // comparisons rely on the log.
    void initTestCase() { QVERIFY(MyLog::Rotate()); }
    // Runs before each test and each data row, so a handler left over from one row can't answer a
    // dialog of the next.
    void init() { ModalSeam::Reset(); }

    // Each empty text is replaced by its default on its own, as the row with only a headline
    // shows. A given title replaces just the part after the bar: "T" becomes "KEVO Burrowkeep |
    // T".
    void quitConfirmationShowsItsDefaultsAndGivenTexts_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("three empty texts")
            << QString() << QString() << QString()
            << QStringList({"KEVO Burrowkeep | Quit Application", "Do you want to quit the application ?",
                            "All windows will be closed."});
        QTest::newRow("a headline alone")
            << QString() << "Stop now ?" << QString()
            << QStringList({"KEVO Burrowkeep | Quit Application", "Stop now ?", "All windows will be closed."});
        QTest::newRow("all given") << "T"
                                   << "H"
                                   << "M" << QStringList({"KEVO Burrowkeep | T", "H", "M"});
    }

    void quitConfirmationShowsItsDefaultsAndGivenTexts()
    {
        QFETCH(QString, title);
        QFETCH(QString, headline);
        QFETCH(QString, message);
        QFETCH(QStringList, shown);
        QStringList seen;
        // Has to be queued before ShowMe, which comes back only after the dialog was handled. The
        // captured list is still alive then, because the handler runs inside that call.
        ModalSeam::QueueDialogHandler([&seen](QDialog& dialog) {
            seen << dialog.windowTitle() << dialog.findChild<QLabel*>(QStringLiteral("LHeadline"))->text()
                 << MessageOf(&dialog);
            dialog.close();
            return 0;
        });
        // Closing the dialog without a button gives an empty answer, which differs from the "0" of
        // the cancel button.
        QCOMPARE(WAppQuitConfirmation::Instance()->ShowMe(title, headline, message), QString());
        QCOMPARE(seen, shown);
    }

    // A key of 0 stands for a mouse click on the button. The three possible answers are "1" for
    // quit, "0" for cancel and an empty text for Escape, even when the cancel button has the
    // focus. Only "1" leaves a log entry.
    void quitConfirmationAnswers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("logged");
        QTest::newRow("quit button") << "BBQuit" << 0 << "1" << true;
        QTest::newRow("Return on quit") << "BBQuit" << int(Qt::Key_Return) << "1" << true;
        QTest::newRow("Return on cancel") << "BBCancel" << int(Qt::Key_Return) << "0" << false;
        QTest::newRow("cancel button") << "BBCancel" << 0 << "0" << false;
        QTest::newRow("Escape") << "BBCancel" << int(Qt::Key_Escape) << "" << false;
    }

    void quitConfirmationAnswers()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(QString, expected);
        QFETCH(bool, logged);
        // Earlier rows have already written to the same log. With this count taken first,
        // mid(before) below yields only what this row added.
        const qsizetype before = LogLevelsAndMessages().size();
        ModalSeam::QueueDialogHandler([button, key](QDialog& dialog) {
            dialog.show();
            auto* target = dialog.findChild<MyBevelButton*>(button);
            if (key != 0) {
                // The key goes to the button that holds the focus, so Return on cancel has to
                // answer "0" although the dialog's main purpose is to quit.
                target->setFocus();
                QTest::keyClick(target, static_cast<Qt::Key>(key));
            } else {
                QTest::mouseClick(target, Qt::LeftButton);
            }
            return dialog.result();
        });
        QCOMPARE(WAppQuitConfirmation::Instance()->ShowMe(QString(), QString(), QString()), expected);
        const QStringList added = LogLevelsAndMessages().mid(before);
        // Compares the whole list, so an unexpected additional entry fails the row as well as a
        // missing one.
        QCOMPARE(added, logged ? QStringList({"Info | User confirmed to quit the application now."}) : QStringList());
    }

    void quitConfirmationIsPlacedAboveTheMiddle()
    {
        const QRect screen = QGuiApplication::screens().first()->geometry();
        QPoint position;
        ModalSeam::QueueDialogHandler([&position](QDialog& dialog) {
            // Read inside the handler, while the dialog still exists. After ShowMe returns there
            // may be nothing left to ask.
            position = dialog.pos();
            dialog.close();
            return 0;
        });
        WAppQuitConfirmation::Instance()->ShowMe(QString(), QString(), QString());
        // On a screen of 800 by 600 this is 300 - 240 = 60 from the top, and the line below gives
        // 400 - 225 = 175 from the left.
        QCOMPARE(position.y(), qRound(screen.height() / 2.0 - 240));
        QCOMPARE(position.x(), qRound(screen.width() / 2.0 - 225));
    }

    void errorWindowShowsAtOnceWithTheDefaultTextAndFooter()
    {
        QVERIFY(!WSoftwareErrorMessage::IsShown());
        WSoftwareErrorMessage* window = WSoftwareErrorMessage::Instance();
        // An empty text selects the default message. The call doesn't wait for the user, so the
        // checks below see the window while it is open.
        window->ShowMe(QString());
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("KEVO Burrowkeep | Software Operation Error"));
        QCOMPARE(MessageOf(window), QStringLiteral("Internal error detected !\n\n") + Footer);
        const QRect screen = QGuiApplication::screens().first()->geometry();
        // The upper edge lies at 15 percent of the screen height, for example at 90 on a screen
        // 600 high.
        QCOMPARE(window->pos().y(), qRound(screen.height() * 0.15));
        // Continue is first for the keyboard focus.
        QCOMPARE(window->focusWidget()->objectName(), QStringLiteral("BBCancel"));
        QTest::mouseClick(window->findChild<MyBevelButton*>(QStringLiteral("BBCancel")), Qt::LeftButton);
        // Checked without running the event loop: the window must count as closed as soon as the
        // click is handled, even if the object is deleted later.
        QVERIFY(!WSoftwareErrorMessage::IsShown());
    }

    void twoErrorsInARowShareOneWindowAndContinueEndsIt()
    {
        MyLog::WriteEntry(QStringLiteral("Error"), QStringLiteral("first failure"), true);
        QVERIFY(WSoftwareErrorMessage::IsShown());
        // A QPointer turns null when its object is destroyed, which lets the test wait below for
        // the deletion itself and not just for the window to hide.
        QPointer<WSoftwareErrorMessage> window = WSoftwareErrorMessage::Instance();
        MyLog::WriteEntry(QStringLiteral("Error"), QStringLiteral("second failure"), true);
        QCOMPARE(WSoftwareErrorMessage::Instance(), window.data());
        // The second message replaces the first; they are not joined.
        QCOMPARE(MessageOf(window), QStringLiteral("second failure\n\n") + Footer);
        int errorWindows = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Counts visible windows by class name, so a second error window would be found even
            // if Instance() didn't return it.
            errorWindows += widget->inherits("WSoftwareErrorMessage") && widget->isVisible() ? 1 : 0;
        }
        QCOMPARE(errorWindows, 1);
        // Escape must not close the window; the user has to choose a button.
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(window->isVisible());

        QTest::mouseClick(window->findChild<MyBevelButton*>(QStringLiteral("BBCancel")), Qt::LeftButton);
        // The deletion may need the event loop, which this macro keeps running. Only then does the
        // third error prove that a new window is created after the old one is gone.
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), TestWaits::EventLoopMs);
        QVERIFY(!App::Instance()->DataExchange.contains(QStringLiteral("ForcedQuit")));
        MyLog::WriteEntry(QStringLiteral("Error"), QStringLiteral("third failure"), true);
        QVERIFY(WSoftwareErrorMessage::IsShown());
        QCOMPARE(MessageOf(WSoftwareErrorMessage::Instance()), QStringLiteral("third failure\n\n") + Footer);
    }

    void anErrorReportedOnAWorkerThreadIsShownOnTheApplicationThread()
    {
        // The test before ends with its third error still on screen. It has to go first, or the
        // check for the worker's window would succeed at once.
        if (WSoftwareErrorMessage::IsShown()) {
            WSoftwareErrorMessage::Instance()->close();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!WSoftwareErrorMessage::IsShown(), TestWaits::EventLoopMs);
        QThread* worker =
            QThread::create([] { MyLog::WriteEntry(QStringLiteral("Error"), QStringLiteral("worker failure"), true); });
        worker->start();
        // wait() blocks the application thread without running its event loop. The worker must
        // therefore finish its log call without waiting for the window, which can appear only once
        // the loop runs again below.
        QVERIFY(worker->wait(10000));
        delete worker;
        QTRY_VERIFY_WITH_TIMEOUT(WSoftwareErrorMessage::IsShown(), TestWaits::EventLoopMs);
        WSoftwareErrorMessage* window = WSoftwareErrorMessage::Instance();
        QCOMPARE(window->thread(), QCoreApplication::instance()->thread());
        QVERIFY(MessageOf(window).startsWith(QStringLiteral("worker failure")));
    }

    void returnInTheErrorWindowPressesContinueByDefault()
    {
        // Works on the window that the worker's error opened in the test before.
        WSoftwareErrorMessage* window = WSoftwareErrorMessage::Instance();
        QVERIFY(QTest::qWaitForWindowActive(window));
        const qsizetype before = LogLevelsAndMessages().size();
        // Sent to whatever widget has the focus, without setting it, because the default focus is
        // what is being tested.
        QTest::keyClick(window->focusWidget(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!WSoftwareErrorMessage::IsShown(), TestWaits::EventLoopMs);
        QVERIFY(!App::Instance()->DataExchange.value(QStringLiteral("ForcedQuit"), false).toBool());
        QVERIFY(!App::Instance()->HasClosed());
        // Continuing writes nothing to the log.
        QCOMPARE(LogLevelsAndMessages().size(), before);
    }

    // Last: it quits the application.
    void returnOnTheFocusedQuitButtonQuitsWithoutQuestions()
    {
        // The previous test closed its window and ShowMe isn't called here, so the window from
        // Instance() has to become active without it.
        WSoftwareErrorMessage* window = WSoftwareErrorMessage::Instance();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto* quit = window->findChild<MyBevelButton*>(QStringLiteral("BBQuit"));
        quit->setFocus();
        QTest::keyClick(quit, Qt::Key_Return);
        // Nothing tells the windows to skip their questions: each one asks about its unsaved work as at any quit.
        QVERIFY(!App::Instance()->DataExchange.contains(QStringLiteral("ForcedQuit")));
        const QStringList messages = LogLevelsAndMessages();
        QVERIFY(messages.contains(QStringLiteral("Error | Runtime exception... a serious application error occurred. "
                                                 "Please excuse, but I have to quit.")));
        QCOMPARE(messages.last(), QStringLiteral("Info | Goodbye."));
        // The log still holds confirmations from the quit question's tests, so their mere presence
        // is no failure. They must all come before the error entry: with confirmations at 0 and 1
        // and the error at 5 this passes, while a confirmation at 6 would mean that quitting had
        // asked.
        QVERIFY(!messages.contains(QStringLiteral("Info | User confirmed to quit the application now.")) ||
                messages.lastIndexOf(QStringLiteral("Info | User confirmed to quit the application now.")) <
                    messages.indexOf(QStringLiteral("Error | Runtime exception... a serious application error "
                                                    "occurred. Please excuse, but I have to quit.")));
        // This test queues no handler, so a dialog opened while quitting would have found no
        // answer.
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
        QVERIFY(App::Instance()->HasClosed());
        QTRY_VERIFY_WITH_TIMEOUT(!WSoftwareErrorMessage::IsShown(), TestWaits::EventLoopMs);
    }
};

BWK_TEST_MAIN(TestQuitAndErrorWindows)
#include "tst_QuitAndErrorWindows.moc"
