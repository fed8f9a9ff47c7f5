#include "ChildRun.h"
#include "LogReading.h"
#include "RecordWindowFixture.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "WindowLookup.h"
#include "app/ProgramStart.h"
#include "core/MenuBarMain.h"
#include "core/MyBevelButton.h"
#include "core/MyLog.h"
#include "dialogs/WSoftwareErrorMessage.h"
#include "projecttasks/output/ProjectTasksImport.h"
#include "store/ProjectInfoRow.h"

#include <QDialog>
#include <QLabel>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <cstdio>

using namespace ProjectFixture;
using namespace RecordWindowFixture;

// The program's quit as the user and the system start it: the question for each changed project, a quit while a
// question waits, the error window's quit, the signals by which a desktop ends a program at log-out, which nobody is
// there to answer, and a quit while a window's task runs.
class TestProgramQuit : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Enough files that the import shows its progress and lets events in while it runs.
    static constexpr int ImportedFiles = 3000;

    QString NewProject(const QString& name, const QByteArray& password = {})
    {
        const QString path = QDir::toNativeSeparators(m_dir->filePath(name));
        return MakeProject(path, {{QStringLiteral("Only")}}, password) ? path : QString();
    }

    // The shown record of window edited with real keys.
    static bool TypeInto(WProjectView& window, const QString& text)
    {
        Click(window, {0});
        if (!window.TARecordContents->isEnabled()) {
            return false;
        }
        window.TARecordContents->moveCursor(QTextCursor::End);
        QTest::keyClicks(window.TARecordContents, text);
        return Modified(window);
    }

    struct Question
    {
        QString Message;
        QWidget* Over = nullptr;
        QWidget* Active = nullptr;
    };

    // Answers the next question with the button that answerFor picks from its message, noting where it stood.
    static std::shared_ptr<Question> QueueAnswer(const std::function<QString(const QString&)>& answerFor)
    {
        auto question = std::make_shared<Question>();
        ModalSeam::QueueDialogHandler([question, answerFor](QDialog& dialog) {
            // What the window system made of the raise and activation before the question came up.
            QCoreApplication::processEvents();
            question->Message = dialog.findChild<QLabel*>(QStringLiteral("LMessage"))->text();
            question->Over = dialog.parentWidget() != nullptr ? dialog.parentWidget()->window() : nullptr;
            question->Active = QApplication::activeWindow();
            if (auto* button = dialog.findChild<QAbstractButton*>(answerFor(question->Message))) {
                button->click();
            }
            return dialog.result();
        });
        return question;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(App::Instance()->SystemFolder()));
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void init()
    {
        ResetAppState();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void cleanup() { ProjectWindowFixture::CloseAllAndCheckAnswers(); }

    // Each question of a quit stands on the window it is about, with that window in front, and names its project:
    // Save for one and Discard for the other reach the projects the user meant.
    void eachQuitQuestionNamesItsProjectOverItsWindow()
    {
        const QString gardenPath = NewProject(QStringLiteral("Garden.burrow"));
        const QString kitchenPath = NewProject(QStringLiteral("Kitchen.burrow"));
        const QPointer<WProjectView> garden = Open(gardenPath);
        const QPointer<WProjectView> kitchen = Open(kitchenPath);
        QVERIFY(garden && kitchen);
        QVERIFY(TypeInto(*garden, QStringLiteral(" roses")));
        QVERIFY(TypeInto(*kitchen, QStringLiteral(" bread")));
        // The quit asks the windows in the application's order; the one it asks first is not the one in front.
        WProjectView* askedFirst = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget == garden || widget == kitchen) {
                askedFirst = qobject_cast<WProjectView*>(widget);
                break;
            }
        }
        WProjectView* inFront = askedFirst == garden ? kitchen.data() : garden.data();
        inFront->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), inFront, TestWaits::EventLoopMs);

        const auto pick = [](const QString& message) {
            return message.endsWith(QStringLiteral("Garden.burrow")) ? QStringLiteral("BBAction1")
                                                                     : QStringLiteral("BBAction2");
        };
        const std::shared_ptr<Question> first = QueueAnswer(pick);
        const std::shared_ptr<Question> second = QueueAnswer(pick);
        QVERIFY(App::Instance()->RequestQuit());

        const QString opening = QStringLiteral("Made changes to the current record have not been saved yet.\n\n");
        QCOMPARE(first->Message, opening + QStringLiteral("Project: ") +
                                     askedFirst->ProjectData.value(QStringLiteral("FileName")).toString());
        QCOMPARE(first->Over, askedFirst);
        QCOMPARE(first->Active, askedFirst);
        QCOMPARE(second->Message, opening + QStringLiteral("Project: ") +
                                      inFront->ProjectData.value(QStringLiteral("FileName")).toString());
        QCOMPARE(second->Over, inFront);
        QCOMPARE(Stored(gardenPath, IDTag(0)).Text, QStringLiteral("Body 0 roses"));
        QCOMPARE(Stored(kitchenPath, IDTag(0)).Text, QStringLiteral("Body 0"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(garden.isNull() && kitchen.isNull());
        // The run goes on in the same application object.
        App::Instance()->Event_Open();
    }

    // A quit from another window while a question waits on a project window would delete that window under the
    // handler that waits; the quit is refused and the question's window comes to the front.
    void aQuitWhileAQuestionWaitsIsRefused()
    {
        const QPointer<WProjectView> asking = Open(NewProject(QStringLiteral("Asking.burrow")));
        const QPointer<WProjectView> other = Open(NewProject(QStringLiteral("Other.burrow")));
        QVERIFY(asking && other);
        bool quitDuringQuestion = true;
        ModalSeam::QueueDialogHandler([&quitDuringQuestion](QDialog& dialog) {
            quitDuringQuestion = App::Instance()->RequestQuit();
            // Cancel: the record stays.
            if (auto* button = dialog.findChild<QAbstractButton*>(QStringLiteral("BBAction2"))) {
                button->click();
            }
            return dialog.result();
        });
        // The record delete button asks before it deletes.
        Click(*asking, {0});
        QTest::mouseClick(asking->BBRecordsDelete, Qt::LeftButton);
        QVERIFY(!quitDuringQuestion);
        QVERIFY(asking && other);
        QVERIFY(asking->isVisible() && other->isVisible());
        QVERIFY(!App::Instance()->HasClosed());
        QVERIFY(LogMessages().contains(QStringLiteral("The quit waits: a question is still open.")));
    }

    // The error window's Quit asks about each window's unsaved record as any quit does: Save stores the text before
    // the run ends, Cancel keeps the program running and the text in the window.
    void theErrorWindowsQuitAsksAboutTheUnsavedRecord_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("ends");
        QTest::newRow("Save") << QStringLiteral("BBAction1") << true;
        QTest::newRow("Cancel") << QStringLiteral("BBAction3") << false;
    }

    void theErrorWindowsQuitAsksAboutTheUnsavedRecord()
    {
        QFETCH(QString, answer);
        QFETCH(bool, ends);
        const QString path = NewProject(QStringLiteral("Failing.burrow"));
        const QPointer<WProjectView> window = Open(path);
        QVERIFY(window);
        QVERIFY(TypeInto(*window, QStringLiteral(" still wanted")));
        MyLog::WriteEntry(QStringLiteral("Error"), QStringLiteral("a failure elsewhere"), true);
        QTRY_VERIFY_WITH_TIMEOUT(WSoftwareErrorMessage::IsShown(), TestWaits::EventLoopMs);
        const std::shared_ptr<Shown> question = QueueClick(answer);
        QTest::mouseClick(WSoftwareErrorMessage::Instance()->findChild<MyBevelButton*>(QStringLiteral("BBQuit")),
                          Qt::LeftButton);
        QCOMPARE(question->Headline, QStringLiteral("Do you want to discard your changes ?"));
        QVERIFY(question->Message.endsWith(QStringLiteral("Project: Failing.burrow")));
        QCOMPARE(App::Instance()->HasClosed(), ends);
        QCOMPARE(Stored(path, IDTag(0)).Text, ends ? QStringLiteral("Body 0 still wanted") : QStringLiteral("Body 0"));
        if (ends) {
            QCOMPARE(LogMessages().constLast(), QStringLiteral("Goodbye."));
            App::Instance()->Event_Open();
            return;
        }
        QVERIFY(window && window->isVisible() && Modified(*window));
        QCOMPARE(Text(*window), QStringLiteral("Body 0 still wanted"));
        if (WSoftwareErrorMessage::IsShown()) {
            WSoftwareErrorMessage::Instance()->close();
        }
    }

    // TERM, HUP and INT end the program without asking anybody: the changed record is saved as Save would, the log
    // says so, and the run ends with "Goodbye.". What is up when the signal comes (the question of a quit the user
    // started, the error window) is closed unanswered, and a second signal meanwhile makes the quit forget nothing.
    void aQuitSignalSavesTheRecordAndEnds_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<int>("signalCount");
        QTest::addColumn<QString>("shownWindow");
        QTest::newRow("TERM") << int(SIGTERM) << 1 << QString();
        QTest::newRow("HUP") << int(SIGHUP) << 1 << QString();
        QTest::newRow("INT") << int(SIGINT) << 1 << QString();
        QTest::newRow("two TERMs while a question is up") << int(SIGTERM) << 2 << QStringLiteral("question");
        QTest::newRow("TERM while the error window is shown") << int(SIGTERM) << 1 << QStringLiteral("error");
    }

    void aQuitSignalSavesTheRecordAndEnds()
    {
        QFETCH(int, signalNumber);
        QFETCH(int, signalCount);
        QFETCH(QString, shownWindow);
        const QString path = NewProject(QStringLiteral("Signalled.burrow"));
        QVERIFY(!path.isEmpty());
        const std::unique_ptr<QProcess> child =
            ChildRun::Start(QStringLiteral("childWaitsForAQuitSignal"),
                            {{QStringLiteral("path"), path}, {QStringLiteral("shown"), shownWindow}});
        QVERIFY(child->waitForStarted());
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += child->readAll()).contains("READY FOR THE SIGNAL"),
                                 TestWaits::ProjectWorkMs);
        for (int sent = 0; sent < signalCount; ++sent) {
            QCOMPARE(::kill(static_cast<pid_t>(child->processId()), signalNumber), 0);
        }
        QVERIFY(child->waitForFinished(TestWaits::ProjectWorkMs));
        output += child->readAll();
        QVERIFY2(child->exitStatus() == QProcess::NormalExit && child->exitCode() == 0, output.constData());
        QCOMPARE(Stored(path, IDTag(0)).Text, QStringLiteral("Body 0 typed before the signal"));
        Database database;
        QVERIFY(ProjectTemplate::Connect(database, path));
        QString history;
        QVERIFY(ProjectInfoRow::ReadSearchHistory(database, history));
        QCOMPARE(history, QStringLiteral("Body"));
    }

    void childWaitsForAQuitSignal()
    {
        if (!ChildRun::IsChild()) {
            QSKIP("Runs in the child process of aQuitSignalSavesTheRecordAndEnds.");
        }
        const QString path = ChildRun::Argument(QStringLiteral("path"));
        ProgramStart::Begin(*App::Instance(), {path});
        QTRY_COMPARE_WITH_TIMEOUT(ProjectWindows().size(), 1, TestWaits::ProjectWorkMs);
        // A search whose query the window keeps until it closes.
        WProjectView& window = *ProjectWindows().constFirst();
        QTest::keyClicks(window.TFSearch, QStringLiteral("Body"));
        QTest::keyClick(window.TFSearch, Qt::Key_Return);
        QCOMPARE(window.LastSearchResults, QList<int>({0}));
        QVERIFY(TypeInto(window, QStringLiteral(" typed before the signal")));
        const auto ready = [] {
            std::fputs("READY FOR THE SIGNAL\n", stdout);
            std::fflush(stdout);
        };
        const QString shown = ChildRun::Argument(QStringLiteral("shown"));
        bool questionShown = false;
        if (shown.isEmpty()) {
            ready();
        } else if (shown == QLatin1String("error")) {
            MyLog::WriteEntry(QStringLiteral("Error"), QStringLiteral("a failure elsewhere"), true);
            QTRY_VERIFY_WITH_TIMEOUT(WSoftwareErrorMessage::IsShown(), TestWaits::EventLoopMs);
            ready();
        } else {
            // The user starts a quit and confirms it; the question about the record then waits for an answer.
            QueueClick(QStringLiteral("BBQuit"));
            ModalSeam::QueueDialogHandler([&](QDialog& dialog) {
                questionShown = true;
                ready();
                return dialog.exec();
            });
            QTimer::singleShot(0, [] { MenuBarMain::Instance()->Item(QStringLiteral("MIAppQuit"))->trigger(); });
        }
        QTRY_VERIFY_WITH_TIMEOUT(App::Instance()->HasClosed(), TestWaits::ProjectWorkMs);
        QCOMPARE(questionShown, shown == QLatin1String("question"));
        QVERIFY(!WSoftwareErrorMessage::IsShown());
        const QStringList messages = LogMessages();
        QCOMPARE(messages
                     .filter(QStringLiteral("The quit asked by the system saved the changed record of the "
                                            "project Signalled.burrow."))
                     .size(),
                 1);
        QCOMPARE(messages.constLast(), QStringLiteral("Goodbye."));
        QVERIFY(ProjectWindows().isEmpty());
    }

    // A quit during a folder import of thousands of files, by a signal or by the menu's Quit while another project
    // is open too, stops the import, keeps what it stored, and ends the program.
    void aQuitDuringAFolderImportEndsTheProgram_data()
    {
        QTest::addColumn<QString>("by");
        QTest::newRow("TERM") << QStringLiteral("signal");
        QTest::newRow("menu Quit") << QStringLiteral("menu");
    }

    void aQuitDuringAFolderImportEndsTheProgram()
    {
        QFETCH(QString, by);
        const QString path = NewProject(QStringLiteral("Importing.burrow"));
        const QString other = NewProject(QStringLiteral("Other.burrow"));
        const QString folder = m_dir->filePath(QStringLiteral("notes"));
        QVERIFY(QDir().mkpath(folder));
        for (int i = 0; i < ImportedFiles; ++i) {
            QFile file(folder + QStringLiteral("/note%1.txt").arg(i, 4, 10, QLatin1Char('0')));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(QByteArray("text of note ") + QByteArray::number(i)) > 0);
        }
        const std::unique_ptr<QProcess> child =
            ChildRun::Start(QStringLiteral("childQuitsDuringAFolderImport"), {{QStringLiteral("path"), path},
                                                                              {QStringLiteral("other"), other},
                                                                              {QStringLiteral("folder"), folder},
                                                                              {QStringLiteral("by"), by}});
        QVERIFY(child->waitForStarted());
        QVERIFY(child->waitForFinished(TestWaits::ProjectWorkMs));
        const QByteArray output = child->readAll();
        QVERIFY2(child->exitStatus() == QProcess::NormalExit && child->exitCode() == 0, output.constData());
        // Stopped early, and what was stored is complete: every stored row is in the stored record index.
        const int rows = DataRowCount(path);
        QVERIFY2(rows > 1 && rows <= ImportedFiles, qPrintable(QString::number(rows)));
        QCOMPARE(StoredIndex(path).count(u'\t'), 6 * rows);
    }

    void childQuitsDuringAFolderImport()
    {
        if (!ChildRun::IsChild()) {
            QSKIP("Runs in the child process of aQuitDuringAFolderImportEndsTheProgram.");
        }
        const QString path = ChildRun::Argument(QStringLiteral("path"));
        ProgramStart::Begin(*App::Instance(), {path, ChildRun::Argument(QStringLiteral("other"))});
        QTRY_COMPARE_WITH_TIMEOUT(ProjectWindows().size(), 2, TestWaits::ProjectWorkMs);
        QPointer<WProjectView> importing;
        for (WProjectView* window : ProjectWindows()) {
            if (window->ProjectData.value(QStringLiteral("FilePath")).toString() == path) {
                importing = window;
            }
        }
        QVERIFY(importing);
        const bool bySignal = ChildRun::Argument(QStringLiteral("by")) == QLatin1String("signal");
        QTimer underWay;
        underWay.setInterval(0);
        connect(&underWay, &QTimer::timeout, &underWay, [&] {
            auto* progress =
                importing ? importing->findChild<QProgressDialog*>(QStringLiteral("ImportProgress")) : nullptr;
            if (progress == nullptr || !progress->isVisible() || progress->value() < 1) {
                return;
            }
            underWay.stop();
            if (bySignal) {
                QCOMPARE(::raise(SIGTERM), 0);
                // The event loop takes the signal in at once, as the import's next look at its progress would.
                QCoreApplication::processEvents();
            } else {
                QueueClick(QStringLiteral("BBQuit"));
                MenuBarMain::Instance()->Item(QStringLiteral("MIAppQuit"))->trigger();
            }
        });
        underWay.start();
        ModalSeam::QueueFileName(ChildRun::Argument(QStringLiteral("folder")));
        bool imported = false;
        QTimer::singleShot(0, importing, [&] { imported = ProjectTasks::ImportTextFolder(*importing); });
        QTRY_VERIFY_WITH_TIMEOUT(App::Instance()->HasClosed(), TestWaits::ProjectWorkMs);
        QVERIFY(imported);
        const QStringList messages = LogMessages();
        QVERIFY(messages.contains(QStringLiteral("The quit waits until the tasks of its windows have stopped.")));
        QCOMPARE(messages.constLast(), QStringLiteral("Goodbye."));
        QVERIFY(ProjectWindows().isEmpty());
    }
};

BWK_TEST_MAIN(TestProgramQuit)
#include "tst_ProgramQuit.moc"
