/*
 * Checks helper functions whose results depend on more than their arguments: the clock, the ini
 * file in the program folder, the HOME variable and the LastNativePath entry of DataExchange.
 * initTestCase() therefore points HOME at a temporary folder, and init() removes the ini file and
 * puts the Desktop back as the remembered folder before each test and data row. Covered are the
 * unique stamps and the record keys cut from them, the arguments for ping and the connection check
 * built on them, and the folder in which the next dialogue starts.
 */
#include "TestMain.h"
#include "core/MyStaticBasisTools.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

class TestMyStaticBasisTools : public QObject
{
    Q_OBJECT

private:
    static QString IniPath()
    {
        return QDir(App::Instance()->ProgramFolder()).filePath(QStringLiteral("Burrowkeep.ini"));
    }

    // Asks for the location on each call, so the path follows a changed HOME. The path is returned
    // whether or not the folder exists.
    static QString DesktopPath()
    {
        return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    }

    // Reads the remembered path as it is stored, while LastFolderGet() replaces a folder that no
    // longer exists.
    static QString Remembered()
    {
        return App::Instance()->DataExchange.value(QStringLiteral("LastNativePath")).toString();
    }

    // The user's folders live in a home of the test's own, so that no machine's folders count.
    QTemporaryDir m_home;

    static void MakeFolder(const QString& path) { QVERIFY(QDir().mkpath(path)); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        // On Linux, Qt reads the names of the user's folders from a file in the configuration
        // folder. Without this line the machine's own settings could move the Desktop out of the
        // test's home.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
        // LastFolderGet() returns only folders that exist, so the usual fallback needs a real
        // Desktop.
        MakeFolder(m_home.filePath(QStringLiteral("Desktop")));
    }

    void init()
    {
        QFile::remove(IniPath());
        App::Instance()->DataExchange.insert(QStringLiteral("LastNativePath"), DesktopPath());
    }

    void cleanupTestCase() { QFile::remove(IniPath()); }

