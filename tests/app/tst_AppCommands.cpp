/*
 * Drives the application's commands and document events inside one live App object and checks what
 * the user would get: links handed to the desktop, dialogs, windows, files and log lines. A
 * recorder takes the place of the desktop opener, so links land in m_opened and no program starts.
 * Dialogs are answered by ModalSeam handlers, which have to be queued before the action that
 * raises the dialog. The cases share the App, its windows and its DataExchange entries and run in
 * the order of declaration, so each one puts back what it changed and the confirmed quit stays
 * last.
 */
#include "ChildRun.h"
#include "FileFixtures.h"
#include "LogReading.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "app/AppCommands.h"
#include "core/BundleResources.h"
#include "core/MakerSite.h"
#include "core/MenuBarMain.h"
#include "core/MyBevelButton.h"
#include "core/MyLog.h"
#include "core/SayProject.h"
#include "core/WMain.h"
#include "platform/DesktopOpener.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// The handler shows the dialog, presses the named button and hands back the result that the click
// left. The name is captured by value because the handler runs after this function has returned.
// The dialog must hold a MyBevelButton of that name.
ModalSeam::DialogHandler Click(const QString& button)
{
    return [button](QDialog& dialog) {
        dialog.show();
        QTest::mouseClick(dialog.findChild<MyBevelButton*>(button), Qt::LeftButton);
        return dialog.result();
    };
}

} // namespace

