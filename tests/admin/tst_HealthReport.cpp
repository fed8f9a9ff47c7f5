#include "LogReading.h"
#include "PrintScripting.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "admin/HealthLogView.h"
#include "admin/SystemDataReport.h"
#include "admin/WSoftwareHealthReport.h"
#include "core/App.h"
#include "core/MyLog.h"
#include "dialogs/WSoftwareErrorMessage.h"
#include "platform/MenuHandlers.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>

namespace {

QString LogLine(const QString& level, const QString& message)
{
    return QStringLiteral("2026-12-17 08:00:00 | ") + level + QStringLiteral(" | ") + message + QLatin1Char('\n');
}

void WriteLog(int generation, const QString& text)
{
    QFile file(MyLog::LogFilePath(generation));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

QColor ColourAt(const QTextEdit& view, int position)
{
    QTextCursor cursor(view.document());
    cursor.setPosition(position + 1);
    return cursor.charFormat().foreground().color();
}

bool BoldAt(const QTextEdit& view, int position)
{
    QTextCursor cursor(view.document());
    cursor.setPosition(position + 1);
    return cursor.charFormat().fontWeight() >= QFont::Bold;
}

// Picks a row of a tasks menu the way a user does: click the button, then walk down the popup and press Return.
void ChooseTask(QWidget* button, const char* menuName, int row)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    // An earlier menu, closed and waiting for its deletion, may still be a child of the button.
    const auto shownMenu = [button, menuName]() -> QMenu* {
        for (QMenu* candidate : button->findChildren<QMenu*>(QString::fromLatin1(menuName))) {
            if (candidate->isVisible()) {
                return candidate;
            }
        }
        return nullptr;
    };
    QMenu* menu = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((menu = shownMenu()) != nullptr, TestWaits::EventLoopMs);
    for (int step = 0; step <= row; ++step) {
        QTest::keyClick(menu, Qt::Key_Down);
    }
    QTest::keyClick(menu, Qt::Key_Return);
}

} // namespace

class tst_HealthReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void logViewCountsAndHighlights();
    void logViewOfOnlyUnmarkedLinesIsEmpty();
    void systemDataSectionsInOrder();
    void systemDataScreensInterfacesAndConfiguration();
    void systemDataLogTailIsTheLast2000Characters();
    void soundAndReachabilityLines_data();
    void soundAndReachabilityLines();
    void secretsInTheEnvironmentAreMasked_data();
    void secretsInTheEnvironmentAreMasked();
    void secretsOfTheProcessAreMaskedInTheWindow();
    void anUnreadableLogEndsTheReportWithAnError();

    void windowOpensFromTheMenuWithTheActiveLog();
    void refreshShowsNewEntries();
    void deletedGenerationGoesToTheErrorWindow();
    void savesTheShownLinesOfTheChosenGeneration();
    void printsWithAHeaderThatLeavesTheViewAfterwards();
    void systemDataCopiedAndSavedAsPlainText();
    void sensitiveDataHintFollowsThePointer();
};

void tst_HealthReport::initTestCase()
{
    App::Instance()->Event_Open();
}

void tst_HealthReport::init()
{
    // The System folder with every log generation, as the start-up makes them.
    QVERIFY(MyLog::Rotate());
}

void tst_HealthReport::cleanup()
{
    // Deleting the window also deletes its popups, which are top-level widgets of their own.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<WSoftwareHealthReport*>(window) != nullptr) {
            delete window;
            break;
        }
    }
    ModalSeam::Reset();
}

