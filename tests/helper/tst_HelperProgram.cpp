/*
 * Tests the helper program in two ways: as a separate process started with switches, and as an App
 * object living in this test program. With a switch the process must end silently and leave its
 * folders empty; without one the App shows a message and quits once it is dismissed. The functions
 * that look for a switch and choose the message's language are also called directly with tables of
 * input. main creates the App before the tests run, because the message test runs that object's
 * event loop.
 */
#include "App.h"

#include <QDir>
#include <QDirIterator>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class tst_HelperProgram : public QObject
{
    Q_OBJECT

private slots:
    void switchesAnywhereOnTheCommandLine_data();
    void switchesAnywhereOnTheCommandLine();
    void endsAtOnceWithASwitchAndChangesNothing_data();
    void endsAtOnceWithASwitchAndChangesNothing();
    void withoutASwitchTellsTheUserAndEndsWhenDismissed();
    void commonErrorText_data();
    void commonErrorText();
};

// A switch is found anywhere in the text, even within a path or file name, and letter case
// matters. The hyphen belongs to the switch, so "SetAssociations" alone doesn't count.
void tst_HelperProgram::switchesAnywhereOnTheCommandLine_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<bool>("holdsSwitch");

    QTest::newRow("no arguments") << "/opt/bwk/bwkhelper1" << false;
    QTest::newRow("set") << "/opt/bwk/bwkhelper1 -SetAssociations" << true;
    QTest::newRow("delete") << "/opt/bwk/bwkhelper1 -DeleteAssociations" << true;
    QTest::newRow("both") << "/opt/bwk/bwkhelper1 -DeleteAssociations -SetAssociations" << true;
    QTest::newRow("inside a longer argument") << "/opt/bwk/bwkhelper1 /tmp/My-DeleteAssociations.txt" << true;
    QTest::newRow("inside the program path") << "/opt/x-SetAssociations/bwkhelper1" << true;
    QTest::newRow("other arguments") << "/opt/bwk/bwkhelper1 -Associations --help SetAssociations" << false;
    QTest::newRow("letter case counts") << "/opt/bwk/bwkhelper1 -setassociations -DELETEASSOCIATIONS" << false;
}

void tst_HelperProgram::switchesAnywhereOnTheCommandLine()
{
    QFETCH(QString, commandLine);
    QFETCH(bool, holdsSwitch);
    // Takes the whole command line as one string, which is why the program's own path can hold a
    // switch too.
    QCOMPARE(App::HoldsAssociationSwitch(commandLine), holdsSwitch);
}

void tst_HelperProgram::endsAtOnceWithASwitchAndChangesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("set") << QStringList{QStringLiteral("-SetAssociations")};
    QTest::newRow("delete") << QStringList{QStringLiteral("-DeleteAssociations")};
    QTest::newRow("both") << QStringList{QStringLiteral("-SetAssociations"), QStringLiteral("-DeleteAssociations")};
    QTest::newRow("inside a file name") << QStringList{QStringLiteral("notes-DeleteAssociations.burrow")};
}

