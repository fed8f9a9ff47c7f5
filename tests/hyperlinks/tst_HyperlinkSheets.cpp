/*
 * Drives the two modal hyperlink sheets with simulated keys and clicks, and checks what they show,
 * what they answer and what reaches the server. A typical test queues its steps first and then
 * calls ShowMe, which runs them while the sheet is open and returns the answer as tab-separated
 * text, empty after Cancel. The steps compare on the spot or hand their findings back through
 * captured locals. Timing, configuration, queued dialog handlers and the reachability answer are
 * shared between the tests, so they are put back before each one.
 */
#include "LoopbackHttpServer.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "core/MyBevelButton.h"
#include "core/MyStaticBasisTools.h"
#include "core/SayProject.h"
#include "hyperlinks/CProgressWheel.h"
#include "hyperlinks/LinkCheckTiming.h"
#include "hyperlinks/WAddHyperlink.h"
#include "hyperlinks/WEditHyperlink.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

// The add and edit hyperlink sheets, driven as a user drives them; their link checks go to servers of this test on
// the loopback address only, and the reachability check is the test's own.
class TestHyperlinkSheets : public QObject
{
    Q_OBJECT

private:
    using Steps = std::function<void(CHyperlinkSheet&)>;

    // Holds the argument of each reachability call in order, so a test can prove how often the
    // sheet asked and with which value. An empty list means that the network was not consulted at
    // all.
    QList<bool> m_reachabilityAsked;
    // The answer of the replaced reachability check: with 1 the link check goes ahead, with -1 the
    // sheet shows its disconnected notice instead.
    int m_reachability = 1;

    // Runs steps on the sheet while it is shown; a step that fails returns, and the sheet ends unanswered.
    static void Queue(const Steps& steps)
    {
        // Must be queued before ShowMe is called, as ShowMe returns only when the sheet is done.
        // The steps are copied into the handler, but they capture the test's locals by reference,
        // so they may run only while that test function is active. A failed comparison inside them
        // leaves just the lambda, and the test function goes on after ShowMe.
        ModalSeam::QueueDialogHandler([steps](QDialog& dialog) {
            // Another kind of dialog skips the steps, so the captured locals keep their start
            // values.
            if (auto* sheet = qobject_cast<CHyperlinkSheet*>(&dialog)) {
                steps(*sheet);
            }
            // Read after the steps, so that it carries the outcome of their click on accept or
            // Cancel.
            return dialog.result();
        });
    }

    static MyBevelButton* Accept(CHyperlinkSheet& sheet)
    {
        // The two sheets name their accept button differently, so the name in the edit sheet is
        // tried when the first is not found. The callers use the pointer unchecked, so one of the
        // two must exist.
        auto* add = sheet.findChild<MyBevelButton*>(QStringLiteral("BBAddLink"));
        return add != nullptr ? add : sheet.findChild<MyBevelButton*>(QStringLiteral("BBSaveLink"));
    }