void tst_HealthReport::logViewCountsAndHighlights()
{
    QString log;
    for (int index = 0; index < 116; ++index) {
        log += LogLine(QStringLiteral("Info"), QStringLiteral("Entry %1").arg(index));
    }
    log += LogLine(QStringLiteral("Warning"), QStringLiteral("first"));
    log += LogLine(QStringLiteral("Warning"), QStringLiteral("second"));
    log += LogLine(QStringLiteral("Warning"), QStringLiteral("third"));
    log += LogLine(QStringLiteral("Error"), QStringLiteral("broken"));
    log += QStringLiteral("a line that is no entry\n\n");

    const HealthLogView::View view = HealthLogView::Build(log);
    QCOMPARE(view.entries, 120);
    QCOMPARE(view.warnings, 3);
    QCOMPARE(view.errors, 1);
    QCOMPARE(HealthLogView::Summary(view), QStringLiteral("Total entries:  120 | Warnings:  3 | Errors:  1"));
    QVERIFY(!view.text.contains(QStringLiteral("no entry")));

    // An Info entry whose message holds "| Error" counts once as an entry and once as an error, and its level
    // position is coloured red over five characters, covering the Info highlight.
    const QString twoMarkers = LogLine(QStringLiteral("Info"), QStringLiteral("saw | Error | in the input"));
    const HealthLogView::View both = HealthLogView::Build(twoMarkers);
    QCOMPARE(both.entries, 1);
    QCOMPARE(both.errors, 1);
    QCOMPARE(both.highlights.size(), 2);
    QCOMPARE(both.highlights.last().start, HealthLogView::LevelColumn);
    QCOMPARE(both.highlights.last().length, 5);
    QCOMPARE(both.highlights.last().colour, QColor(255, 0, 0));

    // "Error |" without a bar before the word is counted as an error, but coloured as the Info entry it is.
    const HealthLogView::View counted =
        HealthLogView::Build(LogLine(QStringLiteral("Info"), QStringLiteral("saw Error | in a message")));
    QCOMPARE(counted.highlights.size(), 1);
    QCOMPARE(counted.highlights.first().colour, QColor(0, 153, 114));
    QCOMPARE(counted.highlights.first().length, 4);
    QCOMPARE(counted.errors, 1);
}

void tst_HealthReport::logViewOfOnlyUnmarkedLinesIsEmpty()
{
    for (const QString& log : {QString(), QStringLiteral("\n\nplain words\n")}) {
        const HealthLogView::View view = HealthLogView::Build(log);
        QVERIFY(view.text.isEmpty());
        QCOMPARE(HealthLogView::Summary(view), QStringLiteral("Total entries:  0 | Warnings:  0 | Errors:  0"));
    }
}

void tst_HealthReport::systemDataSectionsInOrder()
{
    SystemDataReport::Inputs inputs;
    inputs.buildDateTime = QStringLiteral("2024-05-01 10:00:00");
    inputs.productLine = QStringLiteral("KEVO Burrowkeep | BWK1982");
    inputs.systemLine = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    inputs.logText = LogLine(QStringLiteral("Info"), QStringLiteral("Goodbye."));
    const SystemDataReport::Report report = SystemDataReport::Build(inputs);

    QVERIFY(report.text.startsWith(QStringLiteral("[0 - Report]\n\n2024-05-01 10:00:00\n\n[1 - Software]\n\n"
                                                  "KEVO Burrowkeep | BWK1982\nDebian GNU/Linux 12 (bookworm)\n")));
    const QStringList headings{QStringLiteral("[0 - Report]"),
                               QStringLiteral("[1 - Software]"),
                               QStringLiteral("[2 - Multimedia]"),
                               QStringLiteral("[3 - Network]"),
                               QStringLiteral("[4 - Software Configuration]"),
                               QStringLiteral("[5 - Logfile]"),
                               QStringLiteral("[6 - System Environmental Variables]")};
    QCOMPARE(report.headings.size(), headings.size());
    int previous = -1;
    for (int index = 0; index < headings.size(); ++index) {
        const auto [start, length] = report.headings.at(index);
        QCOMPARE(report.text.mid(start, length), headings.at(index));
        QVERIFY(start > previous);
        previous = start;
        if (index >= 2) {
            // An empty line before every later heading, not part of its highlight.
            QCOMPARE(report.text.mid(start - 2, 2), QStringLiteral("\n\n"));
        }
    }
    QVERIFY(!report.text.contains(QStringLiteral("Mac OS X")));
    // The log ends with its own line end, so one empty line separates it from the last heading.
    QVERIFY(report.text.contains(QStringLiteral("Goodbye.\n\n[6 - System Environmental Variables]")));
}

