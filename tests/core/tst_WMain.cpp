/*
 * Drives the start window through its buttons and checks its placement, its dialogues and when it
 * closes by itself. Answers are queued in ModalSeam before the click that opens a dialogue, and
 * the test then checks that none is left pending. The tests share one process and the window
 * behind WMain::Instance(), which an earlier test may have left open or closed. The last test has
 * to stay last, as it ends the application.
 */
#include "TestMain.h"
#include "TestWaits.h"
#include "core/MyBevelButton.h"
#include "core/MyLine.h"
#include "core/MyLog.h"
#include "core/WMain.h"
#include "projectwindow/WProjectView.h"

#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

class TestWMain : public QObject
{
    Q_OBJECT

private:
    // Belongs to the test object, so the folder lasts through all tests and is removed with its
    // contents afterwards.
    QTemporaryDir m_temporary;

    // Finds the windows by the class name in their meta-object, which includes subclasses.
    // topLevelWidgets() returns a list of its own, so closing windows inside the loop does not
    // disturb it.
    static void CloseProjectWindows()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->inherits("WProjectView")) {
                window->close();
            }
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_temporary.isValid());
        // Set before Event_Open(), so that code asking for the temporary folder from then on gets
        // this one. encodeName() turns the path into the bytes that the file system uses.
        qputenv("TMPDIR", QFile::encodeName(m_temporary.path()));
        App::Instance()->Event_Open();
    }

    void init() { ModalSeam::Reset(); }
    // A failure here counts against the test or data row that has just run, so the tests need not
    // repeat the check.
    void cleanup() { QCOMPARE(ModalSeam::UnansweredCount(), 0); }

    void opensPlacedAndTitledWithItsControls()
    {
        WMain* window = WMain::Instance();
        QCOMPARE(WMain::Instance(), window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("KEVO Burrowkeep"));
        QCOMPARE(window->findChild<QWidget*>(QStringLiteral("Content"))->size(), QSize(502, 180));
        QVERIFY(window->findChild<QMenuBar*>() != nullptr);
        const QRect screen = QGuiApplication::screens().first()->geometry();
        // 251 and 90 are half of the content size of 502 by 180. On a screen of 1920 by 1080 the
        // window stands at 960 - 251 = 709 and 270 - 90 = 180.
        QCOMPARE(window->pos(), QPoint(int(screen.width() / 2.0 - 251), int(screen.height() / 4.0 - 90)));
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));

        auto* group = window->findChild<QGroupBox*>(QStringLiteral("GB1"));
        QCOMPARE(group->geometry(), QRect(10, 10, 482, 160));
        // Gives a control's rectangle in the coordinates of the group's parent, so the expected
        // numbers include the group's own offset of 10. A button at x = 25 thus lies 15 pixels
        // inside the group.
        const auto placed = [group](const char* name) {
            QWidget* control = group->findChild<QWidget*>(QString::fromLatin1(name));
            return QRect(control->mapTo(group->parentWidget(), QPoint(0, 0)), control->size());
        };
        QCOMPARE(placed("BBCreateNewProject"), QRect(25, 22, 220, 90));
        QCOMPARE(placed("BBLoadProject"), QRect(257, 22, 220, 90));
        QCOMPARE(placed("BBPreferences"), QRect(25, 136, 140, 22));
        QCOMPARE(placed("BBQuit"), QRect(337, 136, 140, 22));
        QCOMPARE(group->findChild<MyLine*>(QStringLiteral("MyLine1"))->width(), 452);
        QCOMPARE(window->findChild<MyBevelButton*>(QStringLiteral("BBQuit"))->text(), QStringLiteral("Quit app"));
        QCOMPARE(window->findChild<MyBevelButton*>(QStringLiteral("BBLoadProject"))->text(),
                 QStringLiteral("Open project file..."));

        // Keyboard order: new, open, preferences, quit.
        QWidget* next = window->findChild<QWidget*>(QStringLiteral("BBCreateNewProject"));
        // Walks the focus chain from the first button and notes four names. The chain also holds
        // widgets that take no focus; the inner loop passes over them, as the Tab key would.
        QStringList order;
        for (int i = 0; i < 4; ++i) {
            order << next->objectName();
            next = next->nextInFocusChain();
            while (next->focusPolicy() == Qt::NoFocus) {
                next = next->nextInFocusChain();
            }
        }
        QCOMPARE(order, QStringList({"BBCreateNewProject", "BBLoadProject", "BBPreferences", "BBQuit"}));
    }

    void staysOpenWithoutAProjectWindow()
    {
        WMain* window = WMain::Instance();
        QTimer* timer = window->TimerAutoCloseWindow();
        QCOMPARE(timer->interval(), 10);
        QVERIFY(timer->isSingleShot());
        // Waits until the single shot has fired. Checked at once, the window would still be there
        // whatever the timer does.
        QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), TestWaits::EventLoopMs);
        QVERIFY(WMain::Exists());
        QVERIFY(window->isVisible());
    }

    void opensWithTheFocusOnNewProjectSoThatSpaceStartsIt()
    {
        // A window left by an earlier test may have its focus elsewhere, so it is closed. Sending
        // the deferred deletions now, without waiting for the event loop, lets Instance() below
        // make a new window.
        if (WMain::Exists()) {
            WMain::Instance()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        WMain* window = WMain::Instance();
        // QApplication::focusWidget() is null while no window of the program is active, so this
        // wait has to come first.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(QApplication::focusWidget(), window->findChild<QWidget*>(QStringLiteral("BBCreateNewProject")));
        // Space presses the focused button: the new-project road asks for a file name (cancelled), not the quit
        // question.
        ModalSeam::QueueFileName(QString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // Nothing pending means that the queued file name was used, so the key did reach the
        // new-project button.
        QCOMPARE(ModalSeam::PendingCount(), 0);
        QVERIFY(window->isVisible());
    }

    void quitCancelledLeavesTheWindowOpen()
    {
        WMain* window = WMain::Instance();
        // Plays the user who cancels the quit question. It is queued before the click, because the
        // click is what opens the question.
        ModalSeam::QueueDialogHandler([](QDialog& dialog) {
            QTest::mouseClick(dialog.findChild<MyBevelButton*>(QStringLiteral("BBCancel")), Qt::LeftButton);
            return dialog.result();
        });
        QTest::mouseClick(window->findChild<MyBevelButton*>(QStringLiteral("BBQuit")), Qt::LeftButton);
        QCOMPARE(ModalSeam::PendingCount(), 0);
        QVERIFY(window->isVisible());
        QVERIFY(!App::Instance()->HasClosed());
    }

    void cancelledFileDialoguesLeaveTheStartWindowOpen_data()
    {
        // Holds the object name of the button to click. Creating and opening have to treat a null
        // file name alike.
        QTest::addColumn<QString>("button");
        QTest::newRow("new project") << "BBCreateNewProject";
        QTest::newRow("open project") << "BBLoadProject";
    }

    void cancelledFileDialoguesLeaveTheStartWindowOpen()
    {
        QFETCH(QString, button);
        WMain* window = WMain::Instance();
        ModalSeam::QueueFileName(QString());
        QTest::mouseClick(window->findChild<MyBevelButton*>(button), Qt::LeftButton);
        QCOMPARE(ModalSeam::PendingCount(), 0);
        QVERIFY(WMain::Exists());
        QVERIFY(window->isVisible());
    }

    void aNewProjectFromTheStartWindowOpensItsWindowAndClosesTheStartWindow()
    {
        // The QPointer turns null when the window is deleted, which is how the wait below sees
        // that it is gone.
        QPointer<WMain> window = WMain::Instance();
        const QString path = QDir(m_temporary.path()).filePath(QStringLiteral("Garden.burrow"));
        ModalSeam::QueueFileName(path);
        QTest::mouseClick(window->findChild<MyBevelButton*>(QStringLiteral("BBCreateNewProject")), Qt::LeftButton);
        QVERIFY(QFileInfo::exists(path));
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), TestWaits::EventLoopMs);
        WProjectView* project = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Keeps the first project window found and skips the rest of the list.
            project = project != nullptr ? project : qobject_cast<WProjectView*>(widget);
        }
        QVERIFY(project != nullptr);
        // The title is the file name without folder and ending: Garden.burrow gives Garden.
        QCOMPARE(project->windowTitle(), QStringLiteral("Garden"));
        // A project window left open would make the start window of a later test close itself.
        CloseProjectWindows();
    }

    void theStartWindowClosesItselfWhenAProjectWindowExistsAtOnce()
    {
        if (WMain::Exists()) {
            WMain::Instance()->close();
        }
        // Waits until the old window is gone, so that Instance() makes a new one with its timer
        // running. The project window is then created before the event loop gets a turn, and so
        // exists when the 10 ms are over.
        QTRY_VERIFY_WITH_TIMEOUT(!WMain::Exists(), TestWaits::EventLoopMs);
        QPointer<WMain> window = WMain::Instance();
        auto* project = new WProjectView;
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), TestWaits::EventLoopMs);
        delete project;
    }

    void aClosedStartWindowComesBackAsANewOnePlacedAgain()
    {
        QPointer<WMain> first = WMain::Instance();
        // Moves the window off its place, so that a remembered position would show: y would be 3
        // and not, on a screen 1080 high, 180.
        first->move(3, 3);
        first->close();
        QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), TestWaits::EventLoopMs);
        QVERIFY(!WMain::Exists());
        WMain* second = WMain::Instance();
        const QRect screen = QGuiApplication::screens().first()->geometry();
        QCOMPARE(second->pos().y(), int(screen.height() / 4.0 - 90));
        QVERIFY(second->TimerAutoCloseWindow()->isActive());
    }

    // Last: it ends the run. Without a window a user could not reach the program any more, so closing the last
    // one quits, and the quit takes the usual closing steps.
    void closingTheLastWindowEndsTheRunWithGoodbye()
    {
        WMain* window = WMain::Instance();
        // The close has to happen inside exec(), because closing the last window can only quit an
        // event loop that is running.
        QTimer::singleShot(0, window, &QWidget::close);
        // Ends the loop with 1 after five seconds, so that a quit that does not come fails the
        // comparison with 0 and does not hang the run.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(App::Instance()->HasClosed());
        const std::unique_ptr<QFile> log = MyLog::OpenLogFile(0);
        QVERIFY(log != nullptr);
        // trimmed() takes off the line end, so the goodbye has to be the last entry in the log.
        QVERIFY(QString::fromUtf8(log->readAll()).trimmed().endsWith(QStringLiteral("| Info | Goodbye.")));
    }
};

BWK_TEST_MAIN(TestWMain)
#include "tst_WMain.moc"
