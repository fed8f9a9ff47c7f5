/*
 * Runs the HTTP and HTTPS link checks directly, without a sheet, against scripted loopback
 * servers. A check starts when it is constructed; the test then waits for its end and reads
 * verdict, status code and duration from the check's ObjectCommunication map. The verdict is
 * "TRUE" or "FALSE" when a status arrived in time and "TIMEOUT" otherwise, whatever the cause.
 * What the server counted shows how far a check got: no connection, a handshake only, or a full
 * request.
 */
#include "LoopbackHttpServer.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "hyperlinks/CVerifyLinkHTTP.h"
#include "hyperlinks/CVerifyLinkHTTPS.h"

#include <QSignalSpy>
#include <memory>

// The link checkers against servers of this test on loopback addresses; nothing else is ever contacted.
class TestLinkCheckers : public QObject
{
    Q_OBJECT

private:
    // A short limit for the checks that are meant to run out, so that none waits ten seconds.
    static LinkCheckTiming Short(int timeout = 300, int period = 20)
    {
        // The limit is the time a check may take, and the period is how often the watchdog
        // compares the elapsed time with it. A long period keeps the watchdog out of a test.
        LinkCheckTiming timing;
        timing.TimeoutMilliseconds = timeout;
        timing.WatchdogPeriodMilliseconds = period;
        return timing;
    }

    static QString Result(const CVerifyLink& check)
    {
        // A missing entry gives an empty string, which matches none of the verdicts.
        return check.ObjectCommunication.value(QStringLiteral("TestResult")).toString();
    }

    static QVariant Code(const CVerifyLink& check)
    {
        // Returned as a QVariant, so that a missing status code can be told from an empty one by
        // isValid.
        return check.ObjectCommunication.value(QStringLiteral("HTTPStatusCode"));
    }

    static bool Ends(CVerifyLink& check)
    {
        // The check may have ended before the spy exists, so HasEnded is asked first; the count is
        // then 0, otherwise 1. More than one signal fails the test. The wait of 15 seconds is
        // longer than the default limit of ten, so a check with default timing can still run out
        // by itself.
        QSignalSpy ended(&check, &CVerifyLink::Ended);
        if (!check.HasEnded() && !ended.wait(15000)) {
            return false;
        }
        return check.HasEnded() && ended.count() <= 1;
    }

private Q_SLOTS:
    void initTestCase() { LoopbackHttpServer::TrustTestAuthority(); }

