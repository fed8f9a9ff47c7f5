/*
 * Runs MyLog on a real folder and reads the results back from disk: creating and rotating the four
 * log files, the form of an entry, the hand-over of errors to the presenter and the opening of a
 * chosen generation. init() deletes the System folder before each test, so a test either calls
 * Rotate() to get folder and files, or makes the folder itself and fills the files with known
 * bytes. EntryPattern() then judges whole entries, and m_shown collects what the presenter was
 * given.
 */
#include "TestMain.h"
#include "TestWaits.h"
#include "core/MyLog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <sys/stat.h>
#include <thread>

class TestMyLog : public QObject
{
    Q_OBJECT

private:
    QStringList m_shown;

    static QString SystemFolder() { return App::Instance()->SystemFolder(); }
    static QString LogPath(const QString& name) { return QDir(SystemFolder()).filePath(name); }

    // Gives empty bytes for a missing file as well as for an empty one. A test that has to tell
    // them apart asks QFile::exists().
    static QByteArray ReadAll(const QString& name)
    {
        QFile file(LogPath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void WriteFile(const QString& name, const QByteArray& content)
    {
        QFile file(LogPath(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), content.size());
    }

    // One whole entry line as the writer forms it.
    static QRegularExpression EntryPattern(const QString& level, const QString& message)
    {
        // Level and message are escaped because texts such as "x | y" or "(and ./System folder)."
        // contain characters with a meaning in a pattern. The anchors make a file with a second
        // entry fail to match.
        return QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} \\| ") +
                                  QRegularExpression::escape(level) + QStringLiteral(" \\| ") +
                                  QRegularExpression::escape(message) + QStringLiteral("\n$"));
    }

    static int ModeOf(const QString& path)
    {
        // The word struct is required, because the function stat() has the same name as the type.
        struct stat status
        {
        };
        // The mask keeps the permission bits and drops the file type. A path that cannot be
        // examined gives -1, which no real mode can equal.
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
    }

    static QString Created(const QString& ending)
    {
        return QStringLiteral("MyLog.Rotate: Just created this log file") + ending;
    }

private Q_SLOTS:
    void init()
    {
        // Removes the folder itself and not only its files, since some tests depend on the folder
        // being absent. It may not exist yet, so the result is ignored.
        QDir(SystemFolder()).removeRecursively();
        m_shown.clear();
        // Set again for each test, because some tests install an empty presenter or one that
        // refers to their local variables.
        MyLog::SetErrorPresenter([this](const QString& message) { m_shown.append(message); });
    }

    void cleanupTestCase() { MyLog::SetErrorPresenter({}); }

    void firstRotationCreatesTheFolderAndEveryGeneration()
    {
        QVERIFY(!QDir(SystemFolder()).exists());
        QVERIFY(MyLog::Rotate());
        const QString current = QString::fromUtf8(ReadAll(QStringLiteral("AppLog.dat")));
        // Only the entry in the current file mentions the new folder. The older generations are
        // created in the same rotation, but with the short ending.
        QVERIFY2(EntryPattern(QStringLiteral("Info"), Created(QStringLiteral(" (and ./System folder).")))
                     .match(current)
                     .hasMatch(),
                 qPrintable(current));
        for (const char* name : {"AppLog1.dat", "AppLog2.dat", "AppLog3.dat"}) {
            const QString older = QString::fromUtf8(ReadAll(QLatin1String(name)));
            QVERIFY2(EntryPattern(QStringLiteral("Info"), Created(QStringLiteral("."))).match(older).hasMatch(),
                     qPrintable(older));
        }
    }

    // The log names the user's projects: the folder and every log file are the owner's only, whatever the umask,
    // also when an entry finds the current file gone.
    void theFolderAndTheFilesAreTheOwnersOnly()
    {
        // A mask of 0 lets through each permission bit a program asks for, so the strict modes
        // below can only come from the log code itself.
        const mode_t previousMask = ::umask(0);
        // The results are kept and checked later, because a failing QVERIFY leaves the function at
        // once and the mask would stay at 0 for the following tests.
        const bool rotated = MyLog::Rotate();
        // With the current file gone, WriteEntry() has to create it, which tests a second way for
        // a log file to come into being.
        QFile::remove(LogPath(QStringLiteral("AppLog.dat")));
        const bool written = MyLog::WriteEntry(QStringLiteral("Info"), QStringLiteral("a fresh file"), false);
        ::umask(previousMask);
        QVERIFY(rotated);
        QVERIFY(written);
        QCOMPARE(ModeOf(SystemFolder()), 0700);
        for (const char* name : {"AppLog.dat", "AppLog1.dat", "AppLog2.dat", "AppLog3.dat"}) {
            QCOMPARE(ModeOf(LogPath(QLatin1String(name))), 0600);
        }
    }

