/*
 * Exercises GeneralTasks against the folders and settings of the App instance the test runs in.
 * Folder tests build small file trees with the helpers, call a deletion or clean-up, then look at
 * the disk to see what is gone and what survived. The text tests are table-driven: a slot ending
 * in _data fills rows, and the slot of the same name fetches one row per run. The workspace folder
 * on disk is shared by the tests and wiped before each run, while ConfigDetails and the settings
 * file are not reset between tests.
 */
#include "TestMain.h"
#include "core/MyIdentity.h"
#include "core/MyLog.h"
#include "core/ProgramWorkspace.h"
#include "platform/NamedMutex.h"
#include "store/GeneralTasks.h"
#include "store/ProjectFormat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Q_OBJECT and the private slots are what Qt Test needs: it finds the tests through the
// meta-object and runs them in the order of their declaration.
class TestGeneralTasks : public QObject
{
    Q_OBJECT

private:
    // Asked from App at each use, so the tests and the code under test work on the same folder.
    static QString Workspace() { return App::Instance()->WorkspaceFolder(); }
    // The record workspaces of one window of a program.
    static QString Window() { return QDir(Workspace()).filePath(QStringLiteral("Program-1-x/Window1")); }

    // A QVERIFY that fails here returns from this helper only. The test is marked as failed, but
    // its remaining lines still run.
    static void MakeFile(const QString& path, const QByteArray& content = QByteArrayLiteral("x"))
    {
        // QFile does not create missing folders, so the parent path has to exist before the file
        // is opened.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Builds files at three places: in the record's folder, in Attachments and one level deeper,
    // so that a removal has to be recursive to succeed. The tests look for Attachments/a.txt to
    // see whether a workspace kept its contents. Without a parent argument the workspace lies
    // directly in the workspace folder.
    static void MakeRecordWorkspace(const QString& folderName, const QString& parent = Workspace())
    {
        MakeFile(QDir(parent).filePath(folderName + QStringLiteral("/Attachments/a.txt")));
        MakeFile(QDir(parent).filePath(folderName + QStringLiteral("/Attachments/sub/b.txt")));
        MakeFile(QDir(parent).filePath(folderName + QStringLiteral("/stray.txt")));
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row. Files left by an earlier
    // test would otherwise upset the checks that compare whole folder listings.
    void init()
    {
        QDir(Workspace()).removeRecursively();
        QVERIFY(QDir().mkpath(App::Instance()->TemporaryFolder()));
    }

    void folderNames_data()
    {
        // QFETCH finds a column by this name and needs exactly this type. The values of a row
        // follow the order in which the columns are added.
        QTest::addColumn<QString>("idTag");
        QTest::addColumn<QString>("folderName");
        QTest::addColumn<bool>("valid");
        // The dash, the two colons and the dot drop out, which leaves 8 + 6 + 27 = 41 digits.
        QTest::newRow("program's form") << QStringLiteral("20261217-03:25:28.123456789012345678901234567")
                                        << QStringLiteral("20261217032528123456789012345678901234567") << true;
        QTest::newRow("blanks and dashes") << QStringLiteral("12 34-56") << QStringLiteral("123456") << true;
        QTest::newRow("already plain") << QStringLiteral("0123456789") << QStringLiteral("0123456789") << true;
        QTest::newRow("empty") << QString() << QString() << false;
        QTest::newRow("only removed characters") << QStringLiteral(" -.:") << QString() << false;
        QTest::newRow("dots only") << QStringLiteral("..") << QString() << false;
        // Only the dots go, the slash stays. The result "/12" is therefore refused by the validity
        // check rather than repaired by the conversion.
        QTest::newRow("parent path") << QStringLiteral("../12") << QStringLiteral("/12") << false;
        QTest::newRow("letters") << QStringLiteral("Temporary") << QStringLiteral("Temporary") << false;
        // Unicode counts these as digits, so a check built on QChar::isDigit would accept them.
        // Only 0 to 9 may pass.
        QTest::newRow("non-ASCII digits") << QString::fromUtf8("١٢٣") << QString::fromUtf8("١٢٣") << false;
    }

    void folderNames()
    {
        QFETCH(QString, idTag);
        QFETCH(QString, folderName);
        QFETCH(bool, valid);
        QCOMPARE(GeneralTasks::IDTagToFolderName(idTag), folderName);
        // Tested on the expected name from the table, so a wrong conversion cannot hide a wrong
        // validity check.
        QCOMPARE(GeneralTasks::IsValidWorkspaceFolderName(folderName), valid);
        const QString folder = GeneralTasks::RecordWorkspaceFolder(Window(), idTag);
        // A refused name yields an empty path, never a partly built one. Callers can rely on
        // emptiness as the sign that there is no folder.
        QCOMPARE(folder.isEmpty(), !valid);
        if (valid) {
            // The record's folder must be a direct child of the window's folder. For "12 34-56"
            // that is Window1/123456.
            QCOMPARE(QFileInfo(folder).dir().absolutePath(), QFileInfo(Window()).absoluteFilePath());
            QCOMPARE(GeneralTasks::RecordAttachmentsFolder(Window(), idTag), folder + QStringLiteral("/Attachments"));
        }
        // Without a window folder there is no record workspace at all.
        QCOMPARE(GeneralTasks::RecordWorkspaceFolder(QString(), idTag), QString());
    }

    void deleteRecordWorkspaceRemovesOnlyThatRecord()
    {
        // The same folder name, 111, exists both in the window's folder and directly in the
        // workspace, so a deletion that looks in the wrong parent is noticed.
        MakeRecordWorkspace(QStringLiteral("111"), Window());
        MakeRecordWorkspace(QStringLiteral("222"), Window());
        MakeRecordWorkspace(QStringLiteral("111"));
        // The IDTag is given in its punctuated form and becomes 111, which shows that the deletion
        // converts it first.
        GeneralTasks::DeleteRecordWorkspace(Window(), QStringLiteral("1-1.1"));
        QVERIFY(!QFileInfo::exists(QDir(Window()).filePath(QStringLiteral("111"))));
        QVERIFY(QFileInfo::exists(QDir(Window()).filePath(QStringLiteral("222/Attachments/a.txt"))));
        // The same record's workspace elsewhere belongs to someone else.
        QVERIFY(QFileInfo::exists(QDir(Workspace()).filePath(QStringLiteral("111/Attachments/a.txt"))));

        // No workspace, an empty IDTag, or one that would name the window's folder itself or a parent: nothing
        // changes; nor without a window folder.
        GeneralTasks::DeleteRecordWorkspace(Window(), QStringLiteral("333"));
        GeneralTasks::DeleteRecordWorkspace(Window(), QString());
        GeneralTasks::DeleteRecordWorkspace(Window(), QStringLiteral(".."));
        GeneralTasks::DeleteRecordWorkspace(Window(), QStringLiteral("Temporary"));
        GeneralTasks::DeleteRecordWorkspace(QString(), QStringLiteral("222"));
        QVERIFY(QFileInfo::exists(QDir(Window()).filePath(QStringLiteral("222/Attachments/a.txt"))));
        // The IDTag "Temporary" above contains letters and is refused, so a folder of that name is
        // not reached by way of a record deletion.
        QVERIFY(QFileInfo(App::Instance()->TemporaryFolder()).isDir());
    }

    void deleteRecordWorkspaceDoesNotFollowLinks()
    {
        // The link inside the record's workspace points to this separate folder. Deleting the
        // workspace must remove the link itself and not walk through it, or keep.txt would be
        // lost.
        QTemporaryDir outside;
        MakeFile(outside.filePath(QStringLiteral("keep.txt")));
        MakeRecordWorkspace(QStringLiteral("444"), Window());
        QVERIFY(QFile::link(outside.path(), QDir(Window()).filePath(QStringLiteral("444/Attachments/link"))));
        GeneralTasks::DeleteRecordWorkspace(Window(), QStringLiteral("444"));
        QVERIFY(!QFileInfo::exists(QDir(Window()).filePath(QStringLiteral("444"))));
        QVERIFY(QFileInfo::exists(outside.filePath(QStringLiteral("keep.txt"))));
    }

    void cleanupRemovesOnlyWhatNoRunningProgramOwns()
    {
        // Stands for the program that runs the clean-up. Its window folder has to survive both
        // clean-ups and goes only with Remove().
        ProgramWorkspace own(Workspace());
        QVERIFY(own.EnsureReady());
        const QString ownWindow = own.NewWindowFolder();
        MakeRecordWorkspace(QStringLiteral("555"), ownWindow);
        // Another running program: its lock is held (here by another lock object, which conflicts as another
        // process would).
        const QString running = QDir(Workspace()).filePath(QStringLiteral("Program-77-running"));
        MakeRecordWorkspace(QStringLiteral("666"), running + QStringLiteral("/Window1"));
        // The folder already exists at this point because the record workspace was made first. The
        // lock stays held until Release() further down.
        NamedMutex runningLock(QStringLiteral("Owner"), running);
        QVERIFY(runningLock.TryLock());
        // A program that ended without cleaning up: its lock file is there but nobody holds it.
        const QString ended = QDir(Workspace()).filePath(QStringLiteral("Program-78-ended"));
        MakeRecordWorkspace(QStringLiteral("777"), ended + QStringLiteral("/Window1"));
        MakeFile(ended + QStringLiteral("/Owner.lock"), QByteArray());

        // Must hold here because of the locked folder alone: the own folder is passed in to be
        // left out, and the ended program has no holder for its lock.
        QVERIFY(ProgramWorkspace::OtherProgramRunning(Workspace(), own.Folder()));
        QVERIFY(GeneralTasks::CleanupWorkspace());
        QVERIFY(QFileInfo::exists(QDir(ownWindow).filePath(QStringLiteral("555/Attachments/a.txt"))));
        QVERIFY(QFileInfo::exists(running + QStringLiteral("/Window1/666/Attachments/a.txt")));
        QVERIFY(!QFileInfo::exists(ended));

        // Once the other program has ended, its folder goes too; the own one stays while this program runs.
        runningLock.Release();
        // The folder of the other program is still on disk here, so the answer has to come from
        // the lock and not from the folder's existence.
        QVERIFY(!ProgramWorkspace::OtherProgramRunning(Workspace(), own.Folder()));
        QVERIFY(GeneralTasks::CleanupWorkspace());
        QVERIFY(!QFileInfo::exists(running));
        QVERIFY(QFileInfo::exists(QDir(ownWindow).filePath(QStringLiteral("555/Attachments/a.txt"))));
        own.Remove();
        QVERIFY(!QFileInfo::exists(ownWindow));
    }

    // Record workspaces of the older layout lay directly in "Workspace"; no running program owns them.
    void cleanupRemovesEveryOlderRecordWorkspace()
    {
        // 22 digits in a row is the shortest run that marks an older record workspace here; the 21
        // digits below must stay.
        const QString digits22 = QStringLiteral("1234567890123456789012");
        const QString digits39 = QStringLiteral("202612170325281234567890123456789012345");
        MakeRecordWorkspace(digits39);
        MakeRecordWorkspace(digits22);
        // Letters around the run do not protect a folder: 22 digits anywhere in the name are
        // enough, although such a name would not pass as a record's folder name.
        MakeRecordWorkspace(QStringLiteral("x") + digits22 + QStringLiteral("y"));
        // Also removed, as its 23 digits qualify and the clean-up does not spare plain files. It
        // is missing from the expected list below.
        MakeFile(QDir(Workspace()).filePath(digits22 + QStringLiteral("0")));          // a plain file
        MakeFile(QDir(Workspace()).filePath(QStringLiteral("Temporary/") + digits22)); // not directly inside
        MakeRecordWorkspace(QStringLiteral("123456789012345678901"));                  // 21 digits
        // Holds 22 digits in total, but the dash splits them into 11 and 11, so neither run is
        // long enough.
        MakeRecordWorkspace(QStringLiteral("12345678901-23456789012"));                // broken run
        MakeRecordWorkspace(digits22 + QStringLiteral(".bak"));                        // a removed character
        MakeRecordWorkspace(QStringLiteral("12345678901 2345678901234"));              // a blank

        QVERIFY(GeneralTasks::CleanupWorkspace());

        QStringList left = QDir(Workspace()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // Both lists are sorted by the same rule, so the comparison depends on their contents and
        // not on the order entryList returns.
        left.sort();
        QStringList expected{QStringLiteral("123456789012345678901"), QStringLiteral("12345678901 2345678901234"),
                             QStringLiteral("12345678901-23456789012"), digits22 + QStringLiteral(".bak"),
                             QStringLiteral("Temporary")};
        expected.sort();
        QCOMPARE(left, expected);
        QVERIFY(QFileInfo::exists(QDir(Workspace()).filePath(QStringLiteral("Temporary/") + digits22)));
        // The item with a "." keeps its contents: the clean-up must not remove the stripped name's folder instead.
        QVERIFY(QFileInfo::exists(QDir(Workspace()).filePath(digits22 + QStringLiteral(".bak/Attachments/a.txt"))));
    }

    void stringToColor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("menu colour") << QStringLiteral("0|194|144") << QColor(0, 194, 144);
        QTest::newRow("black") << QStringLiteral("0|0|0") << QColor(0, 0, 0);
        QTest::newRow("red") << QStringLiteral("255|0|0") << QColor(255, 0, 0);
        // Blanks around a number are ignored and a fraction is cut off, not rounded: 62.7 becomes
        // 62.
        QTest::newRow("blanks and fractions") << QStringLiteral(" 22| 62.7|255 ") << QColor(22, 62, 255);
        // Each part is limited to 0 to 255 on its own. The last number does not fit in 32 bits and
        // must still end up as 255, so it may not wrap round before it is limited.
        QTest::newRow("out of range kept in range") << QStringLiteral("300|-5|99999999999") << QColor(255, 0, 255);
        // The greedy first part takes "1|2", which reads as 1.
        QTest::newRow("four parts") << QStringLiteral("1|2|3|4") << QColor(1, 3, 4);
        // Text without three usable parts gives black. A default QColor would not do, since it is
        // invalid and does not compare equal to QColor(0, 0, 0).
        QTest::newRow("empty") << QString() << QColor(0, 0, 0);
        QTest::newRow("two parts") << QStringLiteral("255|255") << QColor(0, 0, 0);
        QTest::newRow("empty parts") << QStringLiteral("||") << QColor(0, 0, 0);
        QTest::newRow("words") << QStringLiteral("red|green|blue") << QColor(0, 0, 0);
    }

    void stringToColor()
    {
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        const QColor result = GeneralTasks::StringToColor(text);
        QCOMPARE(result, colour);
        QCOMPARE(result.alpha(), 255);
    }

    // Each preset colour must come back character for character after being read and written
    // again, so ColourText may not pad or reorder the parts.
    void colourTextRoundTrip()
    {
        for (const QString& text : ProjectFormat::RecordColours()) {
            QCOMPARE(ProjectFormat::ColourText(GeneralTasks::StringToColor(text)), text);
        }
        QCOMPARE(ProjectFormat::RecordColours().size(), 7);
        QCOMPARE(ProjectFormat::RecordColours().first(), QStringLiteral("0|0|0"));
        QCOMPARE(ProjectFormat::ColourText(QColor(7, 0, 200)), QStringLiteral("7|0|200"));
    }

    // An empty "after" means that no new list is returned, because the path is already listed.
    void recentProjectFiles_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("after");
        QTest::newRow("first path") << QString() << QStringLiteral("/p/P.burrow")
                                    << QStringLiteral("/p/P.burrow\t\t\t\t");
        // The new path goes to the front, the others move down by one and E falls off the end.
        QTest::newRow("full list") << QStringLiteral("A\tB\tC\tD\tE") << QStringLiteral("F")
                                   << QStringLiteral("F\tA\tB\tC\tD");
        // A path that is already listed is not moved to the front; the list stays as it is.
        QTest::newRow("listed in slot 4") << QStringLiteral("A\tB\tC\tD\tE") << QStringLiteral("D") << QString();
        QTest::newRow("listed in another letter case")
            << QStringLiteral("/p/a.burrow\t\t\t\t") << QStringLiteral("/P/A.BURROW") << QString();
        // Only the first five slots count. F in the sixth is not seen as listed, so it is put in
        // front, and E, F and G are dropped.
        QTest::newRow("only in slot 6 counts as new")
            << QStringLiteral("A\tB\tC\tD\tE\tF\tG") << QStringLiteral("F") << QStringLiteral("F\tA\tB\tC\tD");
        QTest::newRow("short list") << QStringLiteral("A\tB") << QStringLiteral("C") << QStringLiteral("C\tA\tB\t\t");
    }

    void recentProjectFiles()
    {
        QFETCH(QString, before);
        QFETCH(QString, path);
        QFETCH(QString, after);
        const std::optional<QString> result = GeneralTasks::RecentProjectFilesWith(before, path);
        QCOMPARE(result.has_value(), !after.isEmpty());
        if (result) {
            QCOMPARE(*result, after);
            // Four tabs make five slots, whatever the length of the list before.
            QCOMPARE(result->count(QLatin1Char('\t')), 4);
        }
    }

    // Compares the configuration in memory with what ConfigRead() gives back, to tell a change
    // that was saved from one that was not. The first expected text has four empty slots, so the
    // list has to be empty when this test starts.
    void addRecentProjectFileSavesOnlyChanges()
    {
        QVERIFY(MyLog::Rotate());
        App* app = App::Instance();
        app->ConfigDetails = app->BuildConfiguration();
        // A false result is accepted as long as the settings file is there, for instance from an
        // earlier run.
        QVERIFY(MyIdentity::DatabaseCreate() || QFileInfo::exists(MyIdentity::SettingsFilePath()));
        const QString key = QStringLiteral("RecentProjectFiles");

        QVERIFY(GeneralTasks::AddRecentProjectFile(QStringLiteral("/p/A.burrow")));
        QCOMPARE(app->ConfigDetails.value(key).toString(), QStringLiteral("/p/A.burrow\t\t\t\t"));
        QCOMPARE(MyIdentity::ConfigRead().value(key).toString(), QStringLiteral("/p/A.burrow\t\t\t\t"));

        // A listed path changes nothing and saves nothing: another unsaved change stays unsaved.
        const QString font = MyIdentity::ConfigRead().value(QStringLiteral("DefaultFont")).toString();
        app->ConfigDetails.insert(QStringLiteral("DefaultFont"), QStringLiteral("Unsaved Font"));
        QVERIFY(GeneralTasks::AddRecentProjectFile(QStringLiteral("/P/a.BURROW")));
        QCOMPARE(app->ConfigDetails.value(key).toString(), QStringLiteral("/p/A.burrow\t\t\t\t"));
        // Had the second call saved the configuration, "Unsaved Font" would be read back here.
        QCOMPARE(MyIdentity::ConfigRead().value(QStringLiteral("DefaultFont")).toString(), font);
    }

    // A missing workspace folder counts as nothing to clean and is reported as success.
    void cleanupWithoutWorkspaceFolder()
    {
        QVERIFY(QDir(Workspace()).removeRecursively());
        QVERIFY(GeneralTasks::CleanupWorkspace());
    }
};

// Q_OBJECT is used in a .cpp file, so the moc output has to be included at the end, after the
// complete class.
BWK_TEST_MAIN(TestGeneralTasks)
#include "tst_GeneralTasks.moc"