    static void TypeInto(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // Reads the palette role that a label uses for its text, so the colour can be compared without
    // painting anything.
    static QColor Colour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

    // A disabled button ignores the click, so a test that needs a check must have put a link into
    // the field that enables it.
    static void Validate(CHyperlinkSheet& sheet) { QTest::mouseClick(sheet.BBVerifyLink, Qt::LeftButton); }

    static LinkCheckTiming Short(int timeout)
    {
        // The watchdog looks every 20 ms, so a check that runs out ends soon after its limit;
        // other settings keep their defaults. Pass the result to SetCurrent before the check
        // starts.
        LinkCheckTiming timing;
        timing.TimeoutMilliseconds = timeout;
        timing.WatchdogPeriodMilliseconds = 20;
        return timing;
    }

private Q_SLOTS:
    // Runs once, before the first test. The test authority must be trusted before any HTTPS check,
    // and the reachability function is replaced here for the whole run. It captures this object
    // and reads m_reachability at each call, so a test can change the answer at any time before
    // its check.
    void initTestCase()
    {
        LoopbackHttpServer::TrustTestAuthority();
        MyStaticBasisTools::SetWANCheck([this](bool reliable) {
            m_reachabilityAsked.append(reliable);
            return m_reachability;
        });
    }

    // Qt Test calls this before each test function and each data row. Without it a shortened
    // limit, the ReliableWANCheck setting or an answer of -1 would leak into the next row and
    // change its outcome.
    void init()
    {
        ModalSeam::Reset();
        App::Instance()->ConfigDetails = App::Instance()->BuildConfiguration();
        m_reachabilityAsked.clear();
        m_reachability = 1;
        LinkCheckTiming::SetCurrent(LinkCheckTiming());
    }

    // Runs after each row, so a dialog left without an answer fails the very row that opened it.
    void cleanup() { QCOMPARE(ModalSeam::UnansweredCount(), 0); }

    void addSheetOpensWithTheProposedLink_data()
    {
        // The url column is what the caller proposes and shown is what the field must hold on
        // opening; the two flags are the expected states of the Validate and accept buttons. A
        // mail link can be accepted but not validated.
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("validate");
        QTest::addColumn<bool>("accept");
        QTest::newRow("none") << QString() << QStringLiteral("https://") << false << false;
        QTest::newRow("host and path") << QStringLiteral("example.org/x") << QStringLiteral("https://example.org/x")
                                       << true << true;
        QTest::newRow("http in capitals")
            << QStringLiteral("HTTP://a.org") << QStringLiteral("HTTP://a.org") << true << true;
        QTest::newRow("mail link") << QStringLiteral("mailto:ann@example.org")
                                   << QStringLiteral("mailto:ann@example.org") << false << true;
        // The add sheet completes an address with an @ as soon as it opens, while the edit sheet
        // shows a stored one unchanged until it is validated or accepted.
        QTest::newRow("e-mail address") << QStringLiteral("ann@example.org") << QStringLiteral("mailto:ann@example.org")
                                        << false << true;
    }

    void addSheetOpensWithTheProposedLink()
    {
        QFETCH(QString, url);
        QFETCH(QString, shown);
        QFETCH(bool, validate);
        QFETCH(bool, accept);
        QString field;
        // Both flags start as the opposite of what is expected: where true is expected they start
        // false, so the test cannot pass if the steps never ran.
        bool validateEnabled = !validate;
        bool acceptEnabled = !accept;
        Queue([&](CHyperlinkSheet& sheet) {
            field = sheet.TFLink->text();
            validateEnabled = sheet.BBVerifyLink->isEnabled();
            acceptEnabled = Accept(sheet)->isEnabled();
            QTest::mouseClick(sheet.BBCancel, Qt::LeftButton);
        });
        // Returns only after the steps have clicked Cancel, so the locals are filled by the time
        // they are compared. A cancelled sheet answers with an empty string even though the field
        // held a link.
        QCOMPARE(WAddHyperlink::Instance()->ShowMe(nullptr, url), QString());
        QCOMPARE(field, shown);
        QCOMPARE(validateEnabled, validate);
        QCOMPARE(acceptEnabled, accept);
    }

    void typingSetsTheButtons_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("validate");
        QTest::addColumn<bool>("accept");
        QTest::newRow("mailto alone") << QStringLiteral("mailto:") << false << false;
        QTest::newRow("mailto with address") << QStringLiteral("mailto:a@b.org") << false << true;
        QTest::newRow("http alone") << QStringLiteral("http://") << false << false;
        QTest::newRow("host name") << QStringLiteral("example.org") << true << true;
        QTest::newRow("nothing") << QString() << false << false;
    }