    // A folder that an earlier version left open to others is closed at the next rotation.
    void anOpenFolderIsClosed()
    {
        QVERIFY(MyLog::Rotate());
        QVERIFY(QFile::setPermissions(SystemFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                          QFileDevice::ExeOther));
        // Confirms the starting point: 0700 for the owner plus 4 and 1 for reading and entering by
        // others gives 0705.
        QCOMPARE(ModeOf(SystemFolder()), 0705);
        QVERIFY(MyLog::Rotate());
        QCOMPARE(ModeOf(SystemFolder()), 0700);
    }

    void onlyAMissingGenerationIsCreated()
    {
        QVERIFY(MyLog::Rotate());
        WriteFile(QStringLiteral("AppLog.dat"), "current\n");
        WriteFile(QStringLiteral("AppLog1.dat"), "one\n");
        // Leaves a gap in the middle of the generations. Rotate() must fill just this one and not
        // shift the others, as the current file is far below the size limit.
        QVERIFY(QFile::remove(LogPath(QStringLiteral("AppLog2.dat"))));
        WriteFile(QStringLiteral("AppLog3.dat"), "three\n");

        QVERIFY(MyLog::Rotate());
        QCOMPARE(ReadAll(QStringLiteral("AppLog.dat")), QByteArray("current\n"));
        QCOMPARE(ReadAll(QStringLiteral("AppLog1.dat")), QByteArray("one\n"));
        QCOMPARE(ReadAll(QStringLiteral("AppLog3.dat")), QByteArray("three\n"));
        QVERIFY(EntryPattern(QStringLiteral("Info"), Created(QStringLiteral(".")))
                    .match(QString::fromUtf8(ReadAll(QStringLiteral("AppLog2.dat"))))
                    .hasMatch());
    }

