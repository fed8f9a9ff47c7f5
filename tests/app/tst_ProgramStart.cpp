#include "TestMain.h"
#include "TestWaits.h"
#include "WindowLookup.h"
#include "app/ProgramStart.h"
#include "core/WMain.h"
#include "projectwindow/WProjectView.h"
#include "store/ProjectFile.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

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

    // Paths that open no project leave the user the start window, after the note for a file that is no project.
    void pathsThatOpenNothingShowTheStartWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("noted");
        QTest::newRow("missing") << QStringLiteral("Missing.burrow") << QByteArray() << false;
        QTest::newRow("no project") << QStringLiteral("Notes.txt") << QByteArray("just words\n") << true;
    }

    void pathsThatOpenNothingShowTheStartWindow()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, noted);
        const QString path = m_temporary.filePath(name);
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        }
        bool noteShown = false;
        if (noted) {
            ModalSeam::QueueDialogHandler([&noteShown](QDialog&) {
                noteShown = true;
                return int(QDialog::Accepted);
            });
        }
        ProgramStart::Begin(*App::Instance(), {path});
        QTRY_VERIFY_WITH_TIMEOUT(WMain::Exists() && WMain::Instance()->isVisible(), TestWaits::ProjectWorkMs);
        QCOMPARE(noteShown, noted);
        QVERIFY(ProjectWindows().isEmpty());
    }
};

BWK_TEST_MAIN(TestProgramStart)
#include "tst_ProgramStart.moc"
