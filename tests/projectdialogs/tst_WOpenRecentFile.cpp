/*
 * Puts paths into the shared setting of recent projects, sends the menu command and checks what
 * the window then offers, how its buttons are captioned and what a click opens. The tests hold the
 * window in a QPointer, because it deletes itself after closing and the pointer turning null is
 * what they wait for. Setup replaces the temporary folder for each test; cleanup closes leftover
 * windows and checks that both ModalSeam counters are zero. The password prompt case runs in a
 * child process, so a crash there becomes a failed check in the parent.
 */
#include "ChildRun.h"
#include "ProjectFixture.h"
#include "ProjectWindowFixture.h"
#include "SmallDisk.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "app/AppCommands.h"
#include "core/MenuBarMain.h"
#include "core/MyBevelButton.h"
#include "platform/MenuHandlers.h"
#include "projectdialogs/WOpenRecentFile.h"
#include "projectwindow/WGetPassword.h"
#include "projectwindow/WProjectView.h"
#include "store/GeneralTasksProjectFiles.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

using namespace ProjectFixture;
using namespace ProjectWindowFixture;

class TestWOpenRecentFile : public QObject
{
    Q_OBJECT

private:
    // Replaced in init, so a test starts with an empty folder; the assignment also deletes the
    // folder of the test before, with its files.
    std::unique_ptr<QTemporaryDir> m_dir;

    // Returns the path of a new project, or an empty string when making it failed. QVERIFY cannot
    // be used here, as it returns without a value.
    QString Project(const QString& name)
    {
        const QString path = QDir::toNativeSeparators(m_dir->filePath(name));
        return MakeProject(path, {{QStringLiteral("Only")}}) ? path : QString();
    }

    // The setting is one string with tabs between the paths, so an empty entry survives as two
    // tabs in a row. A window already on screen takes up the new list when the command comes
    // again.
    static void SetRecent(const QStringList& paths)
    {
        App::Instance()->ConfigDetails.insert(QStringLiteral("RecentProjectFiles"), paths.join(u'\t'));
    }

    // In the order of ProjectFilePaths: the first button stands for entry 0, the fifth for entry
    // 4.
    static QList<MyBevelButton*> Buttons(const WOpenRecentFile& window)
    {
        return {window.BBRecentFile1, window.BBRecentFile2, window.BBRecentFile3, window.BBRecentFile4,
                window.BBRecentFile5};
    }