    void rotationThreshold_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("rotates");
        // The limit is 100 * 1024 = 102400 bytes and must be exceeded: a file of exactly that size
        // stays where it is.
        QTest::newRow("exactly the threshold") << 102400 << false;
        QTest::newRow("one byte more") << 102401 << true;
    }

    void rotationThreshold()
    {
        QFETCH(int, size);
        QFETCH(bool, rotates);
        QVERIFY(QDir().mkpath(SystemFolder()));
        const QByteArray big(size, 'x');
        // Each file gets a content of its own, so that after the rotation it can be seen where
        // each one went.
        WriteFile(QStringLiteral("AppLog.dat"), big);
        WriteFile(QStringLiteral("AppLog1.dat"), "generation 1\n");
        WriteFile(QStringLiteral("AppLog2.dat"), "generation 2\n");
        WriteFile(QStringLiteral("AppLog3.dat"), "generation 3\n");

        QVERIFY(MyLog::Rotate());
        if (!rotates) {
            QCOMPARE(ReadAll(QStringLiteral("AppLog.dat")), big);
            QCOMPARE(ReadAll(QStringLiteral("AppLog1.dat")), QByteArray("generation 1\n"));
            QCOMPARE(ReadAll(QStringLiteral("AppLog3.dat")), QByteArray("generation 3\n"));
            return;
        }
        // Each file moves up by one: the large one becomes AppLog1.dat, generation 1 becomes
        // AppLog2.dat and generation 2 becomes AppLog3.dat. The former generation 3 is lost, and
        // the count below stays at four files.
        QCOMPARE(ReadAll(QStringLiteral("AppLog1.dat")), big);
        QCOMPARE(ReadAll(QStringLiteral("AppLog2.dat")), QByteArray("generation 1\n"));
        QCOMPARE(ReadAll(QStringLiteral("AppLog3.dat")), QByteArray("generation 2\n"));
        const QString fresh = QString::fromUtf8(ReadAll(QStringLiteral("AppLog.dat")));
        QVERIFY2(EntryPattern(QStringLiteral("Info"), Created(QStringLiteral("."))).match(fresh).hasMatch(),
                 qPrintable(fresh));
        QCOMPARE(QDir(SystemFolder()).entryList(QDir::Files).size(), 4);
    }

    void entryLines_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain") << QStringLiteral("Warning") << QStringLiteral("Disk nearly full");
        QTest::newRow("empty message") << QStringLiteral("Info") << QString();
        // A line break is stored unchanged, so one entry can cover several lines of the file.
        QTest::newRow("line break kept") << QStringLiteral("Error") << QStringLiteral("first\nsecond");
        QTest::newRow("non-ASCII") << QStringLiteral("Info") << QStringLiteral("Datei Übersicht_äöß ✔.txt");
        // The level is free text and not limited to a fixed set, and a separator inside the
        // message is not altered.
        QTest::newRow("any level text") << QStringLiteral("Debug") << QStringLiteral("x | y");
    }

    void entryLines()
    {
        QFETCH(QString, level);
        QFETCH(QString, message);
        QVERIFY(MyLog::Rotate());
        // The rotation has already written its own entry, so the size in bytes marks where the new
        // one begins.
        const qint64 before = QFileInfo(LogPath(QStringLiteral("AppLog.dat"))).size();

        QVERIFY(MyLog::WriteEntry(level, message, false));
        const QByteArray written = ReadAll(QStringLiteral("AppLog.dat")).mid(before);
        QVERIFY2(EntryPattern(level, message).match(QString::fromUtf8(written)).hasMatch(), written.constData());
        // The time stamp has 10 characters for the date, 1 space and 8 for the time, so the first
        // separator starts at offset 19.
        QCOMPARE(written.mid(19, 3), QByteArray(" | "));
        QVERIFY(m_shown.isEmpty());
    }

    void showErrorHandsTheMessageToThePresenter()
    {
        QVERIFY(MyLog::Rotate());
        // The last argument alone decides whether a message is presented; the level has no say in
        // it.
        QVERIFY(MyLog::WriteEntry(QStringLiteral("Info"), QStringLiteral("shown although only Info"), true));
        QCOMPARE(m_shown, QStringList{QStringLiteral("shown although only Info")});

        // Without a presenter, a request to show the message is no failure, and the entry is still
        // written.
        MyLog::SetErrorPresenter({});
        QVERIFY(MyLog::WriteEntry(QStringLiteral("Error"), QStringLiteral("nobody to show it"), true));
        QVERIFY(ReadAll(QStringLiteral("AppLog.dat")).contains("Error | nobody to show it"));
    }

    void aWorkerThreadsErrorIsShownOnTheApplicationThread()
    {
        QVERIFY(MyLog::Rotate());
        QThread* presentedOn = nullptr;
        // This presenter refers to local variables, so it must not be called once the test has
        // returned. The next init() or cleanupTestCase() replaces it.
        MyLog::SetErrorPresenter([&](const QString& message) {
            presentedOn = QThread::currentThread();
            m_shown.append(message);
        });
        bool written = false;
        std::thread worker(
            [&] { written = MyLog::WriteEntry(QStringLiteral("Error"), QStringLiteral("from worker"), true); });
        // Joining makes the worker's result visible here. The application thread runs no events
        // meanwhile, so WriteEntry() must not wait for the presenter, or both threads would block
        // each other.
        worker.join();
        QVERIFY(written);
        // The message arrives through the event loop, which this macro keeps running until the
        // list matches or the time is up. The thread is recorded before the message is appended,
        // so it is known by then.
        QTRY_COMPARE_WITH_TIMEOUT(m_shown, QStringList{QStringLiteral("from worker")}, TestWaits::EventLoopMs);
        QCOMPARE(presentedOn, QThread::currentThread());
    }

    void aFailedWriteIsReportedAndTheErrorStillShown()
    {
        // No System folder: the log cannot be opened for appending.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^MyLog: cannot open .*AppLog\\.dat")));
        QVERIFY(!MyLog::WriteEntry(QStringLiteral("Error"), QStringLiteral("engine failed"), true));
        // The user must learn of the error even when the log could not take it.
        QCOMPARE(m_shown, QStringList{QStringLiteral("engine failed")});
        QVERIFY(!QFile::exists(LogPath(QStringLiteral("AppLog.dat"))));
    }

    void openLogFilePicksTheGeneration_data()
    {
        QTest::addColumn<int>("generation");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("0") << 0 << QByteArray("g0\n");
        QTest::newRow("1") << 1 << QByteArray("g1\n");
        QTest::newRow("2") << 2 << QByteArray("g2\n");
        QTest::newRow("3") << 3 << QByteArray("g3\n");
        // A number outside 0 to 3 is not refused but gives the current file, both above and below
        // the range.
        QTest::newRow("7 means current") << 7 << QByteArray("g0\n");
        QTest::newRow("-1 means current") << -1 << QByteArray("g0\n");
    }

    void openLogFilePicksTheGeneration()
    {
        QFETCH(int, generation);
        QFETCH(QByteArray, content);
        QVERIFY(QDir().mkpath(SystemFolder()));
        WriteFile(QStringLiteral("AppLog.dat"), "g0\n");
        WriteFile(QStringLiteral("AppLog1.dat"), "g1\n");
        WriteFile(QStringLiteral("AppLog2.dat"), "g2\n");
        WriteFile(QStringLiteral("AppLog3.dat"), "g3\n");
        // The caller owns the returned file, which is open and positioned at its start, so
        // readAll() gives the whole content.
        const std::unique_ptr<QFile> file = MyLog::OpenLogFile(generation);
        QVERIFY(file);
        QVERIFY(file->isOpen());
        QCOMPARE(file->readAll(), content);
    }

    void openLogFileOfAMissingGenerationGivesNothing()
    {
        QVERIFY(QDir().mkpath(SystemFolder()));
        // A valid generation whose file is missing gives a null pointer. It does not fall back to
        // the current file as a number out of range does.
        QVERIFY(!MyLog::OpenLogFile(2));
    }
};

BWK_TEST_MAIN(TestMyLog)
#include "tst_MyLog.moc"
