#include "ChildRun.h"
#include "LogReading.h"
#include "ProjectFixture.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "WindowLookup.h"
#include "app/ProgramStart.h"
#include "core/WMain.h"
#include "platform/AdvisoryFileLock.h"
#include "projectwindow/WProjectView.h"
#include "store/ProjectFile.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

using ProjectFixture::QueueClick;
using ProjectFixture::Shown;

// The start road as main() takes it, with and without paths on the command line.
class TestProgramStart : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_temporary;

    static void CloseAll()
    {
        for (WProjectView* window : ProjectWindows()) {
            window->close();
        }
        if (WMain::Exists()) {
            WMain::Instance()->close();
        }
        QTRY_VERIFY_WITH_TIMEOUT(ProjectWindows().isEmpty() && !WMain::Exists(), TestWaits::ProjectWorkMs);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_temporary.isValid());
        // Its own lock folder, so that other test programs running at the same time are no other instance.
        qputenv("TMPDIR", QFile::encodeName(m_temporary.path()));
        // Closing the last window would end the run between the cases.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void init() { ModalSeam::Reset(); }
    void cleanup()
    {
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
        CloseAll();
    }

    void withoutPathsTheStartWindowOpens()
    {
        ProgramStart::Begin(*App::Instance(), {});
        QVERIFY(WMain::Exists());
        QVERIFY(WMain::Instance()->isVisible());
    }

    // The project window takes the place of the start window, which is not built on the way.
    void aProjectOnTheCommandLineOpensWithoutTheStartWindow()
    {
        const QString path = m_temporary.filePath(QStringLiteral("Garden.burrow"));
        QVERIFY(ProjectFile::Create(path, QDateTime::currentDateTime()));
        bool startWindowSeen = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&startWindowSeen] { startWindowSeen = startWindowSeen || WMain::Exists(); });
        watch.start(0);
        ProgramStart::Begin(*App::Instance(), {path});
        QTRY_COMPARE_WITH_TIMEOUT(ProjectWindows().size(), 1, TestWaits::ProjectWorkMs);
        QCOMPARE(ProjectWindows().first()->windowTitle(), QStringLiteral("Garden"));
        QVERIFY(ProjectWindows().first()->ProjectDatabase.IsConnected());
        QVERIFY(!WMain::Exists());
        QVERIFY(!startWindowSeen);
    }

    // Paths that open no project leave the user the start window, after a note that says why.
    void pathsThatOpenNothingShowTheStartWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("note");
        QTest::newRow("missing") << QStringLiteral("Missing.burrow") << QByteArray()
                                 << QStringLiteral("\"%1\" cannot be opened: there is no such file.");
        QTest::newRow("no project") << QStringLiteral("Notes.txt") << QByteArray("just words\n")
                                    << QStringLiteral("\"%1\" is not a project file. Please choose a project file.");
    }

    void pathsThatOpenNothingShowTheStartWindow()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, note);
        const QString path = m_temporary.filePath(name);
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        }
        const std::shared_ptr<Shown> shown = QueueClick(QStringLiteral("BBAction"));
        ProgramStart::Begin(*App::Instance(), {path});
        QTRY_VERIFY_WITH_TIMEOUT(WMain::Exists() && WMain::Instance()->isVisible(), TestWaits::ProjectWorkMs);
        QCOMPARE(shown->Message, note.arg(content.isEmpty() ? QDir::toNativeSeparators(path) : name));
        QVERIFY(ProjectWindows().isEmpty());
    }

    // Control-N in the start window: once the new project's window is open, the start window has gone, as after
    // its own button.
    void theNewProjectShortcutClosesTheStartWindow()
    {
        ProgramStart::Begin(*App::Instance(), {});
        QPointer<WMain> start = WMain::Instance();
        // Past its own check for a project window, which would close it whatever the shortcut did.
        QTRY_VERIFY_WITH_TIMEOUT(!start->findChild<QTimer*>(QStringLiteral("TimerAutoCloseWindow"))->isActive(),
                                 TestWaits::EventLoopMs);
        start->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), start.data(), TestWaits::EventLoopMs);
        ModalSeam::QueueFileName(m_temporary.filePath(QStringLiteral("Shortcut.burrow")));
        QTest::keyClick(start.data(), Qt::Key_N, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(ProjectWindows().size(), 1, TestWaits::ProjectWorkMs);
        QCOMPARE(ProjectWindows().constFirst()->windowTitle(), QStringLiteral("Shortcut"));
        QTRY_VERIFY_WITH_TIMEOUT(start.isNull(), TestWaits::EventLoopMs);
    }

    // A second start with a project that the running program has open: after its note the second program ends
    // rather than stand there with a start window of its own. The other program is this one, holding the lock.
    void aSecondStartWithAProjectOpenElsewhereEnds()
    {
        const QString path = m_temporary.filePath(QStringLiteral("Held.burrow"));
        QVERIFY(ProjectFile::Create(path, QDateTime::currentDateTime()));
        AdvisoryFileLock lock;
        QCOMPARE(lock.TryLock(path), AdvisoryFileLock::Result::Locked);
        const std::unique_ptr<QProcess> child =
            ChildRun::Start(QStringLiteral("childStartsWithAProjectOpenElsewhere"), {{QStringLiteral("path"), path}});
        QVERIFY(child->waitForFinished(TestWaits::ProjectWorkMs));
        const QByteArray output = child->readAll();
        QVERIFY2(child->exitStatus() == QProcess::NormalExit && child->exitCode() == 0, output.constData());
    }

    void childStartsWithAProjectOpenElsewhere()
    {
        if (!ChildRun::IsChild()) {
            QSKIP("Runs in the child process of aSecondStartWithAProjectOpenElsewhereEnds.");
        }
        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction"));
        ProgramStart::Begin(*App::Instance(), {ChildRun::Argument(QStringLiteral("path"))});
        QTRY_VERIFY_WITH_TIMEOUT(App::Instance()->HasClosed() || WMain::Exists(), TestWaits::ProjectWorkMs);
        QCOMPARE(note->Headline, QStringLiteral("Project already in use !"));
        QVERIFY(App::Instance()->HasClosed());
        QVERIFY(!WMain::Exists());
        QCOMPARE(LogMessages().constLast(), QStringLiteral("Goodbye."));
    }
};

BWK_TEST_MAIN(TestProgramStart)
#include "tst_ProgramStart.moc"