    void statusCodesGiveTheVerdict_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("verdict");
        // Only 200, 301 and 302 count as good here. A 204 is a success in HTTP but brings no page,
        // so it gives "FALSE".
        QTest::newRow("200") << 200 << QStringLiteral("TRUE");
        QTest::newRow("301") << 301 << QStringLiteral("TRUE");
        QTest::newRow("302") << 302 << QStringLiteral("TRUE");
        QTest::newRow("204 is no page") << 204 << QStringLiteral("FALSE");
        QTest::newRow("404") << 404 << QStringLiteral("FALSE");
        QTest::newRow("500") << 500 << QStringLiteral("FALSE");
    }

    void statusCodesGiveTheVerdict()
    {
        QFETCH(int, status);
        QFETCH(QString, verdict);
        // A redirection points at a second server, which must never be asked.
        LoopbackHttpServer target;
        // It really listens, so a check that followed the redirection would be counted as a
        // connection.
        QVERIFY(target.Listen());
        LoopbackHttpServer server;
        QVERIFY(server.Listen());
        LoopbackHttpServer::Answer answer;
        answer.Status = status;
        answer.Reason = "Scripted";
        // Sent with each status, so a Location header must not be followed in any row.
        answer.Headers = {{"Location", target.Url(QStringLiteral("/moved")).toLatin1()}};
        answer.Body = "a body that a HEAD answer never carries";
        server.SetAnswer(answer);

        // The address already names this port, so passing it again must not add it twice.
        CVerifyLinkHTTP check(server.Url(QStringLiteral("/page?q=1")), server.serverPort());
        QVERIFY(Ends(check));
        QCOMPARE(Result(check), verdict);
        QCOMPARE(Code(check).toString(), QString::number(status));
        QCOMPARE(server.Requests().size(), 1);
        QCOMPARE(server.Requests().first().Method, QByteArray("HEAD"));
        // The query belongs to the target and has to reach the server along with the path.
        QCOMPARE(server.Requests().first().Target, QByteArray("/page?q=1"));
        QCOMPARE(target.ConnectionCount(), 0);
    }

    void noAnswerInTimeIsATimeout_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("server never answers") << QStringLiteral("silent");
        QTest::newRow("connection refused") << QStringLiteral("refused");
        QTest::newRow("answer after the limit") << QStringLiteral("late");
        QTest::newRow("a file address is never read") << QStringLiteral("file");
        QTest::newRow("mail address") << QStringLiteral("mailto");
    }

    void noAnswerInTimeIsATimeout()
    {
        QFETCH(QString, kind);
        LoopbackHttpServer server;
        QVERIFY(server.Listen());
        LoopbackHttpServer::Answer answer;
        // The default for the rows; only the late answer needs a different period.
        LinkCheckTiming timing = Short();
        QString url = server.Url();
        if (kind == QLatin1String("silent")) {
            answer.NeverAnswer = true;
        } else if (kind == QLatin1String("refused")) {
            // Nothing listens on this port, so the connection is refused at once, yet the verdict
            // is the same as for silence.
            url = QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackHttpServer::RefusedPort());
        } else if (kind == QLatin1String("late")) {
            // The watchdog does not tick before the answer, so the answer itself is found too late.
            answer.DelayMilliseconds = 600;
            timing = Short(300, 60000);
        } else if (kind == QLatin1String("file")) {
            // The address names a file of the test data, so the time-out comes from the refused
            // scheme and not from a missing file.
            url = QStringLiteral("file://") + QStringLiteral(BWK_TEST_DATA_DIR "/tls/TestCA.crt");
        } else {
            url = QStringLiteral("mailto:ann@127.0.0.1");
        }
        server.SetAnswer(answer);

        CVerifyLinkHTTP check(url, CVerifyLinkHTTP::DefaultPort, nullptr, timing);
        QVERIFY(Ends(check));
        QCOMPARE(Result(check), QStringLiteral("TIMEOUT"));
        // No status is recorded, not even in the late row, where the server did send one after the
        // limit.
        QVERIFY(!Code(check).isValid());
        if (kind == QLatin1String("late")) {
            // Proves that the request went out and the answer came: with a delay of 600 ms against
            // a limit of 300, the duration is what rejects it.
            QTRY_COMPARE_WITH_TIMEOUT(server.Requests().size(), 1, TestWaits::EventLoopMs);
            QVERIFY(check.ObjectCommunication.value(QStringLiteral("Duration")).toDouble() > 300);
        }
    }

    // The limit itself still counts as in time; only a duration beyond it ends the check.
    void theLimitIsExclusive()
    {
        LoopbackHttpServer server;
        QVERIFY(server.Listen());
        LoopbackHttpServer::Answer silent;
        silent.NeverAnswer = true;
        server.SetAnswer(silent);
        // The clock's time, in microseconds. It is shared, so copies of the timing inside the
        // check see each step that the test makes.
        auto now = std::make_shared<qint64>(5000000);
        // The limit of 10000 ms passes only on the test's clock, while the watchdog ticks every 10
        // real milliseconds, so the test is quick.
        LinkCheckTiming timing = Short(10000, 10);
        timing.MicrosecondClock = [now] {
            return *now;
        };

        CVerifyLinkHTTP check(server.Url(), CVerifyLinkHTTP::DefaultPort, nullptr, timing);
        QCOMPARE(check.ObjectCommunication.value(QStringLiteral("Timeout")).toString(), QStringLiteral("10000"));
        *now += 10000 * 1000 + 999;
        // Waiting for the new duration makes sure that a tick has seen it before HasEnded is
        // asked. At 10000.999 ms the check still runs, so a part of a millisecond does not count;
        // the next microsecond makes 10001 and ends it.
        QTRY_COMPARE_WITH_TIMEOUT(check.ObjectCommunication.value(QStringLiteral("Duration")).toDouble(), 10000.999,
                                  TestWaits::EventLoopMs);
        QVERIFY(!check.HasEnded());
        *now += 1;
        QTRY_VERIFY_WITH_TIMEOUT(check.HasEnded(), TestWaits::EventLoopMs);
        QCOMPARE(Result(check), QStringLiteral("TIMEOUT"));
    }

    // Another port goes onto the host; an address that names its own port keeps it.
    void portsGoOnTheHost_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("givePort");
        QTest::addColumn<QString>("target");
        // The dot in the directory name catches a port placed by looking for dots: it must follow
        // the host and leave the path untouched.
        QTest::newRow("dot in the path") << QStringLiteral("http://127.0.0.1/dir.d/page.html") << true
                                         << QStringLiteral("/dir.d/page.html");
        QTest::newRow("no path") << QStringLiteral("http://127.0.0.1") << true << QStringLiteral("/");
        // The server's port is known only at run time, so the test puts it in place of the mark.
        QTest::newRow("own port kept") << QStringLiteral("http://127.0.0.1:<port>/a.b") << false
                                       << QStringLiteral("/a.b");
    }

    void portsGoOnTheHost()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, givePort);
        QFETCH(QString, target);
        LoopbackHttpServer server;
        QVERIFY(server.Listen());
        QString url = pattern;
        url.replace(QStringLiteral("<port>"), QString::number(server.serverPort()));
        // Without its own port the address is reached only through the port given to the check.
        CVerifyLinkHTTP check(url, givePort ? server.serverPort() : 8080);
        QVERIFY(Ends(check));
        QCOMPARE(Result(check), QStringLiteral("TRUE"));
        QCOMPARE(server.Requests().size(), 1);
        QCOMPARE(server.Requests().first().Target, target.toLatin1());
        if (givePort) {
            QCOMPARE(check.ObjectCommunication.value(QStringLiteral("URL")).toString(),
                     url.replace(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1:%1").arg(server.serverPort())));
        }
    }

    void theDefaultPortLeavesTheAddressAlone()
    {
        const QString url = QStringLiteral("https://127.0.0.1:%1/x.y").arg(LoopbackHttpServer::RefusedPort());
        // The default port, 443, must not be written into the address, which names another one.
        // Nothing listens there, so the check ends without a server.
        CVerifyLinkHTTPS check(url, CVerifyLinkHTTPS::DefaultPort, CVerifyLinkHTTPS::ConnectionTypeTLSv12, nullptr,
                               Short());
        QCOMPARE(check.ObjectCommunication.value(QStringLiteral("URL")).toString(), url);
        QCOMPARE(check.ObjectCommunication.value(QStringLiteral("Port")).toInt(), 443);
        QVERIFY(Ends(check));
        QCOMPARE(Result(check), QStringLiteral("TIMEOUT"));
    }

    void tlsIsVerified_data()
    {
        QTest::addColumn<QString>("serverKind");
        // Going by the row names, 5 allows TLS 1.2 only and 1 lets both sides negotiate. Only the
        // second can reach the server that insists on TLS 1.3.
        QTest::addColumn<int>("connectionType");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("trusted, TLS 1.2") << QStringLiteral("trusted") << 5 << QStringLiteral("TRUE");
        QTest::newRow("trusted, negotiated") << QStringLiteral("trusted") << 1 << QStringLiteral("TRUE");
        QTest::newRow("untrusted certificate") << QStringLiteral("untrusted") << 1 << QStringLiteral("TIMEOUT");
        QTest::newRow("certificate for another host") << QStringLiteral("other host") << 1 << QStringLiteral("TIMEOUT");
        QTest::newRow("TLS 1.3 server, TLS 1.2 check") << QStringLiteral("tls13") << 5 << QStringLiteral("TIMEOUT");
        QTest::newRow("TLS 1.3 server, negotiated") << QStringLiteral("tls13") << 1 << QStringLiteral("TRUE");
    }

    void tlsIsVerified()
    {
        QFETCH(QString, serverKind);
        QFETCH(int, connectionType);
        QFETCH(QString, verdict);
        LoopbackHttpServer server(LoopbackHttpServer::Transport::Https);
        QHostAddress address(QHostAddress::LocalHost);
        if (serverKind == QLatin1String("untrusted")) {
            server.SetCertificate(LoopbackHttpServer::UntrustedCertificate(), LoopbackHttpServer::UntrustedKey());
        } else if (serverKind == QLatin1String("other host")) {
            // Still the loopback interface, but not a name that the certificate holds.
            address = QHostAddress(QStringLiteral("127.0.0.2"));
        } else if (serverKind == QLatin1String("tls13")) {
            server.SetProtocol(QSsl::TlsV1_3OrLater);
        }
        // Certificate and protocol are set before listening, so the first connection already meets
        // them.
        QVERIFY(server.Listen(address));

        const bool succeeds = verdict == QLatin1String("TRUE");
        // A check that should succeed gets the full default time, so a slow handshake cannot fail
        // it; one that should fail has 1500 ms.
        CVerifyLinkHTTPS check(server.Url(QStringLiteral("/secure")), CVerifyLinkHTTPS::DefaultPort, connectionType,
                               nullptr, succeeds ? LinkCheckTiming() : Short(1500));
        QVERIFY(Ends(check));
        QCOMPARE(Result(check), verdict);
        // A failed handshake leaves no request behind, so nothing was sent over a connection that
        // was not verified.
        QCOMPARE(server.Requests().size(), succeeds ? 1 : 0);
        if (succeeds) {
            QCOMPARE(Code(check).toString(), QStringLiteral("200"));
            QCOMPARE(server.Requests().first().Method, QByteArray("HEAD"));
        }
    }

    // Each check speaks only its own protocol.
    void aCheckSendsOnlyItsOwnScheme()
    {
        LoopbackHttpServer server;
        QVERIFY(server.Listen());
        CVerifyLinkHTTPS secure(server.Url(), CVerifyLinkHTTPS::DefaultPort, 1, nullptr, Short());
        QVERIFY(Ends(secure));
        QCOMPARE(Result(secure), QStringLiteral("TIMEOUT"));
        // The plain address is turned down before connecting. A handshake tried against this
        // server would also give a time-out, so only the count tells the two apart.
        QCOMPARE(server.ConnectionCount(), 0);
    }
};

BWK_TEST_MAIN(TestLinkCheckers)
#include "tst_LinkCheckers.moc"