    void typingSetsTheButtons()
    {
        QFETCH(QString, typed);
        QFETCH(bool, validate);
        QFETCH(bool, accept);
        Queue([&](CHyperlinkSheet& sheet) {
            // The buttons follow each key, so their states can be compared right after typing,
            // without waiting.
            TypeInto(sheet.TFLink, typed);
            QCOMPARE(sheet.BBVerifyLink->isEnabled(), validate);
            QCOMPARE(Accept(sheet)->isEnabled(), accept);
            QTest::mouseClick(sheet.BBCancel, Qt::LeftButton);
        });
        QCOMPARE(WAddHyperlink::Instance()->ShowMe(nullptr, QString()), QString());
    }

    void acceptAnswersLinkAndDescription_data()
    {
        // The answer is link, tab, description. The tab is there even without a description, so a
        // reader can split each entry in the same way.
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("answer");
        QTest::newRow("e-mail address") << QStringLiteral("ann@example.org") << QString()
                                        << QStringLiteral("mailto:ann@example.org\t");
        QTest::newRow("host name") << QStringLiteral("example.org") << QStringLiteral("Home")
                                   << QStringLiteral("https://example.org\tHome");
        QTest::newRow("another scheme") << QStringLiteral("ftp://files.example.org") << QStringLiteral(" x ")
                                        << QStringLiteral("https://ftp://files.example.org\t x ");
        // Pasted separators would split the stored entry.
        QTest::newRow("tab in the description")
            << QStringLiteral("https://a.org") << QStringLiteral("A\tB\vC") << QStringLiteral("https://a.org\tA B C");
        // The tab within the link becomes a space, so the answer still holds exactly one separator
        // and splits into two parts.
        QTest::newRow("tab in the link") << QStringLiteral("https://a.org/\tx") << QStringLiteral("T")
                                         << QStringLiteral("https://a.org/ x\tT");
    }

    void acceptAnswersLinkAndDescription()
    {
        QFETCH(QString, link);
        QFETCH(QString, title);
        QFETCH(QString, answer);
        Queue([&](CHyperlinkSheet& sheet) {
            // Pasted, as typing a TAB would move the focus instead.
            sheet.TFLink->selectAll();
            sheet.TFLink->insert(link);
            // Needs no selection, because the description of a new link starts empty.
            sheet.TFTitle->insert(title);
            QTest::mouseClick(Accept(sheet), Qt::LeftButton);
        });
        QCOMPARE(WAddHyperlink::Instance()->ShowMe(nullptr, QString()), answer);
    }

    // Each check's verdict in the two result lines, against a server that answers as scripted.
    void validateShowsTheVerdict_data()
    {
        // A redirection has its own text but shares the colour of success, as the server did
        // answer; 404 turns the line red.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("200") << 200 << WAddHyperlink::SayResultOkay() << QColor(0, 153, 114);
        QTest::newRow("301") << 301 << WAddHyperlink::SayResultRedirection() << QColor(0, 153, 114);
        QTest::newRow("404") << 404 << WAddHyperlink::SayResultError() << QColor(255, 0, 0);
    }