class TestAppCommands : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_temporary;
    // Links in the order they were opened. The list is emptied before each case and data row, so
    // the sizes compared below count from zero.
    QList<QUrl> m_opened;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_temporary.isValid());
        // On Unix QDir::tempPath() reads TMPDIR, so the guide copies land in this run's own
        // folder, which goes with m_temporary.
        qputenv("TMPDIR", QFile::encodeName(m_temporary.path()));
        // Returning true reports that a program took the link; a later case returns false to reach
        // the failure message.
        DesktopOpener::SetOpener([this](const QUrl& url) {
            m_opened.append(url);
            return true;
        });
        App::Instance()->Event_Open();
        WMain::Instance();
    }

    void init()
    {
        ModalSeam::Reset();
        m_opened.clear();
    }

    void userGuideIsCopiedAndOpenedUnderANewNameEachTime()
    {
        QVERIFY(AppCommands::MIAssistanceDocumentation_Action());
        QVERIFY(AppCommands::MIAssistanceDocumentation_Action());
        QCOMPARE(m_opened.size(), 2);
        QVERIFY(m_opened.at(0) != m_opened.at(1));
        QFile bundled(QDir(App::Instance()->ResourcesFolder()).filePath(QStringLiteral("UserGuide_english.pdf")));
        QVERIFY(bundled.open(QIODevice::ReadOnly));
        const QByteArray guide = bundled.readAll();
        // Without this check an empty resource and an empty copy would compare as equal below.
        QVERIFY(guide.startsWith("%PDF"));
        for (const QUrl& url : m_opened) {
            const QFileInfo copy(url.toLocalFile());
            QCOMPARE(copy.absolutePath(), QDir::tempPath());
            // Eight digits without a leading zero, so 10000000 to 99999999:
            // BWK_UserGuide_12345678.pdf matches, BWK_UserGuide_01234567.pdf does not.
            QVERIFY(QRegularExpression(QStringLiteral("^BWK_UserGuide_[1-9][0-9]{7}\\.pdf$"))
                        .match(copy.fileName())
                        .hasMatch());
            QFile file(copy.filePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), guide);
        }
    }

    void userGuideFollowsTheLanguageWord_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("guide");
        QTest::newRow("German") << "de"
                                << "UserGuide_deutsch.pdf";
        // An empty guide name means that nothing may be opened.
        QTest::newRow("a language without a guide word") << "xx-test"
                                                         << "";
    }

    void userGuideFollowsTheLanguageWord()
    {
        QFETCH(QString, language);
        QFETCH(QString, guide);
        const QString folder = QDir(App::Instance()->ResourcesFolder()).filePath(QStringLiteral("translations"));
        if (language == QLatin1String("xx-test")) {
            // A translation whose language word names no guide.
            QVERIFY(QDir(folder).mkpath(language));
            // The file object ends with this block, which flushes and closes the table before the
            // language is switched to it.
            QFile table(QDir(folder).filePath(language + QStringLiteral("/SayMe.tsv")));
            QVERIFY(table.open(QIODevice::WriteOnly));
            table.write("SayMe.SoftwareLanguage\tklingon\n");
        }
        LocalizedText::SetUserLanguage(language);
        // The result is kept and checked only after English is back, because a failing QVERIFY
        // returns at once and would leave the later cases in the other language.
        const bool handled = AppCommands::MIAssistanceDocumentation_Action();
        LocalizedText::SetUserLanguage(QStringLiteral("en"));
        QVERIFY(handled);
        // The command still reports true when the language has no guide; the only difference is
        // that no link is opened.
        if (guide.isEmpty()) {
            QVERIFY(m_opened.isEmpty());
            return;
        }
        QCOMPARE(m_opened.size(), 1);
        QFile bundled(QDir(App::Instance()->ResourcesFolder()).filePath(guide));
        QVERIFY(bundled.open(QIODevice::ReadOnly));
        QFile copy(m_opened.first().toLocalFile());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), bundled.readAll());
    }

    // F1 on a computer without a program for the guide tells the user where the copy lies, as a link that no
    // program takes is reported.
    void aUserGuideNoProgramTakesIsReported()
    {
        DesktopOpener::SetOpener([this](const QUrl& url) {
            m_opened.append(url);
            return false;
        });
        // A failing check leaves the function early, so the accepting opener is put back by a
        // guard. The inner lambda captures only this, as it outlives the function.
        const auto restore = qScopeGuard([this] {
            DesktopOpener::SetOpener([this](const QUrl& url) {
                m_opened.append(url);
                return true;
            });
        });
        WMain* start = WMain::Instance();
        start->show();
        start->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(start));
        QStringList seen;
        // The handler runs while the key press below is being processed, so seen is filled before
        // it is compared and the reference to it is still valid.
        ModalSeam::QueueDialogHandler([&seen](QDialog& dialog) {
            seen << dialog.findChild<QLabel*>(QStringLiteral("LHeadline"))->text()
                 << dialog.findChild<QLabel*>(QStringLiteral("LMessage"))->text();
            QTest::keyClick(&dialog, Qt::Key_Return);
            return dialog.result();
        });
        QTest::keyClick(start, Qt::Key_F1);
        // The opener notes the link before it refuses it, so m_opened names the copy whose path
        // the message must show.
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(seen, QStringList({SayProject::WindowErrorHeadline(),
                                    SayProject::WindowUserGuideOpenFailedError().arg(
                                        QDir::toNativeSeparators(m_opened.first().toLocalFile()))}));
        // The copy has to outlast the failure, since the message sends the user to it.
        QVERIFY(QFileInfo::exists(m_opened.first().toLocalFile()));
    }

    // The copy made for F1 goes when the program quits; a file of the same kind that this run did not write stays.
    void theUserGuideCopyIsRemovedAtQuit()
    {
        // The removal happens at quit, so a child process does the quitting and this run stays
        // alive to judge it.
        const std::unique_ptr<QProcess> child = ChildRun::Start(QStringLiteral("childOpensTheGuideAndQuits"));
        QVERIFY(child->waitForFinished(TestWaits::ProjectWorkMs));
        const QByteArray output = child->readAll();
        QVERIFY2(child->exitStatus() == QProcess::NormalExit && child->exitCode() == 0, output.constData());
        // The exit code alone proves little, because a skipped case also ends with 0; the printed
        // line shows that the child reached its last check.
        QVERIFY2(output.contains("THE COPY WENT AT QUIT"), output.constData());
    }

    void childOpensTheGuideAndQuits()
    {
        if (!ChildRun::IsChild()) {
            QSKIP("Runs in the child process of theUserGuideCopyIsRemovedAtQuit.");
        }
        // The name has the same form as a real copy, so a removal that went by the name pattern
        // would take this file too and fail the case.
        const QString other = QDir::temp().filePath(QStringLiteral("BWK_UserGuide_12345678.pdf"));
        QVERIFY(WriteFile(other, "not this run's"));
        QVERIFY(AppCommands::MIAssistanceDocumentation_Action());
        QCOMPARE(m_opened.size(), 1);
        const QString copy = m_opened.constFirst().toLocalFile();
        QVERIFY(QFileInfo::exists(copy));
        // The zero timer fires once exec() is running; the quit then ends that loop and the checks
        // after it see the state that the quit left.
        QTimer::singleShot(0, App::Instance(), [] { App::Instance()->RequestQuit(); });
        QCoreApplication::exec();
        QVERIFY(!QFileInfo::exists(copy));
        QCOMPARE(ContentOf(other), QByteArray("not this run's"));
        std::fputs("THE COPY WENT AT QUIT\n", stdout);
        std::fflush(stdout);
    }

    void webHelpNeedsItsHost()
    {
        QVERIFY(!MakerSite::WebHelpUrl().isValid());
        QVERIFY(!MenuBarMain::Instance()->Item(QStringLiteral("MIAssistanceWebHelp"))->isEnabled());
        QFile settings(QDir(App::Instance()->ProgramFolder()).filePath(QStringLiteral("Burrowkeep.ini")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[Assistance]\nWebHelpHost=help.burrowkeep.test\n");
        settings.close();
        // Called directly, not through the menu item that was just found disabled. The file is
        // closed first so that the setting is on disk when the command needs it.
        QVERIFY(AppCommands::MIAssistanceWebHelp_Action());
        QCOMPARE(m_opened,
                 QList<QUrl>({QUrl(QStringLiteral("https://help.burrowkeep.test/Assistance/SoftwareCenter/"))}));
        QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write("[Assistance]\nWebHelpHost=\"evil.test/x?y=\"\n");
        settings.close();
        QVERIFY(!MakerSite::WebHelpUrl().isValid());
        QVERIFY(settings.remove());
    }

    void openingADocumentThatIsOpenShowsTheNoteOnly()
    {
        const QString project = QDir(m_temporary.path()).filePath(QStringLiteral("Notes.burrow"));
        QFile file(project);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // No window is opened here; the list entry alone marks the project as open. It is in
        // capitals while the document is opened as Notes.burrow, so the match must ignore case.
        const QStringList open = {QDir::toNativeSeparators(project).toUpper()};
        App::Instance()->DataExchange.insert(QStringLiteral("OpenProjectFiles"), open);
        QStringList seen;
        ModalSeam::QueueDialogHandler([&seen](QDialog& dialog) {
            seen << dialog.findChild<QLabel*>(QStringLiteral("LHeadline"))->text()
                 << dialog.findChild<QLabel*>(QStringLiteral("LMessage"))->text()
                 << dialog.findChild<MyBevelButton*>(QStringLiteral("BBAction"))->text();
            QTest::keyClick(&dialog, Qt::Key_Return);
            return dialog.result();
        });
        App::Instance()->Event_OpenDocument(project);
        QCOMPARE(seen, QStringList({QStringLiteral("Project already in use !"),
                                    QStringLiteral("This project has been already opened in a different window. "
                                                   "Please use this window to access it."),
                                    QStringLiteral("Okay")}));
        QCOMPARE(App::Instance()->DataExchange.value(QStringLiteral("OpenProjectFiles")).toStringList(), open);

        // A missing document is ignored without a message.
        App::Instance()->Event_OpenDocument(project + QStringLiteral(".missing"));
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
        // The next case waits for this list to become empty, which an entry without a window would
        // prevent.
        App::Instance()->DataExchange.insert(QStringLiteral("OpenProjectFiles"), QStringList());
    }

    void openingADocumentThatIsNotOpenOpensItsWindowAndLeavesTheRecentFiles()
    {
        const QString path = QDir(m_temporary.path()).filePath(QStringLiteral("Orchard.burrow"));
        ModalSeam::QueueFileName(path);
        QVERIFY(AppCommands::NewProject());
        // NewProject leaves its window open; closing it gives a project that exists on disk but is
        // not open.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->inherits("WProjectView")) {
                window->close();
            }
        }
        QTRY_COMPARE_WITH_TIMEOUT(
            App::Instance()->DataExchange.value(QStringLiteral("OpenProjectFiles")).toStringList(), QStringList(),
            TestWaits::EventLoopMs);
        // Read after the project was created, so that only a change made by opening the document
        // would show.
        const QString recent = App::Instance()->ConfigText(QStringLiteral("RecentProjectFiles"));

        App::Instance()->Event_OpenDocument(path);
        QCOMPARE(App::Instance()->DataExchange.value(QStringLiteral("OpenProjectFiles")).toStringList(),
                 QStringList({QDir::toNativeSeparators(path)}));
        QWidget* opened = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // A closed window can stay among the top-level widgets until it is deleted, so only a
            // visible one counts.
            opened = window->inherits("WProjectView") && window->isVisible() ? window : opened;
        }
        QVERIFY(opened != nullptr);
        QCOMPARE(App::Instance()->ConfigText(QStringLiteral("RecentProjectFiles")), recent);
        opened->close();
        QTRY_COMPARE_WITH_TIMEOUT(
            App::Instance()->DataExchange.value(QStringLiteral("OpenProjectFiles")).toStringList(), QStringList(),
            TestWaits::EventLoopMs);
    }

    void cancellingTheQuitConfirmationKeepsTheProgramRunning()
    {
        // An earlier case opened a project window, which the start window gave way to.
        WMain::Instance();
        ModalSeam::QueueDialogHandler(Click(QStringLiteral("BBCancel")));
        MenuBarMain::Instance()->Item(QStringLiteral("MIAppQuit"))->trigger();
        // Zero shows that the confirmation came up and used the handler; the checks below would
        // also pass if the menu item did nothing.
        QCOMPARE(ModalSeam::PendingCount(), 0);
        QVERIFY(!App::Instance()->HasClosed());
        QVERIFY(WMain::Exists());
        QVERIFY(WMain::Instance()->isVisible());
        QVERIFY(LogMessages().last() != QStringLiteral("Goodbye."));

        // The start window's own button must ask the same question as the menu.
        ModalSeam::QueueDialogHandler(Click(QStringLiteral("BBCancel")));
        QTest::mouseClick(WMain::Instance()->findChild<MyBevelButton*>(QStringLiteral("BBQuit")), Qt::LeftButton);
        QCOMPARE(ModalSeam::PendingCount(), 0);
        QVERIFY(!App::Instance()->HasClosed());
    }

    // Last: it ends the run.
    void confirmedQuitEndsWithGoodbyeAndAnEmptyTemporaryFolder()
    {
        // A file left behind makes the check meaningful: the quit must empty the folder but keep
        // the folder itself.
        const QString leftover = QDir(App::Instance()->TemporaryFolder()).filePath(QStringLiteral("x.backup1"));
        QFile file(leftover);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        ModalSeam::QueueDialogHandler(Click(QStringLiteral("BBQuit")));
        MenuBarMain::Instance()->Item(QStringLiteral("MIAppQuit"))->trigger();
        QVERIFY(App::Instance()->HasClosed());
        const QStringList messages = LogMessages();
        // Only the last two entries are compared, so with ten messages mid(8) gives the ninth and
        // tenth.
        QCOMPARE(
            messages.mid(messages.size() - 2),
            QStringList({QStringLiteral("User confirmed to quit the application now."), QStringLiteral("Goodbye.")}));
        QVERIFY(!QFileInfo::exists(leftover));
        QVERIFY(QFileInfo(App::Instance()->TemporaryFolder()).isDir());
        // The start window goes only once the event loop runs again, so its end is waited for
        // before the instance lock is checked.
        QTRY_VERIFY_WITH_TIMEOUT(!WMain::Exists(), TestWaits::EventLoopMs);
        QVERIFY(!App::Instance()->HoldsInstanceLock());
    }
};

BWK_TEST_MAIN(TestAppCommands)
#include "tst_AppCommands.moc"