void tst_HealthReport::systemDataScreensInterfacesAndConfiguration()
{
    SystemDataReport::Inputs inputs;
    inputs.screenLines = {QStringLiteral("1920 * 1080 | 32"), QStringLiteral("1280 * 1024 | 24")};
    inputs.reachability = 0;
    inputs.configuration = {{QStringLiteral("ReliableWANCheck"), false},
                            {QStringLiteral("DefaultFont"), QStringLiteral("Helvetica")},
                            {QStringLiteral("RecentProjectFiles"), QString()}};
    QString text = SystemDataReport::Build(inputs).text;
    QVERIFY(text.contains(QStringLiteral("Screen: 1920 * 1080 | 32\n1280 * 1024 | 24\nSound: ERROR\n")));
    QVERIFY(text.contains(QStringLiteral("WAN: No (Code: 0)\nNo network interface detected.\n")));
    QVERIFY(text.contains(QStringLiteral("[4 - Software Configuration]\n\nDefaultFont: Helvetica\n"
                                         "RecentProjectFiles: \nReliableWANCheck: false\n\n[5 - Logfile]")));

    inputs.interfaceLines = {QStringLiteral("127.0.0.1 | 00:00:00:00:00:00 | 255.0.0.0")};
    text = SystemDataReport::Build(inputs).text;
    QVERIFY(text.contains(QStringLiteral("WAN: No (Code: 0)\n127.0.0.1 | 00:00:00:00:00:00 | 255.0.0.0\n\n")));
    QVERIFY(!text.contains(QStringLiteral("No network interface detected.")));
}

void tst_HealthReport::systemDataLogTailIsTheLast2000Characters()
{
    SystemDataReport::Inputs inputs;
    QString log;
    for (int index = 0; log.size() < 5000; ++index) {
        log += LogLine(QStringLiteral("Info"), QStringLiteral("entry number %1").arg(index));
    }
    inputs.logText = log;
    const SystemDataReport::Report report = SystemDataReport::Build(inputs);
    const int logStart = report.headings.at(5).first + report.headings.at(5).second + 2;
    const int nextHeading = report.headings.at(6).first;
    QCOMPARE(report.text.mid(logStart, nextHeading - 1 - logStart), log.right(2000));
}

void tst_HealthReport::soundAndReachabilityLines_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("output");
    QTest::addColumn<QString>("soundLine");

    QTest::newRow("played on an output") << true << true << "Sound: OK";
    QTest::newRow("no audio output") << true << false << "Sound: ERROR";
    QTest::newRow("sound missing") << false << true << "Sound: ERROR";
}

void tst_HealthReport::soundAndReachabilityLines()
{
    QFETCH(bool, loaded);
    QFETCH(bool, output);
    QFETCH(QString, soundLine);
    QCOMPARE(SystemDataReport::SoundLine(loaded, output), soundLine);

    QCOMPARE(SystemDataReport::ReachabilityLine(-1), QStringLiteral("WAN: No (Code: -1)"));
    QCOMPARE(SystemDataReport::ReachabilityLine(0), QStringLiteral("WAN: No (Code: 0)"));
    QCOMPARE(SystemDataReport::ReachabilityLine(1), QStringLiteral("WAN: Yes (Code: 1)"));
    QVERIFY(SystemDataReport::ReachabilityLine(2).isEmpty());
}

void tst_HealthReport::secretsInTheEnvironmentAreMasked_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain") << "HOME=/home/ann"
                           << "HOME=/home/ann";
    QTest::newRow("language") << "LANG=de_DE"
                              << "LANG=de_DE";
    QTest::newRow("token") << "GITHUB_TOKEN=ghp_123"
                           << "GITHUB_TOKEN=********";
    QTest::newRow("password, value with =") << "db_password=x=y"
                                            << "db_password=********";
    QTest::newRow("empty key") << "MY_API_KEY="
                               << "MY_API_KEY=********";
    QTest::newRow("session") << "SESSION_MANAGER=local/x"
                             << "SESSION_MANAGER=********";
    QTest::newRow("short PASS") << "DB_PASS=hunter2"
                                << "DB_PASS=********";
    QTest::newRow("mail PASS") << "SMTP_PASS=hunter2"
                               << "SMTP_PASS=********";
    QTest::newRow("PWD") << "MYSQL_PWD=hunter2"
                         << "MYSQL_PWD=********";
    QTest::newRow("proxy with credentials") << "https_proxy=http://ann:hunter2@proxy.example:3128/"
                                            << "https_proxy=http://********@proxy.example:3128/";
    QTest::newRow("user only") << "FTP_SITE=ftp://ann@files.example/x"
                               << "FTP_SITE=ftp://********@files.example/x";
    QTest::newRow("database address, @ in the password") << "DATABASE_URL=postgres://app:p@ss@db.example/main"
                                                         << "DATABASE_URL=postgres://********@db.example/main";
    QTest::newRow("two addresses") << "MIRRORS=http://a:b@one.example http://c:d@two.example"
                                   << "MIRRORS=http://********@one.example http://********@two.example";
    QTest::newRow("address without credentials") << "no_proxy=http://intranet.example/a@b"
                                                 << "no_proxy=http://intranet.example/a@b";
    QTest::newRow("mail address is no credential") << "EMAIL=ann@example.org"
                                                   << "EMAIL=ann@example.org";
}