// Starts the real program with its home and settings folders redirected, waits for it to end, then
// checks exit code, output and folders in turn.
void tst_HelperProgram::endsAtOnceWithASwitchAndChangesNothing()
{
    QFETCH(QStringList, arguments);

    // Home and the desktop's data, configuration and cache folders point at empty folders, which must stay empty:
    // the helper writes no desktop entry, MIME type or setting.
    QTemporaryDir home;
    // Without a valid temporary folder the paths below would point elsewhere, so the test stops
    // here.
    QVERIFY(home.isValid());
    // The same list is used to create the folders and to check them at the end. A folder added
    // here also needs its environment variable below, or the helper would never be led to it.
    const QStringList folders{QStringLiteral("home"), QStringLiteral("data"), QStringLiteral("config"),
                              QStringLiteral("cache"), QStringLiteral("runtime")};
    for (const QString& folder : folders) {
        QVERIFY(QDir(home.path()).mkdir(folder));
    }
    // The runtime folder has to belong to its owner alone. Qt warns on standard error about looser
    // permissions, and that would break the check for empty output.
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Starts from a copy of the real environment, so that settings such as library paths still
    // reach the helper. The changes don't affect this test program.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    // No window system at all: no platform chosen, no display to open.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The helper has to get through its switch handling in this state, so it can't depend on a
    // window system being there.
    environment.insert(QStringLiteral("DISPLAY"), QString());

    QProcess helper;
    helper.setProcessEnvironment(environment);
    // BWK_HELPER_PROGRAM must be defined as a string literal when this file is compiled, since
    // QStringLiteral accepts nothing else.
    helper.start(QStringLiteral(BWK_HELPER_PROGRAM), arguments);
    QVERIFY(helper.waitForStarted());
    // Without a switch the helper would wait for its message to be dismissed, and this wait would fail.
    QVERIFY2(helper.waitForFinished(30000), "the helper did not end by itself");
    // Checked before the exit code, which means something only if the process didn't crash.
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(helper.exitCode(), 0);
    // It says nothing, not even the window system's complaint.
    QCOMPARE(helper.readAllStandardError(), QByteArray());
    QCOMPARE(helper.readAllStandardOutput(), QByteArray());

    for (const QString& folder : folders) {
        // Hidden and system entries are included, so a dot file or a broken link counts as a
        // change. "." and ".." are left out because every folder has them.
        QDirIterator entries(home.filePath(folder),
                             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QVERIFY2(!entries.hasNext(), qPrintable(folder + QStringLiteral(" is no longer empty")));
    }
}

void tst_HelperProgram::withoutASwitchTellsTheUserAndEndsWhenDismissed()
{
    // This test program's own command line holds no switch, so the start shows the message.
    QString shownText;
    int boxesShown = 0;
    // The message blocks the code that opens it, but its own event loop still delivers timers.
    // This one looks for the box every 10 milliseconds and clicks it from there.
    QTimer dismisser;
    dismisser.setInterval(10);
    connect(&dismisser, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The box may not be up yet at this tick; the next one tries again.
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        // Counted for each box clicked, so a second message would make the count 2 and fail the
        // check after the loop.
        ++boxesShown;
        shownText = box->text();
        QAbstractButton* okay = box->button(QMessageBox::Ok);
        QTest::mouseClick(okay, Qt::LeftButton, Qt::NoModifier, okay->rect().center());
    });
    dismisser.start();

    // The cast holds because main creates the application object as an App.
    auto* app = static_cast<App*>(QCoreApplication::instance());
    // Delivered only once exec() runs. Called directly, the helper would quit before the loop had
    // started, and exec() would then wait for a quit that never comes.
    QTimer::singleShot(0, app, &App::Event_Open);
    // The event loop ends only through the helper's own quit after the message was dismissed.
    QCOMPARE(app->exec(), 0);
    dismisser.stop();

    QCOMPARE(boxesShown, 1);
    // Without an argument the function picks the language itself, so this comparison holds
    // whatever language the test runs in.
    QCOMPARE(shownText, App::SayCommonError());
}

// The text is matched in full. An unknown code such as "xx" gives the English text, not an empty
// one.
void tst_HelperProgram::commonErrorText_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");

    QTest::newRow("English") << "en"
                             << "I'm sorry, but only my parent application can execute me. No changes have been made "
                                "to your computer.";
    QTest::newRow("unknown language falls back to English")
        << "xx"
        << "I'm sorry, but only my parent application can execute me. No changes have been made to your computer.";
    QTest::newRow("German") << "de"
                            << "Es tut mir leid, aber nur meine übergeordnete Anwendung kann mich ausführen. An Ihrem "
                               "Computer wurden keine Änderungen vorgenommen.";
}

void tst_HelperProgram::commonErrorText()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    QCOMPARE(App::SayCommonError(language), text);
}

int main(int argc, char** argv)
{
    // Has to exist before qExec, because the tests use widgets and timers. It gets the test's own
    // command line, so running the test with one of the switches would change what the message
    // test sees.
    App app(argc, argv);
    tst_HelperProgram test;
    // qExec returns the number of failed tests, so the program exits with 0 only if all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_HelperProgram.moc"
