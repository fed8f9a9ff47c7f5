#include "ChildRun.h"
#include "LogReading.h"
#include "RecordWindowFixture.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "WindowLookup.h"
#include "app/ProgramStart.h"
#include "core/MyBevelButton.h"
#include "store/ProjectInfoRow.h"

#include <QDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>

using namespace ProjectFixture;
using namespace RecordWindowFixture;

// The program's quit as the user and the system start it: the question for each changed project, a quit while a
// question waits, and the signals by which a desktop ends a program at log-out.
class TestProgramQuit : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;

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

    // TERM, HUP and INT end the program the way its Quit does: the changed record is asked about (and saved), the
    // search history written, and the run ends with "Goodbye." instead of dying with the user's text.
    void aQuitSignalRunsTheNormalQuit_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("TERM") << int(SIGTERM);
        QTest::newRow("HUP") << int(SIGHUP);
        QTest::newRow("INT") << int(SIGINT);
    }

    void aQuitSignalRunsTheNormalQuit()
    {
        QFETCH(int, signalNumber);
        const QString path = NewProject(QStringLiteral("Signalled.burrow"));
        QVERIFY(!path.isEmpty());
        const std::unique_ptr<QProcess> child =
            ChildRun::Start(QStringLiteral("childWaitsForAQuitSignal"), {{QStringLiteral("path"), path}});
        QVERIFY(child->waitForStarted());
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += child->readAll()).contains("READY FOR THE SIGNAL"),
                                 TestWaits::ProjectWorkMs);
        QCOMPARE(::kill(static_cast<pid_t>(child->processId()), signalNumber), 0);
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
            QSKIP("Runs in the child process of aQuitSignalRunsTheNormalQuit.");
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
        const std::shared_ptr<Question> question =
            QueueAnswer([](const QString&) { return QStringLiteral("BBAction1"); });
        std::fputs("READY FOR THE SIGNAL\n", stdout);
        std::fflush(stdout);
        QTRY_VERIFY_WITH_TIMEOUT(App::Instance()->HasClosed(), TestWaits::ProjectWorkMs);
        QVERIFY(question->Message.endsWith(QStringLiteral("Project: Signalled.burrow")));
        const QStringList messages = LogMessages();
        QVERIFY(messages.filter(QStringLiteral("The system asks the program to quit (signal ")).size() == 1);
        QCOMPARE(messages.constLast(), QStringLiteral("Goodbye."));
        QVERIFY(ProjectWindows().isEmpty());
    }
};

BWK_TEST_MAIN(TestProgramQuit)
#include "tst_ProgramQuit.moc"