void tst_HealthReport::secretsInTheEnvironmentAreMasked()
{
    QFETCH(QString, variable);
    QFETCH(QString, shown);
    QCOMPARE(SystemDataReport::MaskedEnvironment({variable}), QStringList{shown});
}

void tst_HealthReport::secretsOfTheProcessAreMaskedInTheWindow()
{
    // The window's report reads the process's own environment, names kept and secret values masked.
    const QList<QPair<QByteArray, QByteArray>> variables{
        {"BWK_TEST_ACCESS_TOKEN", "very-private-value-4711"},
        {"BWK_TEST_DB_PASS", "private-pass-0042"},
        {"BWK_TEST_PROXY", "http://ann:private-proxy-0815@proxy.example:3128"},
        {"BWK_TEST_PLAIN", "shown-value-0815"}};
    for (const auto& [name, value] : variables) {
        qputenv(name.constData(), value);
    }
    WSoftwareHealthReport* window = WSoftwareHealthReport::Instance();
    const QString report = window->findChild<QTextEdit*>(QStringLiteral("Tab1TASystemData"))->toPlainText();
    for (const auto& [name, value] : variables) {
        qunsetenv(name.constData());
    }
    QVERIFY(report.contains(QStringLiteral("BWK_TEST_ACCESS_TOKEN=********")));
    QVERIFY(report.contains(QStringLiteral("BWK_TEST_DB_PASS=********")));
    QVERIFY(report.contains(QStringLiteral("BWK_TEST_PROXY=http://********@proxy.example:3128")));
    for (const char* secret : {"very-private-value-4711", "private-pass-0042", "private-proxy-0815"}) {
        QVERIFY2(!report.contains(QLatin1String(secret)), secret);
    }
    QVERIFY(report.contains(QStringLiteral("BWK_TEST_PLAIN=shown-value-0815")));
}

void tst_HealthReport::anUnreadableLogEndsTheReportWithAnError()
{
    // A folder where the current log should be: it cannot be read as a file, also not by root.
    const QString path = MyLog::LogFilePath(0);
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path));
    QVERIFY(!WSoftwareErrorMessage::IsShown());
    WSoftwareHealthReport* window = WSoftwareHealthReport::Instance();
    const QString report = window->findChild<QTextEdit*>(QStringLiteral("Tab1TASystemData"))->toPlainText();
    const bool shown = WSoftwareErrorMessage::IsShown();
    if (shown) {
        WSoftwareErrorMessage::Instance()->close();
    }
    QVERIFY(QDir().rmdir(path));
    QVERIFY(shown);
    QVERIFY2(report.endsWith(QStringLiteral("[5 - Logfile]\n\n")), qPrintable(report.right(80)));
    QVERIFY(!report.contains(QStringLiteral("[6 - System Environmental Variables]")));
}