    void stampShapes_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("randomOnly");
        QTest::addColumn<bool>("microseconds");
        QTest::addColumn<QString>("pattern");
        // The first digit is never 0, so the random part always has eight digits, from 10000000 to
        // 99999999.
        const QString random = QStringLiteral("[1-9]\\d{7}");
        const QString sqlDateTime = QStringLiteral("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}");
        QTest::newRow("user guide: random only") << true << true << false << QStringLiteral("^%1$").arg(random);
        QTest::newRow("random only, not compact") << false << true << false << QStringLiteral("^%1$").arg(random);
        QTest::newRow("compact") << true << false << false << QStringLiteral("^\\d{14}%1$").arg(random);
        QTest::newRow("readable") << false << false << false
                                  << QStringLiteral("^%1 \\.\\.\\. %2$").arg(sqlDateTime, random);
        // The digits added by the third argument follow the random part directly. Their number is
        // left open, which is why record keys are brought to a fixed length.
        QTest::newRow("record key") << false << false << true
                                    << QStringLiteral("^%1 \\.\\.\\. %2\\d+$").arg(sqlDateTime, random);
        QTest::newRow("random with microseconds") << true << true << true << QStringLiteral("^%1\\d+$").arg(random);
    }

    void stampShapes()
    {
        QFETCH(bool, compact);
        QFETCH(bool, randomOnly);
        QFETCH(bool, microseconds);
        QFETCH(QString, pattern);
        // The second may change during the call, so the time is taken on both sides and the stamp
        // has to agree with one of the two.
        const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString stamp = MyStaticBasisTools::UniqueStamp(compact, randomOnly, microseconds);
        const QString after = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY2(QRegularExpression(pattern).match(stamp).hasMatch(), qPrintable(stamp));
        if (!randomOnly && !compact) {
            // A readable stamp has 19 characters of date and time, 5 for the separator with its
            // spaces and 8 random digits, 32 in all.
            QCOMPARE(stamp.left(32).size(), 32);
            QVERIFY(stamp.left(19) == before || stamp.left(19) == after);
        }
        if (!randomOnly && compact) {
            // Without hyphens, colons and space the 19 characters become the 14 digits that a
            // compact stamp starts with.
            const QString digits = QString(before).remove(QRegularExpression(QStringLiteral("[-: ]")));
            const QString digitsAfter = QString(after).remove(QRegularExpression(QStringLiteral("[-: ]")));
            QVERIFY(stamp.left(14) == digits || stamp.left(14) == digitsAfter);
        }
    }

    void recordKeysMadeInOneBurstNeverCollide()
    {
        // Record keys are the stamp filled up with "0" or cut to 49 characters.
        QSet<QString> keys;
        // Eight random digits may repeat by chance: 20000 draws from 90 million values give about
        // two pairs. So the parts need only more than 19800 different values, while the full keys
        // must all differ.
        QSet<QString> randomParts;
        constexpr int Count = 20000;
        for (int i = 0; i < Count; ++i) {
            const QString stamp = MyStaticBasisTools::UniqueStamp(false, false, true);
            // The last argument allows cutting, so each key has exactly 49 characters. A collision
            // caused by the cut would show up in the size of the set.
            keys.insert(stamp.leftJustified(49, u'0', true));
            // The random digits begin after 19 characters of date and time and 5 of separator, at
            // offset 24.
            randomParts.insert(stamp.mid(24, 8));
        }
        QCOMPARE(keys.size(), Count);
        // The random digits are drawn from one generator, not re-seeded from a coarse clock for every stamp.
        QVERIFY2(randomParts.size() > Count * 99 / 100, qPrintable(QString::number(randomParts.size())));
    }

    void pingArguments_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("target");
        QTest::newRow("IPv4") << QStringLiteral("9.9.9.9") << QStringLiteral("9.9.9.9");
        QTest::newRow("IPv6") << QStringLiteral("::1") << QStringLiteral("::1");
        QTest::newRow("host name") << QStringLiteral("dns.example.org") << QStringLiteral("dns.example.org");
        // A leading hyphen would make ping read the address as an option. An empty target in this
        // table means that the address must be refused.
        QTest::newRow("option") << QStringLiteral("-f") << QString();
        QTest::newRow("option disguised") << QStringLiteral("-c1000") << QString();
        QTest::newRow("shell list") << QStringLiteral("9.9.9.9; rm -rf ~") << QString();
        QTest::newRow("substitution") << QStringLiteral("$(reboot)") << QString();
        QTest::newRow("two words") << QStringLiteral("9.9.9.9 -f") << QString();
        QTest::newRow("empty label") << QStringLiteral("a..b") << QString();
        // In a regular expression the end anchor also matches before a final line break, so a
        // check built on it alone would accept this name.
        QTest::newRow("line break after a name") << QStringLiteral("dns.example.org\n") << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void pingArguments()
    {
        QFETCH(QString, address);
        QFETCH(QString, target);
        const QStringList arguments = MyStaticBasisTools::PingArguments(address);
        // A refused address gives no arguments at all, not a list without its target.
        if (target.isEmpty()) {
            QVERIFY(arguments.isEmpty());
            return;
        }
#if defined(Q_OS_LINUX)
        // On Linux this is one request with a wait of two seconds at most. Elsewhere the options
        // differ, so only the position of the target is checked.
        QCOMPARE(arguments, (QStringList{QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"),
                                         QStringLiteral("2"), target}));
#else
        QCOMPARE(arguments.last(), target);
#endif
    }

    void reachabilityAddressIsASetting()
    {
        QCOMPARE(MyStaticBasisTools::ReachabilityAddress(), QStringLiteral("9.9.9.9"));
        {
            // The block ends the life of the settings object, and with that the value is on disk
            // before it is read below.
            QSettings ini(IniPath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Network/ReachabilityAddress"), QStringLiteral("127.0.0.2"));
        }
        QCOMPARE(MyStaticBasisTools::ReachabilityAddress(), QStringLiteral("127.0.0.2"));
    }

    // Only the loopback address is pinged: tests send nothing beyond this machine.
    void theReliableCheckAnswersByThePing_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("reliableWhenConnected");
        QTest::newRow("answering loopback") << QStringLiteral("127.0.0.1") << 1;
        // The text contains a reachable address, but it starts with an option. It must be refused
        // as a whole, and the reliable check then answers 0.
        QTest::newRow("refused address") << QStringLiteral("-c 1 127.0.0.1") << 0;
    }

    void theReliableCheckAnswersByThePing()
    {
        QFETCH(QString, address);
        QFETCH(int, reliableWhenConnected);
        {
            QSettings ini(IniPath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Network/ReachabilityAddress"), address);
        }
        // The simple check depends on the machine running the test, so both of its answers, 1 and
        // -1, are accepted here.
        const int plain = MyStaticBasisTools::WANCheck(false);
        QVERIFY(plain == 1 || plain == -1);
        const int reliable = MyStaticBasisTools::WANCheck(true);
        // Without a connection both checks give -1, whatever the address. With one, the ping
        // decides: 1 for the loopback address and 0 for the refused one.
        QCOMPARE(reliable, plain == -1 ? -1 : reliableWhenConnected);
    }

    void lastFolderRemembersWhereADialogueEnded()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = QDir::toNativeSeparators(dir.path());
        const QString file = dir.filePath(QStringLiteral("note.txt"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }

        QVERIFY(MyStaticBasisTools::LastFolderSet(dir.path()));
        QCOMPARE(MyStaticBasisTools::LastFolderGet(), folder);

        // A cancelled dialogue or a vanished item changes nothing.
        QVERIFY(!MyStaticBasisTools::LastFolderSet(QString()));
        QVERIFY(!MyStaticBasisTools::LastFolderSet(dir.filePath(QStringLiteral("missing.txt"))));
        QCOMPARE(MyStaticBasisTools::LastFolderGet(), folder);

        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("inner")));
        // Moves the remembered folder away first. Otherwise the next call, which is given a file,
        // could do nothing and the comparison would still succeed.
        QVERIFY(MyStaticBasisTools::LastFolderSet(dir.filePath(QStringLiteral("inner"))));
        // For a file, the folder that contains it is remembered.
        QVERIFY(MyStaticBasisTools::LastFolderSet(file));
        QCOMPARE(MyStaticBasisTools::LastFolderGet(), folder);

        // A remembered folder that is gone sends the next dialogue to the Desktop.
        QVERIFY(MyStaticBasisTools::LastFolderSet(dir.filePath(QStringLiteral("inner"))));
        QVERIFY(QDir(dir.filePath(QStringLiteral("inner"))).removeRecursively());
        QCOMPARE(MyStaticBasisTools::LastFolderGet(), DesktopPath());
        // The fallback applies only to the answer. The stored path is not overwritten by the
        // Desktop.
        QCOMPARE(Remembered(), QDir::toNativeSeparators(dir.filePath(QStringLiteral("inner"))));
    }

    // A dialogue never starts in a folder that does not exist: one given a missing folder starts in the program's
    // working folder with the folder's name as the file name.
    void aMissingDesktopFallsBackToDocumentsThenHome_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("expected");
        // Both folders exist here, which shows that the Desktop comes before the documents folder.
        QTest::newRow("Desktop") << QStringList{QStringLiteral("Desktop"), QStringLiteral("Documents")}
                                 << QStringLiteral("Desktop");
        QTest::newRow("no Desktop") << QStringList{QStringLiteral("Documents")} << QStringLiteral("Documents");
        // An empty expectation stands for the home folder itself.
        QTest::newRow("neither") << QStringList{} << QString();
    }

    void aMissingDesktopFallsBackToDocumentsThenHome()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, expected);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // Restores HOME on each way out, including a failing check. The guard is declared after
        // the temporary folder and is therefore destroyed first, so HOME does not point at a
        // deleted folder.
        const auto restoreHome = qScopeGuard([testHome = qgetenv("HOME")] { qputenv("HOME", testHome); });
        qputenv("HOME", QFile::encodeName(home.path()));
        for (const QString& folder : std::as_const(folders)) {
            MakeFolder(home.filePath(folder));
        }
        const QString start = QDir::toNativeSeparators(expected.isEmpty() ? home.path() : home.filePath(expected));

        // At start the remembered folder is the Desktop, which may not exist.
        App::Instance()->DataExchange.insert(QStringLiteral("LastNativePath"), DesktopPath());
        QCOMPARE(MyStaticBasisTools::LastFolderGet(), start);

        // A remembered folder that is gone falls back the same way.
        const QString gone = home.filePath(QStringLiteral("gone"));
        // LastFolderSet() accepts only what exists, so the folder has to be made, remembered and
        // then removed to reach this state.
        MakeFolder(gone);
        QVERIFY(MyStaticBasisTools::LastFolderSet(gone));
        QCOMPARE(MyStaticBasisTools::LastFolderGet(), QDir::toNativeSeparators(gone));
        QVERIFY(QDir(gone).removeRecursively());
        QCOMPARE(MyStaticBasisTools::LastFolderGet(), start);
    }
};

BWK_TEST_MAIN(TestMyStaticBasisTools)
#include "tst_MyStaticBasisTools.moc"