    void validateShowsTheVerdict()
    {
        QFETCH(int, status);
        QFETCH(QString, line1);
        QFETCH(QColor, colour);
        LoopbackHttpServer server;
        QVERIFY(server.Listen());
        LoopbackHttpServer::Answer answer;
        answer.Status = status;
        // Set before the sheet opens, so the one request of this test already gets the scripted
        // status.
        server.SetAnswer(answer);
        Queue([&](CHyperlinkSheet& sheet) {
            TypeInto(sheet.TFLink, server.Url(QStringLiteral("/page")));
            TypeInto(sheet.TFTitle, QStringLiteral("Page"));
            Validate(sheet);
            // The server's answer can only come in while the event loop runs, which the waiting
            // macro below does. Until then the state of a running check can be tested without a
            // race.
            QVERIFY(sheet.IsChecking());
            QVERIFY(!sheet.TFLink->isEnabled());
            QVERIFY(!sheet.TFTitle->isEnabled());
            QVERIFY(!sheet.BBVerifyLink->isEnabled());
            // Accept stays enabled during a check, unlike the fields and Validate, because the
            // user may take the link without waiting for the verdict.
            QVERIFY(Accept(sheet)->isEnabled());
            QTRY_VERIFY_WITH_TIMEOUT(!sheet.IsChecking(), TestWaits::EventLoopMs);
            QCOMPARE(sheet.STVerifyLinkResult1->text(), line1);
            QCOMPARE(Colour(sheet.STVerifyLinkResult1), colour);
            QCOMPARE(sheet.STVerifyLinkResult2->text(), QStringLiteral("Server status code: %1").arg(status));
            QVERIFY(sheet.TFLink->isEnabled());
            QVERIFY(sheet.BBVerifyLink->isEnabled());
            // Asks whether the wheel would show if the sheet did, so the result does not depend on
            // the sheet itself being on screen.
            QVERIFY(!sheet.PWTaskRunning->isVisibleTo(&sheet));
            // Any change of a field clears the verdict.
            QTest::keyClick(sheet.TFTitle, Qt::Key_S);
            QCOMPARE(sheet.STVerifyLinkResult1->text(), QString());
            QCOMPARE(sheet.STVerifyLinkResult2->text(), QString());
            // The colour goes back to black along with the text, so the next message does not
            // inherit the green or red.
            QCOMPARE(Colour(sheet.STVerifyLinkResult1), QColor(0, 0, 0));
            QTest::mouseClick(Accept(sheet), Qt::LeftButton);
        });
        // The key pressed to clear the verdict also typed an "s", which turned "Page" into
        // "Pages".
        QCOMPARE(WAddHyperlink::Instance()->ShowMe(nullptr, QString()),
                 server.Url(QStringLiteral("/page")) + QStringLiteral("\tPages"));
        QCOMPARE(server.Requests().size(), 1);
        QCOMPARE(server.Requests().first().Method, QByteArray("HEAD"));
        // One check asks for reachability once, and with false, because the configuration made in
        // init does not have ReliableWANCheck set.
        QCOMPARE(m_reachabilityAsked, QList<bool>{false});
    }