void tst_HealthReport::windowOpensFromTheMenuWithTheActiveLog()
{
    QString log;
    for (int index = 0; index < 4; ++index) {
        log += LogLine(QStringLiteral("Info"), QStringLiteral("step %1").arg(index));
    }
    log += LogLine(QStringLiteral("Error"), QStringLiteral("failed"));
    WriteLog(0, log);

    QVERIFY(MenuHandlers::HasReachableHandler(QStringLiteral("MISoftwareHealthReport")));
    QVERIFY(MenuHandlers::Dispatch(QStringLiteral("MISoftwareHealthReport")));
    WSoftwareHealthReport* window = WSoftwareHealthReport::Instance();
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("KEVO Burrowkeep | Software Health Report"));
    QCOMPARE(window->findChild<QTabWidget*>(QStringLiteral("TabPanel1"))->currentIndex(), 0);
    QCOMPARE(window->findChild<QComboBox*>(QStringLiteral("Tab0PMAvailableLogs"))->currentIndex(), 0);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Tab0LSummary"))->text(),
             QStringLiteral("Total entries:  5 | Warnings:  0 | Errors:  1"));

    const auto* view = window->findChild<QTextEdit*>(QStringLiteral("Tab0TALogContents"));
    QCOMPARE(view->toPlainText(), log);
    QCOMPARE(view->textCursor().position(), log.size());
    // The level words are bold in their colours; the rest is plain grey.
    QVERIFY(BoldAt(*view, 22));
    QCOMPARE(ColourAt(*view, 22), QColor(0, 153, 114));
    QVERIFY(!BoldAt(*view, 30));
    QCOMPARE(ColourAt(*view, 30), QColor(96, 96, 96));
    const int errorLine = static_cast<int>(log.lastIndexOf(QStringLiteral("2026")));
    QCOMPARE(ColourAt(*view, errorLine + 22), QColor(255, 0, 0));
    QVERIFY(BoldAt(*view, errorLine + 26));

    // A second request brings the same window forward.
    QVERIFY(MenuHandlers::Dispatch(QStringLiteral("MISoftwareHealthReport")));
    QCOMPARE(WSoftwareHealthReport::Instance(), window);
}

void tst_HealthReport::refreshShowsNewEntries()
{
    WriteLog(0, LogLine(QStringLiteral("Info"), QStringLiteral("one")));
    WSoftwareHealthReport* window = WSoftwareHealthReport::Instance();
    window->ShowMe();
    auto* summary = window->findChild<QLabel*>(QStringLiteral("Tab0LSummary"));
    QCOMPARE(summary->text(), QStringLiteral("Total entries:  1 | Warnings:  0 | Errors:  0"));

    WriteLog(0, LogLine(QStringLiteral("Info"), QStringLiteral("one")) +
                    LogLine(QStringLiteral("Warning"), QStringLiteral("two")));
    auto* refresh = window->findChild<QWidget*>(QStringLiteral("Tab0BBRefreshView"));
    QTest::mouseClick(refresh, Qt::LeftButton, Qt::NoModifier, refresh->rect().center());
    QCOMPARE(summary->text(), QStringLiteral("Total entries:  2 | Warnings:  1 | Errors:  0"));
}

void tst_HealthReport::deletedGenerationGoesToTheErrorWindow()
{
    WriteLog(1, LogLine(QStringLiteral("Info"), QStringLiteral("older")));
    WSoftwareHealthReport* window = WSoftwareHealthReport::Instance();
    window->ShowMe();
    auto* popup = window->findChild<QComboBox*>(QStringLiteral("Tab0PMAvailableLogs"));
    auto* view = window->findChild<QTextEdit*>(QStringLiteral("Tab0TALogContents"));
    popup->setCurrentIndex(2);
    QCOMPARE(view->toPlainText(), LogLine(QStringLiteral("Info"), QStringLiteral("older")));

    QVERIFY(QFile::remove(MyLog::LogFilePath(2)));
    QVERIFY(!WSoftwareErrorMessage::IsShown());
    popup->setCurrentIndex(3);
    QVERIFY(view->toPlainText().isEmpty());
    QVERIFY(WSoftwareErrorMessage::IsShown());
    WSoftwareErrorMessage::Instance()->close();
    QVERIFY(LogLevelsAndMessages().last().startsWith(QStringLiteral("Error | App.UnhandledException: ")));
}

void tst_HealthReport::savesTheShownLinesOfTheChosenGeneration()
{
    const QString shown = LogLine(QStringLiteral("Warning"), QStringLiteral("older warning"));
    WriteLog(2, QStringLiteral("not an entry\n") + shown);
    WSoftwareHealthReport* window = WSoftwareHealthReport::Instance();
    window->ShowMe();
    window->findChild<QComboBox*>(QStringLiteral("Tab0PMAvailableLogs"))->setCurrentIndex(3);

    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("BWK.AppLog2.txt"));
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older, longer file that the save replaces\n");
    old.close();
    ModalSeam::QueueFileName(target);
    ChooseTask(window->findChild<QWidget*>(QStringLiteral("Tab0BBTasks")), "Tab0BBTasksMenu", 1);
    QTRY_COMPARE_WITH_TIMEOUT(ModalSeam::PendingCount(), 0, TestWaits::EventLoopMs);

    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), shown.toUtf8());
}