    // Takes the user's way through the menu command and then searches the top-level widgets for
    // the result. Asking for visibility passes over a window that is closed but still waits for
    // its deletion. Returns null when no such window is shown.
    static QPointer<WOpenRecentFile> ShowFromMenu()
    {
        MenuHandlers::Dispatch(QStringLiteral("MIFileOpenRecent"));
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<WOpenRecentFile*>(widget); window != nullptr && window->isVisible()) {
                return window;
            }
        }
        return nullptr;
    }

    // Counts visible windows, so a closed one whose deletion is pending does not falsify the
    // number.
    static int ProjectWindowCount()
    {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            count += qobject_cast<WProjectView*>(widget) != nullptr && widget->isVisible() ? 1 : 0;
        }
        return count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(App::Instance()->SystemFolder()));
        // Done once, before the tests send the command through MenuHandlers::Dispatch.
        AppCommands::RegisterHandlers();
    }

    void init()
    {
        ResetAppState();
        m_dir = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        // The list of widgets is a copy, so closing inside the loop does not disturb it. A test
        // that stopped at a failed check may leave its window open, and the next ShowFromMenu
        // would find that one.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<WOpenRecentFile*>(widget) != nullptr) {
                widget->close();
            }
        }
        CloseAll();
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
        QCOMPARE(ModalSeam::PendingCount(), 0);
    }

    void theFactoryListOffersNothing()
    {
        QVERIFY(MenuBarMain::Instance()->Item(QStringLiteral("MIFileOpenRecent"))->isEnabled());
        const QPointer<WOpenRecentFile> window = ShowFromMenu();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("KEVO Burrowkeep | Recently Used Project Files"));
        for (MyBevelButton* button : Buttons(*window)) {
            QCOMPARE(button->text(), QStringLiteral("Not (longer) available"));
            QVERIFY(!button->isEnabled());
        }
        // Rows without a project keep an empty path; the list has five entries even when there is
        // nothing to offer.
        QCOMPARE(window->ProjectFilePaths, QStringList(5, QString()));
        QTest::mouseClick(window->BBClose, Qt::LeftButton);
        // Closing only schedules the deletion, so the event loop has to run before the pointer
        // turns null.
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), TestWaits::EventLoopMs);
    }

    void onlyFilesThatCanBeOpenedAreOffered()
    {
        const QString second = Project(QStringLiteral("second.burrow"));
        const QString third = Project(QStringLiteral("third.burrow"));
        // A missing file, a project, an empty entry, a folder and a second project. The two
        // projects move up to rows 1 and 2, and the other three rows stay empty.
        SetRecent({second + QStringLiteral(".gone"), second, QString(), m_dir->path(), third});
        const QPointer<WOpenRecentFile> window = ShowFromMenu();
        QVERIFY(window);
        QCOMPARE(window->ProjectFilePaths, (QStringList{second, third, QString(), QString(), QString()}));
        QCOMPARE(window->BBRecentFile1->text(), QStringLiteral("...") + second.right(50));
        QVERIFY(window->BBRecentFile2->isEnabled());
        QVERIFY(!window->BBRecentFile3->isEnabled());
        QVERIFY(!window->BBRecentFile5->isEnabled());

        // The command again, with the list changed meanwhile: the same window shows the list as it is now.
        SetRecent({third});
        // Compares the pointers: the command refills the open window and brings up no second one.
        QCOMPARE(ShowFromMenu(), window);
        QCOMPARE(window->ProjectFilePaths.constFirst(), third);
        QVERIFY(!window->BBRecentFile2->isEnabled());
    }

    // A project on a disk mounted read-only (which refuses root as well) is offered, marked, and opens for reading.
    void aReadOnlyProjectIsOfferedAndOpens()
    {
        SmallDisk disk(2 * 1024 * 1024);
        if (!disk.IsMounted()) {
            QSKIP(qPrintable(disk.Reason()));
        }
        const QString path = QDir(disk.Path()).filePath(QStringLiteral("kept.burrow"));
        // The project has to be written first, since nothing can be created once the disk is
        // read-only.
        QVERIFY(MakeProject(path, {{QStringLiteral("Only")}}));
        QVERIFY2(disk.MakeReadOnly(), qPrintable(disk.Reason()));
        SetRecent({path});
        const QPointer<WOpenRecentFile> window = ShowFromMenu();
        QVERIFY(window);
        QCOMPARE(window->ProjectFilePaths.constFirst(), path);
        // The mark follows the fifty characters after a space and does not count towards them.
        QCOMPARE(window->BBRecentFile1->text(),
                 QStringLiteral("...") + path.right(50) + u' ' + WOpenRecentFile::SayReadOnly());
        QVERIFY(window->BBRecentFile1->isEnabled());
        // Queued before the click, because the note comes up while the project is being opened.
        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction"));
        QTest::mouseClick(window->BBRecentFile1, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(ProjectWindowCount(), 1, TestWaits::EventLoopMs);
        QCOMPARE(note->Message, WProjectView::SayNoteReadOnlyProjectFile());
        // Closed before the disk goes.
        CloseAll();
    }

    // The two sides of the cut: a path of 50 characters appears whole, one of 51 loses its first.
    void captionsShowTheLastFiftyCharacters_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("50 characters") << 50;
        QTest::newRow("51 characters") << 51;
    }

    void captionsShowTheLastFiftyCharacters()
    {
        QFETCH(int, length);
        const QString folder = QDir::toNativeSeparators(m_dir->path()) + QDir::separator();
        const qsizetype nameLength = length - folder.size();
        // The ending takes 7 characters and at least one must remain for the name. With a folder
        // part of 20 characters and a length of 50, the name gets 30: 23 times n and the ending.
        if (nameLength < 8) {
            QSKIP("The temporary folder's path is too long for this case.");
        }
        const QString path = Project(QString(nameLength - 7, u'n') + QStringLiteral(".burrow"));
        QCOMPARE(path.size(), length);
        SetRecent({path});
        const QPointer<WOpenRecentFile> window = ShowFromMenu();
        QVERIFY(window);
        QCOMPARE(window->BBRecentFile1->text(), QStringLiteral("...") + (length == 50 ? path : path.mid(1)));
    }

    void aButtonOpensItsProjectUnlessItIsOpen()
    {
        const QString first = Project(QStringLiteral("first.burrow"));
        const QString second = Project(QStringLiteral("second.burrow"));
        SetRecent({first, second});
        // Opened directly, so that the first row names a project already in use.
        QVERIFY(Open(first));

        QPointer<WOpenRecentFile> window = ShowFromMenu();
        QVERIFY(window);
        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction"));
        QTest::mouseClick(window->BBRecentFile1, Qt::LeftButton);
        // Can be compared at once, because the notice is shown and answered within the click.
        QCOMPARE(note->Headline, QStringLiteral("Project already in use !"));
        QCOMPARE(ProjectWindowCount(), 1);
        // The window goes away even though its click opened nothing, so it has to be shown again
        // for the second row.
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), TestWaits::EventLoopMs);

        window = ShowFromMenu();
        QVERIFY(window);
        QTest::mouseClick(window->BBRecentFile2, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), TestWaits::EventLoopMs);
        QCOMPARE(ProjectWindowCount(), 2);
        QVERIFY(GeneralTasks::IsProjectFileOpen(second));
    }

    // While the password prompt of a chosen project is up the user closes the window, or clicks its row again; then
    // gives the password. The program goes on, with the project open. In a child: the fault ended the process.
    void closingTheWindowDuringThePasswordPrompt_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("close button") << QStringLiteral("BBClose");
        QTest::newRow("the row again") << QStringLiteral("BBRecentFile1");
    }

    void closingTheWindowDuringThePasswordPrompt()
    {
        QFETCH(QString, button);
        const QString path = QDir::toNativeSeparators(m_dir->filePath(QStringLiteral("locked.burrow")));
        QVERIFY(MakeProject(path, {{QStringLiteral("Only")}}, "pass word"));
        const std::unique_ptr<QProcess> child =
            ChildRun::Start(QStringLiteral("childClosesDuringThePrompt"),
                            {{QStringLiteral("path"), path}, {QStringLiteral("button"), button}});
        QVERIFY(child->waitForFinished(TestWaits::ProjectWorkMs));
        const QByteArray output = child->readAll();
        // A crash shows in the exit status, a failed check in the exit code; the child's output
        // says which it was.
        QVERIFY2(child->exitStatus() == QProcess::NormalExit && child->exitCode() == 0, output.constData());
    }

    // A test slot like the others, so the ordinary run calls it too and has to skip it.
    void childClosesDuringThePrompt()
    {
        if (!ChildRun::IsChild()) {
            QSKIP("Runs in the child process of closingTheWindowDuringThePasswordPrompt.");
        }
        const QString path = ChildRun::Argument(QStringLiteral("path"));
        SetRecent({path});
        const QPointer<WOpenRecentFile> window = ShowFromMenu();
        QVERIFY(window);
        const QString button = ChildRun::Argument(QStringLiteral("button"));
        // The window is captured as a QPointer by value, since it may be deleted while the prompt
        // is still up.
        ModalSeam::QueueDialogHandler([window, button](QDialog& dialog) {
            auto& prompt = static_cast<WGetPassword&>(dialog);
            // The user's steps, each in its own turn of the prompt's event loop, as a user makes them.
            QTimer::singleShot(0, &prompt, [window, button, &prompt] {
                if (window) {
                    QTest::mouseClick(window->findChild<MyBevelButton*>(button), Qt::LeftButton);
                }
                // Started from within the first step, so typing cannot begin before the click has
                // been handled. With the prompt as context, the step is dropped if the prompt goes
                // first.
                QTimer::singleShot(0, &prompt, [&prompt] {
                    // What the closed window left for the loop is done before the user types on.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    QTest::keyClicks(prompt.TFPassword, QStringLiteral("pass word"));
                    QTest::mouseClick(prompt.BBAction1, Qt::LeftButton);
                });
            });
            // The timers set above fire inside this nested loop, and the click on the row returns
            // after it has ended.
            return dialog.exec();
        });
        QTest::mouseClick(window->BBRecentFile1, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), TestWaits::EventLoopMs);
        QCOMPARE(ProjectWindowCount(), 1);
        QVERIFY(GeneralTasks::IsProjectFileOpen(path));
    }

    void theKeyTWritesItsParagraph()
    {
        ErrorCapture errors;
        const QPointer<WOpenRecentFile> window = ShowFromMenu();
        QVERIFY(window);
        // A key without a meaning comes first, to show that the message below is due to the T.
        QTest::keyClick(window, Qt::Key_X);
        QVERIFY(errors.Messages.isEmpty());
        QTest::keyClick(window, Qt::Key_T, Qt::ShiftModifier);
        QCOMPARE(errors.Messages.size(), 1);
        QVERIFY(errors.Messages.constFirst().startsWith(QStringLiteral("WOpenRecentFile: ")));
    }
};

BWK_TEST_MAIN(TestWOpenRecentFile)
#include "tst_WOpenRecentFile.moc"