    // From the keyboard alone: Tab leads from the address to the description, a space typed there stays in it, a
    // space during a check presses nothing, and after the check the focus is back in the field.
    void theKeyboardTypesIntoTheFieldsAndNeverPressesAButton()
    {
        LoopbackHttpServer server;
        QVERIFY(server.Listen());
        const QString link = server.Url(QStringLiteral("/docs"));
        Queue([&](CHyperlinkSheet& sheet) {
            // Focus moves by Tab only in an active window, so the sheet is shown and activated
            // before any key is sent.
            sheet.show();
            sheet.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&sheet));
            // Keys go where the keyboard sends them: to the focused control, or the sheet itself.
            const auto type = [&sheet](const QString& text) {
                QTest::keyClicks(sheet.focusWidget() != nullptr ? sheet.focusWidget() : &sheet, text);
            };
            QCOMPARE(sheet.focusWidget(), sheet.TFLink);
            // Here the keys go to the focused control and not through TypeInto, so the opening
            // text has to be selected for the link to replace it.
            sheet.TFLink->selectAll();
            type(link);
            QTest::keyClick(sheet.TFLink, Qt::Key_Tab);
            QCOMPARE(sheet.focusWidget(), sheet.TFTitle);
            type(QStringLiteral("Local docs"));
            QCOMPARE(sheet.TFTitle->text(), QStringLiteral("Local docs"));
            QVERIFY(!sheet.IsChecking());

            Validate(sheet);
            QVERIFY(sheet.IsChecking());
            // The fields are disabled now. Had the focus passed to a button, this space would
            // press it: Cancel would close the sheet, which the next two lines would notice.
            type(QStringLiteral(" "));
            QVERIFY(sheet.isVisible());
            QVERIFY(sheet.IsChecking());
            QTRY_VERIFY_WITH_TIMEOUT(!sheet.IsChecking(), TestWaits::EventLoopMs);
            QCOMPARE(sheet.focusWidget(), sheet.TFTitle);
            // Typed without clicking the field again. The answer "Local docs here" proves that
            // focus and cursor came back to where they were.
            type(QStringLiteral(" here"));
            QVERIFY(sheet.isVisible());
            QTest::mouseClick(Accept(sheet), Qt::LeftButton);
        });
        QCOMPARE(WAddHyperlink::Instance()->ShowMe(nullptr, QString()), link + QStringLiteral("\tLocal docs here"));
        // A single request shows that none of the typed spaces pressed Validate a second time.
        QCOMPARE(server.Requests().size(), 1);
    }

    // A time-out shows the grey report, and a second check never keeps the first check's status code.
    void aTimeoutIsReportedAsSuch()
    {
        LoopbackHttpServer server;
        QVERIFY(server.Listen());
        Queue([&](CHyperlinkSheet& sheet) {
            // The first check runs with the default limit against a server that answers, so a
            // status code is on display that the second check could wrongly keep.
            TypeInto(sheet.TFLink, server.Url());
            Validate(sheet);
            QTRY_VERIFY_WITH_TIMEOUT(!sheet.IsChecking(), TestWaits::EventLoopMs);
            QCOMPARE(sheet.STVerifyLinkResult2->text(), QStringLiteral("Server status code: 200"));
            LoopbackHttpServer::Answer silent;
            silent.NeverAnswer = true;
            server.SetAnswer(silent);
            // Changed between the two checks, so that only the second one runs out, after 300 ms.
            LinkCheckTiming::SetCurrent(Short(300));
            Validate(sheet);
            // The old code must go at the click and not when the new check ends; otherwise "200"
            // would stand beside the text of a running check.
            QCOMPARE(sheet.STVerifyLinkResult2->text(), QString());
            QCOMPARE(sheet.STVerifyLinkResult1->text(), SayProject::ValidatingLinks());
            QCOMPARE(Colour(sheet.STVerifyLinkResult1), QColor(22, 62, 255));
            // The wheel need not show at once, so it is waited for. It has to appear while the
            // check still runs, that is within the 300 ms limit.
            QTRY_VERIFY_WITH_TIMEOUT(sheet.PWTaskRunning->isVisibleTo(&sheet), TestWaits::EventLoopMs);
            QTRY_VERIFY_WITH_TIMEOUT(!sheet.IsChecking(), TestWaits::EventLoopMs);
            QCOMPARE(sheet.STVerifyLinkResult1->text(),
                     QStringLiteral("Timeout !\n") + SayProject::ServerNotRespondingNetworkDown());
            QCOMPARE(Colour(sheet.STVerifyLinkResult1), QColor(96, 96, 96));
            // No status arrived, so the second line stays empty instead of showing a code.
            QCOMPARE(sheet.STVerifyLinkResult2->text(), QString());
            QTest::mouseClick(sheet.BBCancel, Qt::LeftButton);
        });
        QCOMPARE(WAddHyperlink::Instance()->ShowMe(nullptr, QString()), QString());
    }

    // A link without a scheme is completed before it is checked; the TLS 1.2 attempt fails against a server that
    // speaks only TLS 1.3, and the negotiating attempt decides.
    void aSecureLinkGetsASecondAttempt()
    {
        // Shorter than the default, as the first attempt is bound to fail, but long enough for the
        // second to finish its handshake.
        LinkCheckTiming::SetCurrent(Short(3000));
        LoopbackHttpServer server(LoopbackHttpServer::Transport::Https);
        server.SetProtocol(QSsl::TlsV1_3OrLater);
        QVERIFY(server.Listen());
        const QString bare = server.Url(QStringLiteral("/tls")).mid(int(qstrlen("https://")));
        Queue([&](CHyperlinkSheet& sheet) {
            TypeInto(sheet.TFLink, bare);
            Validate(sheet);
            // The completed link shows in the field as soon as Validate is clicked, before any
            // verdict.
            QCOMPARE(sheet.TFLink->text(), QStringLiteral("https://") + bare);
            QVERIFY(!sheet.BBVerifyLink->isEnabled());
            QTRY_VERIFY_WITH_TIMEOUT(!sheet.IsChecking(), TestWaits::EventLoopMs);
            QCOMPARE(sheet.ThreadVerifyLinkCommunication.value(QStringLiteral("TestResult")).toString(),
                     QStringLiteral("TRUE"));
            QCOMPARE(sheet.STVerifyLinkResult1->text(), WAddHyperlink::SayResultOkay());
            QTest::mouseClick(sheet.BBCancel, Qt::LeftButton);
        });
        QCOMPARE(WAddHyperlink::Instance()->ShowMe(nullptr, QString()), QString());
        // Both attempts open a connection, but the first ends in the handshake, before any HTTP is
        // sent. So two connections bring only one request.
        QCOMPARE(server.ConnectionCount(), 2);
        QCOMPARE(server.Requests().size(), 1);
    }

    // A certificate that the system does not trust is never reported as validated, also after the second attempt.
    void anUntrustedCertificateIsNotValidated()
    {
        // Both attempts are meant to fail here, so a short limit keeps the wait small.
        LinkCheckTiming::SetCurrent(Short(800));
        LoopbackHttpServer server(LoopbackHttpServer::Transport::Https);
        server.SetCertificate(LoopbackHttpServer::UntrustedCertificate(), LoopbackHttpServer::UntrustedKey());
        QVERIFY(server.Listen());
        Queue([&](CHyperlinkSheet& sheet) {
            TypeInto(sheet.TFLink, server.Url());
            Validate(sheet);
            QTRY_VERIFY_WITH_TIMEOUT(!sheet.IsChecking(), TestWaits::EventLoopMs);
            // The verdict is a time-out and not "FALSE", because no HTTP status was ever received.
            QCOMPARE(sheet.ThreadVerifyLinkCommunication.value(QStringLiteral("TestResult")).toString(),
                     QStringLiteral("TIMEOUT"));
            QTest::mouseClick(sheet.BBCancel, Qt::LeftButton);
        });
        QCOMPARE(WAddHyperlink::Instance()->ShowMe(nullptr, QString()), QString());
        QCOMPARE(server.ConnectionCount(), 2);
        // The certificate is refused during the handshake, so not even the request line reaches
        // the server.
        QCOMPARE(server.Requests().size(), 0);
    }

    // A bare e-mail address becomes a mail link, which no web server can confirm: Validate shows the completion,
    // checks nothing (not even the network) and is disabled by the field's rule.
    void aMailAddressIsCompletedNotChecked()
    {
        Queue([&](CHyperlinkSheet& sheet) {
            TypeInto(sheet.TFLink, QStringLiteral("ann@example.org"));
            // Validate is still enabled, as the field's rule looks for "mailto:" and the bare
            // address does not have it yet. The completion below adds it, and the rule then
            // disables the button.
            QVERIFY(sheet.BBVerifyLink->isEnabled());
            Validate(sheet);
            QCOMPARE(sheet.TFLink->text(), QStringLiteral("mailto:ann@example.org"));
            QVERIFY(!sheet.IsChecking());
            // The URL entry belongs to a check that was set up; its absence shows that none was
            // even prepared.
            QVERIFY(!sheet.ThreadVerifyLinkCommunication.contains(QStringLiteral("URL")));
            QVERIFY(!sheet.BBVerifyLink->isEnabled());
            QVERIFY(Accept(sheet)->isEnabled());
            QTest::mouseClick(sheet.BBCancel, Qt::LeftButton);
        });
        QCOMPARE(WAddHyperlink::Instance()->ShowMe(nullptr, QString()), QString());
        QVERIFY(m_reachabilityAsked.isEmpty());
    }

    void offLineShowsTheNoticeOnly()
    {
        m_reachability = -1;
        // The setting is handed to the reachability check as its argument, which is why true is
        // recorded at the end.
        App::Instance()->ConfigDetails.insert(QStringLiteral("ReliableWANCheck"), true);
        QString noticeHeadline;
        Queue([&](CHyperlinkSheet& sheet) {
            TypeInto(sheet.TFLink, QStringLiteral("https://127.0.0.1/"));
            // A marker: when the network is missing, Validate must leave the result lines as they
            // were, neither clearing them nor showing progress.
            sheet.STVerifyLinkResult1->setText(QStringLiteral("kept"));
            // The notice opens inside the click on Validate, while the sheet is still open, so its
            // handler has to be queued before that click.
            ModalSeam::QueueDialogHandler([&noticeHeadline](QDialog& notice) {
                noticeHeadline = notice.findChild<QLabel*>(QStringLiteral("LHeadline"))->text();
                notice.findChild<QAbstractButton*>(QStringLiteral("BBAction"))->click();
                return notice.result();
            });
            // Comes back only after the notice was closed, so the state of the sheet can be
            // compared directly.
            Validate(sheet);
            QVERIFY(!sheet.IsChecking());
            QVERIFY(sheet.TFLink->isEnabled());
            QVERIFY(sheet.BBVerifyLink->isEnabled());
            QCOMPARE(sheet.STVerifyLinkResult1->text(), QStringLiteral("kept"));
            QTest::mouseClick(sheet.BBCancel, Qt::LeftButton);
        });
        QCOMPARE(WAddHyperlink::Instance()->ShowMe(nullptr, QString()), QString());
        QCOMPARE(noticeHeadline, SayProject::WindowNotificationDisconnectedFromNetworkHeadline());
        QCOMPARE(m_reachabilityAsked, QList<bool>{true});
    }

    // Accept or Cancel during a check closes the sheet at once and ends the check's connection.
    void closingDuringACheckAbortsIt_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("cancel") << false;
        QTest::newRow("accept") << true;
    }

    void closingDuringACheckAbortsIt()
    {
        QFETCH(bool, accept);
        LoopbackHttpServer server;
        LoopbackHttpServer::Answer silent;
        silent.NeverAnswer = true;
        server.SetAnswer(silent);
        QVERIFY(server.Listen());
        // Becomes null when the sheet is deleted, so it can be tested after ShowMe without
        // touching a dangling pointer.
        QPointer<CHyperlinkSheet> shown;
        Queue([&](CHyperlinkSheet& sheet) {
            shown = &sheet;
            TypeInto(sheet.TFLink, server.Url());
            Validate(sheet);
            // Closing earlier might find no connection to end. Once the request has arrived, the
            // check is certainly waiting for its answer.
            QTRY_COMPARE_WITH_TIMEOUT(server.Requests().size(), 1, TestWaits::EventLoopMs);
            QTest::mouseClick(accept ? Accept(sheet) : sheet.BBCancel, Qt::LeftButton);
            // The timer must stop with the click itself; a later tick would work for a sheet that
            // is already closed.
            QVERIFY(!sheet.TimerVerifyLink->isActive());
        });
        // The server's address already has its scheme, so accepting returns it unchanged, with the
        // tab and an empty description.
        QCOMPARE(WAddHyperlink::Instance()->ShowMe(nullptr, QString()), accept ? server.Url() + u'\t' : QString());
        // The server learns of the closed connection, and the sheet is deleted, only while events
        // are processed; hence both are waited for.
        QTRY_COMPARE_WITH_TIMEOUT(server.OpenConnectionCount(), 0, TestWaits::EventLoopMs);
        QTRY_VERIFY_WITH_TIMEOUT(shown.isNull(), TestWaits::EventLoopMs);
    }

    void editSheetKeepsTheIdentifier_data()
    {
        // The input is identifier, tab, link, tab, description. Link and title are what the sheet
        // must show, and answer is what accepting must return.
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("validate");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("answer");
        QTest::newRow("three fields") << QStringLiteral("ID1\texample.org\tHome") << QStringLiteral("example.org")
                                      << QStringLiteral("Home") << true << true
                                      << QStringLiteral("ID1\thttps://example.org\tHome");
        // The second tab is missing in the input but present in the answer, so accepting also
        // completes the form of the entry.
        QTest::newRow("no description") << QStringLiteral("ID2\tann@example.org") << QStringLiteral("ann@example.org")
                                        << QString() << true << true << QStringLiteral("ID2\tmailto:ann@example.org\t");
        // Whatever follows the third field is dropped.
        QTest::newRow("more fields") << QStringLiteral("ID3\thttps://a.org\tT\textra")
                                     << QStringLiteral("https://a.org") << QStringLiteral("T") << true << true
                                     << QStringLiteral("ID3\thttps://a.org\tT");
        // An empty identifier keeps its place: the answer still begins with a tab, so the link
        // remains the second field.
        QTest::newRow("empty identifier, mail link")
            << QStringLiteral("\tmailto:x@y.org\t") << QStringLiteral("mailto:x@y.org") << QString() << false << true
            << QStringLiteral("\tmailto:x@y.org\t");
        // Without a link accept is disabled, so this row ends by Cancel with an empty answer.
        QTest::newRow("no link") << QStringLiteral("ID4") << QString() << QString() << false << false << QString();
    }

    void editSheetKeepsTheIdentifier()
    {
        QFETCH(QString, input);
        QFETCH(QString, link);
        QFETCH(QString, title);
        QFETCH(bool, validate);
        QFETCH(bool, accept);
        QFETCH(QString, answer);
        Queue([&](CHyperlinkSheet& sheet) {
            QCOMPARE(sheet.objectName(), QStringLiteral("WEditHyperlink"));
            QCOMPARE(sheet.LHeadline->text(), WEditHyperlink::SayHeadline());
            QCOMPARE(sheet.TFLink->text(), link);
            QCOMPARE(sheet.TFTitle->text(), title);
            QCOMPARE(sheet.BBVerifyLink->isEnabled(), validate);
            QCOMPARE(Accept(sheet)->isEnabled(), accept);
            // A disabled accept button does nothing; Cancel then ends the sheet.
            QTest::mouseClick(Accept(sheet), Qt::LeftButton);
            // Zero means that the click on accept did not close the sheet, as in the row without a
            // link. Without this Cancel the sheet would stay unanswered.
            if (sheet.result() == 0) {
                QTest::mouseClick(sheet.BBCancel, Qt::LeftButton);
            }
        });
        QCOMPARE(WEditHyperlink::Instance()->ShowMe(nullptr, input), answer);
    }

    // Every use gets a sheet of its own.
    void everyUseHasItsOwnSheet()
    {
        // Both sheets exist at the same time, so different pointers really mean different objects.
        WAddHyperlink* first = WAddHyperlink::Instance();
        WAddHyperlink* second = WAddHyperlink::Instance();
        QVERIFY(first != second);
        // The field is filled on creation, before any ShowMe.
        QCOMPARE(first->TFLink->text(), QStringLiteral("https://"));
        // These sheets are never shown, so nothing else deletes them, whereas a sheet that was
        // shown goes by itself after closing.
        delete first;
        delete second;
    }
};

// The include below brings in the meta-object code of the class. It is needed because a class with
// Q_OBJECT is declared in this source file and not in a header.
BWK_TEST_MAIN(TestHyperlinkSheets)
#include "tst_HyperlinkSheets.moc"
