/*
 * Runs the program's update check against a loopback HTTPS server and compares what comes back
 * with the result map, the log and the stored date of the last search. A check finds its server
 * through the site settings file, so the tests steer it by rewriting that file, by setting the
 * server's answer, and by replacing the reachability check, the clock and the time limit. These
 * replacements are shared by the whole program, so init() sets the usual ones again before a test
 * or data row runs. The later tests leave the server aside and check when a search is due and
 * which package name is used.
 */
#include "LogReading.h"
#include "LoopbackHttpServer.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "assistance/MyIdentityUpdates.h"
#include "assistance/UpdatesTiming.h"
#include "core/MyIdentity.h"
#include "core/MyStaticBasisTools.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

App& TheApp()
{
    return *App::Instance();
}

// The frozen time of the checks. It has to agree with the texts compared further down: a finished
// search is stored as "2026-03-04 05:06:07", and the due test counts its thirty days back from
// here.
const QDateTime CheckTime(QDate(2026, 3, 4), QTime(5, 6, 7));

// Replaces the whole settings file, so a section missing from text is gone afterwards and nothing
// carries over from an earlier call. The reachability address stays on this machine in any case. A
// failing QVERIFY leaves just this helper: the calling test is marked as failed but runs on.
void WriteSiteSettings(const QByteArray& text)
{
    QFile ini(QDir(TheApp().ProgramFolder()).filePath(QStringLiteral("Burrowkeep.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Network]\nReachabilityAddress=127.0.0.1\n" + text);
}

void PointAt(quint16 port)
{
    WriteSiteSettings("[Assistance]\nWebHelpHost=127.0.0.1\nWebHelpPort=" + QByteArray::number(port) + "\n");
}

// Reads the date back through the settings loader rather than from the result map, so it shows
// what the check really saved.
QString StoredLastSearch()
{
    return MyIdentity::SettingsDatesLoad().value(QStringLiteral("LastUpdateSearchDate")).toString();
}

// Runs one check and waits for its result.
QVariantMap RunCheck()
{
    // The callback writes to local variables by reference, so this function must not return while
    // an answer is still expected, except when the wait has run out.
    QObject receiver;
    QVariantMap result;
    bool finished = false;
    MyIdentity::UpdatesCheck(&receiver, [&](const QVariantMap& answer) {
        result = answer;
        finished = true;
    });
    if (!QTest::qWaitFor([&] { return finished; }, TestWaits::EventLoopMs)) {
        // After a timeout the map stays empty. VerifyAlwaysPresentKeys() then fails on its first
        // comparison, so a check that hangs cannot pass for one with an empty answer.
        qWarning("the update check did not finish");
    }
    return result;
}

} // namespace

class tst_UpdatesCheck : public QObject
{
    Q_OBJECT

private:
    // One server serves the whole run and its list of requests keeps growing, so the tests compare
    // its size before and after a check instead of expecting a fixed number.
    LoopbackHttpServer m_server{LoopbackHttpServer::Transport::Https};

    // The keys a result must hold whether the check succeeded or failed. The running release is
    // fixed at 1982 here, and the release codes in the data rows are chosen around that number.
    void VerifyAlwaysPresentKeys(const QVariantMap& result)
    {
        QCOMPARE(result.value(QStringLiteral("SoftwarePackage")).toString(),
                 QStringLiteral("BWK_SoftwarePackage_AppIB"));
        QCOMPARE(result.value(QStringLiteral("CurrentSoftwareRelease")).toString(), QStringLiteral("BWK1982"));
        QCOMPARE(result.value(QStringLiteral("CurrentSoftwareTitleShort")).toString(), QStringLiteral("BWK"));
        QCOMPARE(result.value(QStringLiteral("CurrentSoftwareReleaseNumber")).toString(), QStringLiteral("1982"));
        // Just the presence is checked here, since the values differ from case to case and are
        // compared by the caller.
        QVERIFY(result.contains(QStringLiteral("UpdateAvailable")));
        QVERIFY(result.contains(QStringLiteral("Error")));
    }

private slots:
    // The server must be listening before the first init(), which writes its port into the
    // settings file.
    void initTestCase()
    {
        TheApp().Event_Open();
        LoopbackHttpServer::TrustTestAuthority();
        QVERIFY(m_server.Listen());
        UpdatesTiming::SetClock([] { return CheckTime; });
    }

    void init()
    {
        // The answer 1 lets a check go on to its request. The tests that answer -1 or 0 end in a
        // network error instead.
        MyStaticBasisTools::SetWANCheck([](bool) { return 1; });
        // Undoes the 300 milliseconds of the "silent" row, which would otherwise cut short the
        // checks after it.
        UpdatesTiming::SetCheckLimitMilliseconds(45000);
        PointAt(m_server.serverPort());
        QVariantMap dates;
        // An old date, so that finding the frozen time in the settings later proves that this very
        // check stored it.
        dates.insert(QStringLiteral("LastUpdateSearchDate"), QStringLiteral("2000-01-01 00:00:00"));
        QVERIFY(MyIdentity::SettingsDatesSave(dates));
    }

    void theFirstReleaseCodeOfAnOkayPageDecides_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("logLine");

        const QString installed =
            QStringLiteral("Info | MyIdentity.UpdatesCheck: The latest software release is already installed.");
        const QString noInformation =
            QStringLiteral("Warning | My server is currently not providing any update information.");
        QTest::newRow("running release alone")
            << 200 << QByteArray("<p>Release BWK1982</p>") << "Success" << false << "BWK1982" << installed;
        // The first code on the page counts, not the greatest: BWK1982 comes first, so the BWK2016
        // behind it is not offered.
        QTest::newRow("running release before a newer one")
            << 200 << QByteArray("BWK1982 ... BWK2016") << "Success" << false << "BWK1982" << installed;
        QTest::newRow("newer release first")
            << 200 << QByteArray("Now: BWK2016, before: BWK1982") << "Success" << true << "BWK2016" << QString();
        QTest::newRow("longer code with a greater prefix")
            << 200 << QByteArray("BWK19820") << "Success" << true << "BWK19820" << QString();
        // Release numbers compare as numbers, not as texts.
        QTest::newRow("longer number with a smaller first digit")
            << 200 << QByteArray("BWK10000") << "Success" << true << "BWK10000" << QString();
        // 0999 is read as 999, which is below 1982, so there is no update. The code is still
        // reported as the latest release, with its zero, just as the page wrote it.
        QTest::newRow("older number with a greater first digit")
            << 200 << QByteArray("BWK0999") << "Success" << false << "BWK0999" << installed;
        QTest::newRow("same number with a leading zero")
            << 200 << QByteArray("BWK01982") << "Success" << false << "BWK01982" << installed;
        // A code needs at least four digits. With 198 nothing matches, and the outcome is
        // "Contents" instead of "Success".
        QTest::newRow("three digits only")
            << 200 << QByteArray("BWK198") << "Contents" << false << QString() << noInformation;
        QTest::newRow("blank before the number")
            << 200 << QByteArray("BWK 2016") << "Contents" << false << QString() << noInformation;
        // The page names a newer release, yet a status other than 200 keeps its text from being
        // used.
        QTest::newRow("error page naming a release")
            << 404 << QByteArray("Not found; try BWK2016") << "Contents" << false << QString() << noInformation;
        // The code starts after 3 MiB (3145728 bytes) of filler, past the part of the page that is
        // searched, so the check ends as if the page held no code.
        QTest::newRow("code beyond the read limit") << 200 << (QByteArray(3 * 1024 * 1024, 'x') + "BWK2016")
                                                    << "Contents" << false << QString() << noInformation;
    }

    void theFirstReleaseCodeOfAnOkayPageDecides()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, page);
        LoopbackHttpServer::Answer answer;
        answer.Status = status;
        answer.Reason = status == 200 ? "OK" : "Not Found";
        answer.Body = page;
        m_server.SetAnswer(answer);
        const qsizetype requestsBefore = m_server.Requests().size();

        const QVariantMap result = RunCheck();

        QFETCH(QString, error);
        QFETCH(bool, available);
        QFETCH(QString, latest);
        QFETCH(QString, logLine);
        VerifyAlwaysPresentKeys(result);
        QCOMPARE(result.value(QStringLiteral("Error")).toString(), error);
        QCOMPARE(result.value(QStringLiteral("UpdateAvailable")).toBool(), available);
        QCOMPARE(result.value(QStringLiteral("LatestSoftwareRelease")).toString(), latest);
        // A missing key also reads as an empty text, so the comparison above cannot tell the two
        // apart. Without a release code the key itself must be absent.
        QCOMPARE(result.contains(QStringLiteral("LatestSoftwareRelease")), !latest.isEmpty());
        QCOMPARE(result.value(QStringLiteral("DownloadFile")).toString(),
                 available ? QStringLiteral("BWK_SoftwarePackage_AppIB.zip") : QString());
        QCOMPARE(result.contains(QStringLiteral("DownloadFile")), available);

        // Exactly one more request: a check neither repeats its request nor asks for a second
        // page.
        QCOMPARE(m_server.Requests().size(), requestsBefore + 1);
        const LoopbackHttpServer::Request request = m_server.Requests().constLast();
        QCOMPARE(request.Method, QByteArray("GET"));
        QCOMPARE(request.Target, QByteArray("/HomelineSoftware/KEVOBurrowkeep/"));

        const QStringList log = LogLevelsAndMessages();
        // The log also holds the lines of earlier rows, so the last start line marks where this
        // check begins. What follows must be the expected line alone, or nothing when an update
        // was found.
        const qsizetype start = log.lastIndexOf(QStringLiteral("Info | Searching for new software releases."));
        QVERIFY(start >= 0);
        QCOMPARE(log.mid(start + 1), logLine.isEmpty() ? QStringList() : QStringList{logLine});
        QCOMPARE(StoredLastSearch(), QStringLiteral("2026-03-04 05:06:07"));
    }

    // The last column tells whether the request reaches the shared server. It does so for the
    // silent and the redirecting server; in the other rows the check ends before that.
    void aFailedRequestIsANetworkErrorAndStillCountsAsASearch_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("logStart");
        QTest::addColumn<bool>("requestMade");
        QTest::newRow("no connection") << "offline"
                                       << "Warning | No network connection available." << false;
        QTest::newRow("no web server set") << "no host"
                                           << "Warning | No network source for update information" << false;
        QTest::newRow("connection refused") << "refused"
                                            << "Warning | Network socket error... 1" << false;
        QTest::newRow("untrusted certificate") << "untrusted"
                                               << "Warning | Network socket error... 6" << false;
        QTest::newRow("no answer in time") << "silent"
                                           << "Warning | Network socket error... 4" << true;
        QTest::newRow("redirection to plain HTTP") << "downgrade"
                                                   << "Warning | Network socket error... 5" << true;
    }

    void aFailedRequestIsANetworkErrorAndStillCountsAsASearch()
    {
        QFETCH(QString, situation);
        QFETCH(QString, logStart);
        QFETCH(bool, requestMade);

        LoopbackHttpServer untrusted(LoopbackHttpServer::Transport::Https);
        untrusted.SetCertificate(LoopbackHttpServer::UntrustedCertificate(), LoopbackHttpServer::UntrustedKey());
        LoopbackHttpServer::Answer answer;
        // A newer release than the running one, so if a failed check used this body after all,
        // UpdateAvailable would be true and the test would fail.
        answer.Body = "BWK2016";
        if (situation == QLatin1String("offline")) {
            // The settings still name the listening server, so the absence of a request shows that
            // the check stops at the reachability answer.
            MyStaticBasisTools::SetWANCheck([](bool) { return -1; });
        } else if (situation == QLatin1String("no host")) {
            // Writes the file without the Assistance section, which removes the host and port that
            // init() has just set.
            WriteSiteSettings(QByteArray());
        } else if (situation == QLatin1String("refused")) {
            PointAt(LoopbackHttpServer::RefusedPort());
        } else if (situation == QLatin1String("untrusted")) {
            QVERIFY(untrusted.Listen());
            untrusted.SetAnswer(answer);
            PointAt(untrusted.serverPort());
        } else if (situation == QLatin1String("silent")) {
            UpdatesTiming::SetCheckLimitMilliseconds(300);
            answer.NeverAnswer = true;
        } else if (situation == QLatin1String("downgrade")) {
            // The redirection leads from HTTPS to plain HTTP. The first request arrives and is
            // counted, but the check must end as a network error instead of following it.
            answer.Status = 301;
            answer.Reason = "Moved Permanently";
            answer.Headers = {{"Location", "http://127.0.0.1:" + QByteArray::number(m_server.serverPort()) + "/"}};
        }
        m_server.SetAnswer(answer);
        const qsizetype requestsBefore = m_server.Requests().size();

        const QVariantMap result = RunCheck();

        VerifyAlwaysPresentKeys(result);
        QCOMPARE(result.value(QStringLiteral("Error")).toString(), QStringLiteral("Network"));
        QCOMPARE(result.value(QStringLiteral("UpdateAvailable")).toBool(), false);
        QVERIFY(!result.contains(QStringLiteral("LatestSoftwareRelease")));
        QVERIFY(!result.contains(QStringLiteral("DownloadFile")));
        QCOMPARE(m_server.Requests().size() > requestsBefore, requestMade);
        // The server with the untrusted certificate must not even see a request: the connection
        // has to fail before one is sent. In the other rows it does not listen at all.
        QVERIFY(untrusted.Requests().isEmpty());
        const QStringList log = LogLevelsAndMessages();
        QVERIFY2(log.constLast().startsWith(logStart), qPrintable(log.constLast()));
        // The start line directly before the last one means that a failure writes exactly one line
        // of its own.
        QCOMPARE(log.at(log.size() - 2), QStringLiteral("Info | Searching for new software releases."));
        QCOMPARE(StoredLastSearch(), QStringLiteral("2026-03-04 05:06:07"));
    }

    void theReliableReachabilityCheckIsAsked()
    {
        TheApp().ConfigDetails.insert(QStringLiteral("ReliableWANCheck"), QStringLiteral("True"));
        bool askedReliably = false;
        MyStaticBasisTools::SetWANCheck([&askedReliably](bool reliable) {
            askedReliably = reliable;
            return 0;
        });
        const QVariantMap result = RunCheck();
        // Put back before the comparisons, because a failing one returns at once and would leave
        // the setting switched on for the tests that follow.
        TheApp().ConfigDetails.insert(QStringLiteral("ReliableWANCheck"), false);
        QVERIFY(askedReliably);
        QCOMPARE(result.value(QStringLiteral("Error")).toString(), QStringLiteral("Network"));
    }

    void theDueRuleAddsCalendarDays_data()
    {
        QTest::addColumn<bool>("autoSearch");
        QTest::addColumn<QString>("lastSearch");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("due");
        // Thirty days from 31 January 2027 pass over the 28 days of February and end on 2 March.
        // The two rows that use this date lie one second before that moment and exactly on it.
        const QString endOfJanuary = QStringLiteral("2027-01-31 10:00:00");
        QTest::newRow("switched off") << false << QStringLiteral("2000-01-01 00:00:00")
                                      << QDateTime(QDate(2027, 6, 1), QTime(0, 0)) << false;
        QTest::newRow("a second before the carried-over day")
            << true << endOfJanuary << QDateTime(QDate(2027, 3, 2), QTime(9, 59, 59)) << false;
        QTest::newRow("exactly thirty days later")
            << true << endOfJanuary << QDateTime(QDate(2027, 3, 2), QTime(10, 0, 0)) << true;
        QTest::newRow("twenty-nine days later")
            << true << QStringLiteral("2027-05-01 08:00:00") << QDateTime(QDate(2027, 5, 30), QTime(8, 0, 0)) << false;
        // Without a stored date there is nothing to count from, and the search is due at once.
        QTest::newRow("no stored date") << true << QString() << QDateTime(QDate(2027, 1, 1), QTime(0, 0)) << true;
    }

    void theDueRuleAddsCalendarDays()
    {
        QFETCH(bool, autoSearch);
        QFETCH(QString, lastSearch);
        QFETCH(QDateTime, now);
        QFETCH(bool, due);
        QCOMPARE(MyIdentity::UpdatesCheckDueAt(autoSearch, lastSearch, 30, now), due);
    }

    void theDueTestReadsTheStoredSettings()
    {
        QVariantMap dates;
        // Exactly thirty days before the frozen time, as February 2026 has 28 days. A span of 30
        // is therefore just reached, while 31 is one day short.
        dates.insert(QStringLiteral("LastUpdateSearchDate"), QStringLiteral("2026-02-02 05:06:07"));
        QVERIFY(MyIdentity::SettingsDatesSave(dates));
        TheApp().ConfigDetails.insert(QStringLiteral("UpdateAutoSearch"), QStringLiteral("True"));
        QVERIFY(MyIdentity::UpdatesCheckDue(30));
        QVERIFY(!MyIdentity::UpdatesCheckDue(31));
        TheApp().ConfigDetails.insert(QStringLiteral("UpdateAutoSearch"), false);
        QVERIFY(!MyIdentity::UpdatesCheckDue(30));
    }

    // The translated name becomes part of a file name, so one with folder parts or address
    // characters is dropped in favour of the built-in name.
    void aPackageNameFromTheTranslationsMustBeAPlainFileName_data()
    {
        QTest::addColumn<QString>("translated");
        QTest::addColumn<QString>("used");
        QTest::newRow("plain") << "BWK_Softwarepaket_AppIB"
                               << "BWK_Softwarepaket_AppIB";
        QTest::newRow("climbs out of the folder") << "../../.bashrc"
                                                  << "BWK_SoftwarePackage_AppIB";
        QTest::newRow("absolute path") << "/tmp/package"
                                       << "BWK_SoftwarePackage_AppIB";
        QTest::newRow("address part") << "p?x=1#frag"
                                      << "BWK_SoftwarePackage_AppIB";
    }

    void aPackageNameFromTheTranslationsMustBeAPlainFileName()
    {
        QFETCH(QString, translated);
        QFETCH(QString, used);
        QTemporaryDir translations;
        QVERIFY(QDir(translations.path()).mkpath(QStringLiteral("xx")));
        QFile table(translations.filePath(QStringLiteral("xx/SayMe.tsv")));
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write("SayMe.SoftwarePackage\t" + translated.toUtf8() + "\n");
        // Closing writes out the buffered line, so the table is complete on disk before the
        // translations are read from it.
        table.close();
        LocalizedText::SetTranslationFolder(translations.path());
        LocalizedText::SetUserLanguage(QStringLiteral("xx"));
        const QString name = MyIdentity::UpdatesPackageName();
        // Language and folder go back before the comparison, so that a failing row does not leave
        // the later ones with a translation folder that is deleted when this function returns.
        LocalizedText::SetUserLanguage(QStringLiteral("en"));
        LocalizedText::SetTranslationFolder(TheApp().ResourcesFolder() + QStringLiteral("/translations"));
        QCOMPARE(name, used);
    }
};

BWK_TEST_MAIN(tst_UpdatesCheck)
#include "tst_UpdatesCheck.moc"