void tst_HealthReport::printsWithAHeaderThatLeavesTheViewAfterwards()
{
    QString log;
    for (int index = 0; index < 150; ++index) {
        log += LogLine(QStringLiteral("Info"), QStringLiteral("older entry %1").arg(index));
    }
    WriteLog(1, log);
    WSoftwareHealthReport* window = WSoftwareHealthReport::Instance();
    window->ShowMe();
    window->findChild<QComboBox*>(QStringLiteral("Tab0PMAvailableLogs"))->setCurrentIndex(2);
    auto* view = window->findChild<QTextEdit*>(QStringLiteral("Tab0TALogContents"));

    // The header is in the view while the print dialogue is up, and gone again afterwards.
    QString shownWhilePrinting;
    ModalSeam::QueueDialogHandler([&](QDialog&) {
        shownWhilePrinting = view->toPlainText();
        // Cancelled: nothing is printed, and the header still leaves the view.
        return int(QDialog::Rejected);
    });
    ChooseTask(window->findChild<QWidget*>(QStringLiteral("Tab0BBTasks")), "Tab0BBTasksMenu", 0);
    QTRY_COMPARE_WITH_TIMEOUT(ModalSeam::PendingCount(), 0, TestWaits::EventLoopMs);
    QVERIFY(shownWhilePrinting.startsWith(QStringLiteral("KEVO Burrowkeep | BWK1982\nLog - Backup 1...\n\n")));
    QCOMPARE(view->toPlainText(), log);

    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("log.pdf"));
    QueuePrintToPdf(pdf);
    ChooseTask(window->findChild<QWidget*>(QStringLiteral("Tab0BBTasks")), "Tab0BBTasksMenu", 0);
    QTRY_COMPARE_WITH_TIMEOUT(ModalSeam::PendingCount(), 0, TestWaits::EventLoopMs);
    // 153 lines of Courier 10 need three pages of 760 points, with no empty page after them.
    QCOMPARE(PdfPageCount(pdf), 3);
    QCOMPARE(view->toPlainText(), log);
}

void tst_HealthReport::systemDataCopiedAndSavedAsPlainText()
{
    WSoftwareHealthReport* window = WSoftwareHealthReport::Instance();
    window->ShowMe();
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("TabPanel1"));
    tabs->setCurrentIndex(1);
    auto* tasks = window->findChild<QWidget*>(QStringLiteral("Tab1BBTasks"));
    QVERIFY(tasks->isVisible());
    const QString report = window->findChild<QTextEdit*>(QStringLiteral("Tab1TASystemData"))->toPlainText();
    QVERIFY(report.startsWith(QStringLiteral("[0 - Report]\n\n")));

    QGuiApplication::clipboard()->clear();
    ChooseTask(tasks, "Tab1BBTasksMenu", 2);
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), report, TestWaits::EventLoopMs);

    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("BWK.SystemData.txt"));
    ModalSeam::QueueFileName(target);
    ChooseTask(tasks, "Tab1BBTasksMenu", 1);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target), TestWaits::EventLoopMs);
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(saved.readAll()), report);
}

void tst_HealthReport::sensitiveDataHintFollowsThePointer()
{
    WSoftwareHealthReport* window = WSoftwareHealthReport::Instance();
    window->ShowMe();
    window->findChild<QTabWidget*>(QStringLiteral("TabPanel1"))->setCurrentIndex(1);
    auto* tasks = window->findChild<QWidget*>(QStringLiteral("Tab1BBTasks"));
    auto* hint = window->findChild<QLabel*>(QStringLiteral("Tab1LInfoMessages"));
    QVERIFY(hint->text().isEmpty());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::mouseMove(tasks, tasks->rect().center());
    QTRY_COMPARE_WITH_TIMEOUT(
        hint->text(), QStringLiteral("System data may contain sensitive information; please share responsibly."),
        TestWaits::EventLoopMs);
    QWidget* close = window->findChild<QWidget*>(QStringLiteral("BBClose"));
    QTest::mouseMove(close, close->rect().center());
    QTRY_VERIFY_WITH_TIMEOUT(hint->text().isEmpty(), TestWaits::EventLoopMs);
}

BWK_TEST_MAIN(tst_HealthReport)

#include "tst_HealthReport.moc"
