/*
 * Drives the update window against HTTPS servers on loopback, from the page check through the
 * download to its end. m_server gives the answer that was set last, so a test sets the page, waits
 * until the action button is enabled and sets the package before it clicks. HalfAnswerServer takes
 * over where a transfer has to break off or hang. initTestCase moves the home folder before the
 * application opens; init then points the settings back at m_server and empties the Desktop, so
 * that the files found there are those of the running test.
 */
#include "LogReading.h"
#include "LoopbackHttpServer.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "assistance/UpdateDownloadFigures.h"
#include "assistance/UpdatesTiming.h"
#include "assistance/WUpdatesCheck.h"
#include "core/MenuBarMain.h"
#include "core/MyBevelButton.h"
#include "core/MyIdentity.h"
#include "core/MyProgressBar.h"
#include "core/MyStaticBasisTools.h"
#include "platform/DesktopOpener.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

App& TheApp()
{
    return *App::Instance();
}

const QByteArray PackageName = "BWK_SoftwarePackage_AppIB.zip";

// A package of known bytes: the ZIP signature and then a counting pattern, large enough to arrive in many portions.
QByteArray PackageBytes()
{
    QByteArray bytes("PK\x03\x04", 4);
    bytes.reserve(3 * 1024 * 1024);
    // Each byte appended here is its own position modulo 251: position 4 holds 4, position 251
    // holds 0, position 1024 holds 20. As 251 does not divide a power of two, neighbouring blocks
    // of such a size differ, and a portion lost or swapped on the way shows in the comparison.
    while (bytes.size() < 3 * 1024 * 1024) {
        bytes.append(static_cast<char>(bytes.size() % 251));
    }
    return bytes;
}

// An HTTPS server on loopback that serves the product page in full, but of the package only the first half of what
// its head announces, and then either drops the connection or falls silent.
class HalfAnswerServer : public QTcpServer
{
public:
    enum class Ending
    {
        // The connection is aborted once the first half has gone out.
        Drop,
        // The connection stays open and no further byte follows.
        Silence
    };
    explicit HalfAnswerServer(Ending ending) : m_ending(ending) {}

protected:
    // Takes the raw connection itself, since it has to become a TLS socket before anything is
    // read. The socket belongs to the server and goes with it.
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        QSslConfiguration settings = QSslConfiguration::defaultConfiguration();
        // Certificate, key and verify mode have to be set before startServerEncryption, which
        // begins the handshake with them.
        settings.setLocalCertificate(LoopbackHttpServer::ServerCertificate());
        settings.setPrivateKey(LoopbackHttpServer::ServerKey());
        settings.setPeerVerifyMode(QSslSocket::VerifyNone);
        socket->setSslConfiguration(settings);
        socket->startServerEncryption();
        // The socket is also the context of the connection, so the handler ends with the socket. A
        // request head may come in pieces; it is gathered in m_head until the blank line that ends
        // it.
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            m_head += socket->readAll();
            if (!m_head.contains("\r\n\r\n")) {
                return;
            }
            // The package is asked for as "GET /Downloads/HomelineSoftware/...", which does not
            // contain this text because of what follows GET.
            const bool page = m_head.contains("GET /HomelineSoftware/");
            // Left in place, the page's request line would be found again at the next request, and
            // the package would be answered with the page.
            m_head.clear();
            const QByteArray body = page ? QByteArray("BWK2016") : PackageBytes();
            // The length in the head is still that of the whole body: for the package 3145728
            // bytes are announced and 1572864 sent.
            const QByteArray sent = page ? body : body.left(body.size() / 2);
            // Each connection carries one answer and is then closed or left silent: said in the head, so that the
            // client never sends its next request (the package after the page) down a connection being closed.
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) +
                          "\r\n\r\n" + sent);
            if (page) {
                socket->disconnectFromHost();
            } else if (m_ending == Ending::Drop) {
                // abort() throws away what is still buffered. Waiting until the plain and the
                // encrypted buffer are both empty lets the half go out before the connection
                // breaks.
                connect(socket, &QSslSocket::encryptedBytesWritten, socket, [socket] {
                    if (socket->bytesToWrite() == 0 && socket->encryptedBytesToWrite() == 0) {
                        socket->abort();
                    }
                });
            }
        });
    }

private:
    Ending m_ending;
    // One buffer for all connections, which works because the page and the package are requested
    // one after the other.
    QByteArray m_head;
};

} // namespace

class tst_WUpdatesCheck : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    // One server for all tests. The size of its request list is compared with one noted earlier in
    // the same test, not with a fixed count.
    LoopbackHttpServer m_server{LoopbackHttpServer::Transport::Https};
    QList<QUrl> m_opened;

    QString Desktop() const { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }
    // Hidden files count as well, so a partial file cannot escape by a leading dot.
    QStringList DesktopFiles() const
    {
        return QDir(Desktop()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Can also be called while the window is open: the failed-download test does so and expects
    // the next download to go to the new port.
    static void PointAt(quint16 port)
    {
        QFile ini(QDir(TheApp().ProgramFolder()).filePath(QStringLiteral("Burrowkeep.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[Network]\nReachabilityAddress=127.0.0.1\n[Assistance]\nWebHelpHost=127.0.0.1\nWebHelpPort=" +
                  QByteArray::number(port) + "\n");
    }

    void AnswerPage(const QByteArray& page, int status = 200)
    {
        LoopbackHttpServer::Answer answer;
        answer.Status = status;
        answer.Body = page;
        m_server.SetAnswer(answer);
    }

    // The file is closed again so that the text is written out and the caller can open the same
    // object for reading.
    static void WriteEarlierPackage(QFile& earlier)
    {
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier package");
        earlier.close();
    }

    // Looks among the visible windows and does not ask Instance(), because a test that expects no
    // window must be able to get null.
    static WUpdatesCheck* ShownWindow()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* updates = qobject_cast<WUpdatesCheck*>(window);
            if (updates != nullptr && updates->isVisible()) {
                return updates;
            }
        }
        return nullptr;
    }

    static WUpdatesCheck* OpenFromMenu()
    {
        QAction* item = MenuBarMain::Instance()->Item(QStringLiteral("MIAssistanceUpdates"));
        if (!item->isEnabled()) {
            return nullptr;
        }
        item->trigger();
        return ShownWindow();
    }

    static int SearchCount()
    {
        return static_cast<int>(LogMessages().count(QStringLiteral("Searching for new software releases.")));
    }

    // Finds a button by its object name. An unknown name gives null, which the callers use without
    // a check, so a renamed widget needs its new name in the tests.
    static MyBevelButton* Button(WUpdatesCheck* window, const char* name)
    {
        return window->findChild<MyBevelButton*>(QString::fromLatin1(name));
    }
    static QLabel* Label(WUpdatesCheck* window, const char* name)
    {
        return window->findChild<QLabel*>(QString::fromLatin1(name));
    }
    static QColor TextColour(QLabel* label) { return label->palette().color(QPalette::WindowText); }

private slots:
    void initTestCase()
    {
        // The downloads go to the Desktop of a home made for this run.
        QVERIFY(m_home.isValid());
        // HOME and the configuration folder have to be changed before Event_Open and before the
        // Desktop is asked for. On Linux Qt also reads the Desktop's place from user-dirs.dirs in
        // the configuration folder, so HOME alone would not always be enough.
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", QDir(m_home.path()).filePath(QStringLiteral("config")).toUtf8());
        // init deletes the Desktop folder with its contents. If that folder were not inside the
        // temporary home, this check would fail and Qt Test would run none of the tests.
        QVERIFY(Desktop().startsWith(m_home.path()));
        TheApp().Event_Open();
        LoopbackHttpServer::TrustTestAuthority();
        MyStaticBasisTools::SetWANCheck([](bool) { return 1; });
        DesktopOpener::SetOpener([this](const QUrl& url) {
            m_opened.append(url);
            return true;
        });
        QVERIFY(m_server.Listen());
    }

    void init()
    {
        PointAt(m_server.serverPort());
        // One test lowers the limit to 500 ms; a minute keeps slow transfers elsewhere from
        // counting as stalled.
        UpdatesTiming::SetDownloadStallMilliseconds(60000);
        m_opened.clear();
        QDir(Desktop()).removeRecursively();
        QVERIFY(QDir().mkpath(Desktop()));
    }

    void cleanup()
    {
        // A test that fails half-way leaves its window open, and the next one would take it for
        // its own.
        if (WUpdatesCheck* open = ShownWindow()) {
            open->close();
        }
        QTRY_COMPARE_WITH_TIMEOUT(ShownWindow(), nullptr, TestWaits::EventLoopMs);
    }

    void theCounterAndTheBarShowMegabytes_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<int>("bar");
        // qint64 like the columns: the type of a value streamed into a row has to match its
        // column, hence also the casts of 0 and -1 below.
        const qint64 mb = 1024 * 1024;
        // 0.5 of 10 MB is 5 percent. The counter drops the zero before the point. A total of -1
        // means that no size was announced; the counter then leaves out the total and the bar
        // stays at 0.
        QTest::newRow("half of ten") << mb / 2 << 10 * mb << ".5 MB / 10.0 MB" << 5;
        QTest::newRow("one and a half of three") << mb + mb / 2 << 3 * mb << "1.5 MB / 3.0 MB" << 50;
        QTest::newRow("nothing yet") << qint64(0) << 3 * mb << ".0 MB / 3.0 MB" << 0;
        QTest::newRow("no announced size") << mb / 2 << qint64(-1) << ".5 MB" << 0;
    }

    void theCounterAndTheBarShowMegabytes()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(QString, counter);
        QFETCH(int, bar);
        QCOMPARE(UpdateDownloadFigures::CounterText(received, total), counter);
        QCOMPARE(UpdateDownloadFigures::BarValue(received, total), bar);
    }

    // Follows one download from the check to the opened folder. An older file of the same name
    // lies on the Desktop from the start, so the download has to replace it rather than stand
    // beside it.
    void aNewerReleaseIsDownloadedToTheDesktopOnce()
    {
        QFile earlier(QDir(Desktop()).filePath(QString::fromLatin1(PackageName)));
        WriteEarlierPackage(earlier);

        AnswerPage("<p>Latest: BWK2016</p>");
        WUpdatesCheck* window = OpenFromMenu();
        QVERIFY(window != nullptr);
        QCOMPARE(window->windowTitle(), QStringLiteral("KEVO Burrowkeep | Software Update"));
        QCOMPARE(Label(window, "LHeadline")->text(), QStringLiteral("Checking for updates..."));
        QVERIFY(!Button(window, "BBAction")->isEnabled());
        QCOMPARE(Button(window, "BBCancel")->text(), QStringLiteral("Cancel"));

        QTRY_COMPARE_WITH_TIMEOUT(Label(window, "LHeadline")->text(),
                                  QStringLiteral("A new release of the software is available !"),
                                  TestWaits::EventLoopMs);
        QCOMPARE(TextColour(Label(window, "LHeadline")), QColor(22, 62, 255));
        QVERIFY(Button(window, "BBAction")->isEnabled());
        QCOMPARE(Button(window, "BBAction")->text(), QStringLiteral("Download software package..."));
        QVERIFY(LogMessages().contains(
            QStringLiteral("A new release of the software is available and ready for download.")));

        // A second request while it is open only brings it to the front.
        const qsizetype requests = m_server.Requests().size();
        QCOMPARE(OpenFromMenu(), window);
        QCOMPARE(m_server.Requests().size(), requests);

        const QByteArray package = PackageBytes();
        LoopbackHttpServer::Answer zip;
        zip.Body = package;
        // Set only now: a package set earlier would have been the answer to the page check.
        m_server.SetAnswer(zip);
        MyBevelButton* action = Button(window, "BBAction");
        QTest::mouseClick(action, Qt::LeftButton, {}, QPoint(20, 10));
        QVERIFY(!action->isEnabled());
        QTest::mouseClick(action, Qt::LeftButton, {}, QPoint(20, 10));

        QTRY_COMPARE_WITH_TIMEOUT(window->WorkflowStatus(), 12, TestWaits::EventLoopMs);
        QTRY_COMPARE_WITH_TIMEOUT(Label(window, "LHeadline")->text(),
                                  QStringLiteral("Download successfully completed !"), TestWaits::EventLoopMs);
        QCOMPARE(Label(window, "LDownloadStatus")->text(), QString());
        QCOMPARE(window->findChild<MyProgressBar*>(QStringLiteral("PBDownloadStatus"))->Value, 100);
        QCOMPARE(Button(window, "BBAction")->text(), QStringLiteral("Show software package..."));
        QCOMPARE(Button(window, "BBCancel")->text(), QStringLiteral("Close"));
        QVERIFY(LogMessages().contains(QStringLiteral("Download of the software package completed successfully.")));

        // Compared with the count taken after the check: the second menu request and the second
        // click have added nothing, the download exactly one.
        QCOMPARE(m_server.Requests().size(), requests + 1);
        QCOMPARE(m_server.Requests().constLast().Target, "/Downloads/HomelineSoftware/BWK/" + PackageName);
        QCOMPARE(DesktopFiles(), QStringList{QString::fromLatin1(PackageName)});
        QFile downloaded(QDir(Desktop()).filePath(QString::fromLatin1(PackageName)));
        QVERIFY(downloaded.open(QIODevice::ReadOnly));
        QVERIFY(downloaded.readAll() == package);

        const QPointer<WUpdatesCheck> guard(window);
        QTest::mouseClick(Button(window, "BBAction"), Qt::LeftButton, {}, QPoint(20, 10));
        // The folder is opened, not the package, and the window then closes by itself.
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(Desktop())});
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), TestWaits::EventLoopMs);
    }

    // failure selects the set-up in the test, logStart is compared with the last log entry and
    // shownStart with the message in the window. Only beginnings are given, because the rest can
    // vary, as after "socket error #".
    void aFailedDownloadLeavesNoPackage_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("logStart");
        QTest::addColumn<QString>("shownStart");
        QTest::newRow("error status") << "404"
                                      << "Warning | Download of the software package failed with HTTP status 404"
                                      << "The server answered 404.";
        QTest::newRow("no ZIP package") << "html"
                                        << "Warning | The downloaded file is no software package"
                                        << "The download is not a software package; it was removed.";
        QTest::newRow("connection dropped half-way") << "drop"
                                                     << "Warning | TCP network socket error #"
                                                     << "The network connection failed: ";
        // The 0.5 seconds are the 500 ms that the test sets for this row.
        QTest::newRow("transfer stalls") << "stall"
                                         << "Warning | Download of the software package stalled"
                                         << "The download stalled: no data arrived for 0.5 seconds.";
    }

    // Lets the download fail, checks that the older package is intact, and then downloads again in
    // the same window. In the drop and stall rows the page comes from half as well, so its address
    // is set before the window opens.
    void aFailedDownloadLeavesNoPackage()
    {
        QFETCH(QString, failure);
        QFETCH(QString, logStart);
        QFETCH(QString, shownStart);
        HalfAnswerServer half(failure == QLatin1String("drop") ? HalfAnswerServer::Ending::Drop
                                                               : HalfAnswerServer::Ending::Silence);
        if (failure == QLatin1String("drop") || failure == QLatin1String("stall")) {
            QVERIFY(half.listen(QHostAddress::LocalHost));
            PointAt(half.serverPort());
        }
        // Only the stalling row waits for the stall limit; a short one elsewhere would race a slow machine.
        if (failure == QLatin1String("stall")) {
            UpdatesTiming::SetDownloadStallMilliseconds(500);
        }
        QFile earlier(QDir(Desktop()).filePath(QString::fromLatin1(PackageName)));
        WriteEarlierPackage(earlier);

        AnswerPage("<p>Latest: BWK2016</p>");
        WUpdatesCheck* window = OpenFromMenu();
        QVERIFY(window != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(Button(window, "BBAction")->isEnabled(), TestWaits::EventLoopMs);
        LoopbackHttpServer::Answer answer;
        // The 404 row sends a complete package, so the status alone makes it fail; the html row
        // leaves the status as in a good answer and fails by its contents.
        answer.Body = failure == QLatin1String("html") ? QByteArray("<html>maintenance</html>") : PackageBytes();
        if (failure == QLatin1String("404")) {
            answer.Status = 404;
            answer.Reason = "Not Found";
        }
        m_server.SetAnswer(answer);
        QTest::mouseClick(Button(window, "BBAction"), Qt::LeftButton, {}, QPoint(20, 10));

        QTRY_COMPARE_WITH_TIMEOUT(window->WorkflowStatus(), int(WUpdatesCheck::DownloadFailed), TestWaits::EventLoopMs);
        QTRY_COMPARE_WITH_TIMEOUT(Label(window, "LHeadline")->text(), QStringLiteral("The download did not succeed..."),
                                  TestWaits::EventLoopMs);
        QCOMPARE(TextColour(Label(window, "LHeadline")), QColor(255, 0, 0));
        // The window tells the cause, not a general network text.
        const QString shown = Label(window, "LMessage")->text();
        QVERIFY2(shown.startsWith(shownStart), qPrintable(shown));
        QCOMPARE(Button(window, "BBCancel")->text(), QStringLiteral("Close"));
        QVERIFY2(LogLevelsAndMessages().constLast().startsWith(logStart),
                 qPrintable(LogLevelsAndMessages().constLast()));
        // The earlier package is untouched and nothing partial is left beside it.
        QCOMPARE(DesktopFiles(), QStringList{QString::fromLatin1(PackageName)});
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("an earlier package"));
        // The same object is opened again after the retry, and open() fails on a file that is
        // still open.
        earlier.close();

        // The release is still there: Download works again and this time succeeds.
        PointAt(m_server.serverPort());
        // The stall row would otherwise retry under its limit of 500 ms.
        UpdatesTiming::SetDownloadStallMilliseconds(60000);
        LoopbackHttpServer::Answer zip;
        zip.Body = PackageBytes();
        m_server.SetAnswer(zip);
        MyBevelButton* action = Button(window, "BBAction");
        QVERIFY(action->isEnabled());
        QCOMPARE(action->text(), QStringLiteral("Download software package..."));
        QTest::mouseClick(action, Qt::LeftButton, {}, QPoint(20, 10));
        QTRY_COMPARE_WITH_TIMEOUT(window->WorkflowStatus(), int(WUpdatesCheck::DownloadComplete),
                                  TestWaits::EventLoopMs);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QVERIFY(earlier.readAll() == zip.Body);
    }

    void aFailedCheckShowsItsCause_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("shownStart");
        QTest::newRow("no server set") << "no server"
                                       << "No update server is set for this installation.";
        QTest::newRow("certificate not trusted")
            << "untrusted"
            << "The server's certificate is not trusted, so no connection was made.";
        QTest::newRow("error page") << "404"
                                    << "The server answered 404.\n\nCurrently no update information";
    }

    // Each row ends in the same headline; the message has to name the cause. The untrusted server
    // is made for each row but listens only in its own.
    void aFailedCheckShowsItsCause()
    {
        QFETCH(QString, failure);
        QFETCH(QString, shownStart);
        LoopbackHttpServer untrusted(LoopbackHttpServer::Transport::Https);
        untrusted.SetCertificate(LoopbackHttpServer::UntrustedCertificate(), LoopbackHttpServer::UntrustedKey());
        if (failure == QLatin1String("no server")) {
            QFile ini(QDir(TheApp().ProgramFolder()).filePath(QStringLiteral("Burrowkeep.ini")));
            QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ini.write("[Network]\nReachabilityAddress=127.0.0.1\n");
        } else if (failure == QLatin1String("untrusted")) {
            QVERIFY(untrusted.Listen());
            PointAt(untrusted.serverPort());
        } else {
            // The page names a newer release, so the status has to be judged before the contents,
            // or the window would offer a download.
            AnswerPage("<html>BWK2016 is not here</html>", 404);
        }
        // Taken without the menu, so the test does not depend on the item being enabled with these
        // settings.
        WUpdatesCheck* window = WUpdatesCheck::Instance();
        QTRY_VERIFY_WITH_TIMEOUT(window->WorkflowStatus() == WUpdatesCheck::NetworkError ||
                                     window->WorkflowStatus() == WUpdatesCheck::ContentsError,
                                 TestWaits::EventLoopMs);
        QTRY_COMPARE_WITH_TIMEOUT(Label(window, "LHeadline")->text(),
                                  QStringLiteral("No update information available..."), TestWaits::EventLoopMs);
        const QString shown = Label(window, "LMessage")->text();
        QVERIFY2(shown.startsWith(shownStart), qPrintable(shown));
        QVERIFY(!shown.contains(QLatin1String("physical network connection")));
    }

    void cancelOrClosingDuringTheDownloadRemovesThePartialFile_data()
    {
        QTest::addColumn<bool>("byCancel");
        QTest::newRow("Cancel") << true;
        QTest::newRow("close button") << false;
    }

    // The silent server holds the download at its half, and init's stall limit of a minute leaves
    // time to act, so both ways of ending it meet a running transfer.
    void cancelOrClosingDuringTheDownloadRemovesThePartialFile()
    {
        QFETCH(bool, byCancel);
        HalfAnswerServer half(HalfAnswerServer::Ending::Silence);
        QVERIFY(half.listen(QHostAddress::LocalHost));
        PointAt(half.serverPort());
        WUpdatesCheck* window = OpenFromMenu();
        QVERIFY(window != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(Button(window, "BBAction")->isEnabled(), TestWaits::EventLoopMs);
        QTest::mouseClick(Button(window, "BBAction"), Qt::LeftButton, {}, QPoint(20, 10));
        // Half of the package has arrived, all of it counted, however fast it came before the server fell silent; it
        // is not to be seen under its own name yet, only as an unfinished file.
        QTRY_COMPARE_WITH_TIMEOUT(Label(window, "LDownloadStatus")->text(), QStringLiteral("1.5 MB / 3.0 MB"),
                                  TestWaits::EventLoopMs);
        const QStringList unfinished = DesktopFiles();
        QCOMPARE(unfinished.size(), 1);
        QVERIFY(unfinished.constFirst().endsWith(QStringLiteral(".unfinished")));

        const QPointer<WUpdatesCheck> guard(window);
        if (byCancel) {
            // The button turns to "Close" when a download ends, so "Cancel" shows that this one is
            // still running.
            QCOMPARE(Button(window, "BBCancel")->text(), QStringLiteral("Cancel"));
            QTest::mouseClick(Button(window, "BBCancel"), Qt::LeftButton, {}, QPoint(20, 10));
        } else {
            window->close();
        }
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), TestWaits::EventLoopMs);
        // Checked after the window is destroyed: by then the partial file has to be gone.
        QCOMPARE(DesktopFiles(), QStringList());
    }

    void aPageWithoutReleaseCodeOffersTheWebsite()
    {
        AnswerPage("<html>under construction</html>");
        WUpdatesCheck* window = OpenFromMenu();
        QVERIFY(window != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(Button(window, "BBAction")->text(), QStringLiteral("Visit the software's website !"),
                                  TestWaits::EventLoopMs);
        QCOMPARE(Label(window, "LHeadline")->text(), QStringLiteral("No update information available..."));
        QVERIFY(Label(window, "LMessage")->text().startsWith(QLatin1String("Currently no update information")));
        QVERIFY(Button(window, "BBAction")->isEnabled());
        const QPointer<WUpdatesCheck> guard(window);
        QTest::mouseClick(Button(window, "BBAction"), Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.constFirst().toString(),
                 QStringLiteral("https://127.0.0.1:%1/HomelineSoftware/KEVOBurrowkeep/").arg(m_server.serverPort()));
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), TestWaits::EventLoopMs);
    }

    // The page names the release that is installed, BWK1982, so nothing is offered.
    void theLatestReleaseRunning()
    {
        AnswerPage("BWK1982");
        WUpdatesCheck* window = OpenFromMenu();
        QVERIFY(window != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(Label(window, "LHeadline")->text(),
                                  QStringLiteral("The software is already up-to-date !"), TestWaits::EventLoopMs);
        QCOMPARE(TextColour(Label(window, "LHeadline")), QColor(0, 153, 114));
        QCOMPARE(Button(window, "BBCancel")->text(), QStringLiteral("Close"));
        QVERIFY(!Button(window, "BBAction")->isEnabled());
    }

    // The server never answers, so the check can end only through its limit of 300 ms. The window
    // is closed first, and the check, which runs on without it, has to end with a log entry.
    void closingWhileCheckingLetsTheCheckEndQuietly()
    {
        UpdatesTiming::SetCheckLimitMilliseconds(300);
        LoopbackHttpServer::Answer silent;
        silent.NeverAnswer = true;
        m_server.SetAnswer(silent);
        WUpdatesCheck* window = OpenFromMenu();
        QVERIFY(window != nullptr);
        const QPointer<WUpdatesCheck> guard(window);
        QTest::mouseClick(Button(window, "BBCancel"), Qt::LeftButton, {}, QPoint(20, 10));
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), TestWaits::EventLoopMs);
        QTRY_VERIFY_WITH_TIMEOUT(LogMessages().constLast().startsWith(QLatin1String("Network socket error... ")),
                                 TestWaits::EventLoopMs);
        // init restores the stall limit but not this one.
        UpdatesTiming::SetCheckLimitMilliseconds(45000);
    }

    void activationSearchesWhenDueAndShowsANewerRelease()
    {
        AnswerPage("BWK2016");
        TheApp().ConfigDetails.insert(QStringLiteral("UpdateAutoSearch"), true);
        // With the clock fixed, 2 June 12:00 to 1 July 12:00 makes 29 days and 1 June makes 30.
        // The first must not start a search and the second must, so exactly 30 days is already
        // due.
        const QDateTime now(QDate(2026, 7, 1), QTime(12, 0));
        UpdatesTiming::SetClock([now] { return now; });
        QVariantMap dates;
        dates.insert(QStringLiteral("LastUpdateSearchDate"), QStringLiteral("2026-06-02 12:00:00"));
        QVERIFY(MyIdentity::SettingsDatesSave(dates));
        const int searches = SearchCount();

        // Twenty-nine days: no search.
        emit TheApp().applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(SearchCount(), searches);
        QCOMPARE(ShownWindow(), nullptr);

        dates.insert(QStringLiteral("LastUpdateSearchDate"), QStringLiteral("2026-06-01 12:00:00"));
        QVERIFY(MyIdentity::SettingsDatesSave(dates));
        const qsizetype requests = m_server.Requests().size();
        // Activated twice in a row: the second signal must not start another search while the
        // first is under way.
        emit TheApp().applicationStateChanged(Qt::ApplicationActive);
        emit TheApp().applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(SearchCount(), searches + 1);
        // The window opens on the newer release that this search found, without asking the server again.
        QTRY_VERIFY_WITH_TIMEOUT(ShownWindow() != nullptr, TestWaits::EventLoopMs);
        QTRY_COMPARE_WITH_TIMEOUT(ShownWindow()->WorkflowStatus(), int(WUpdatesCheck::UpdateFound),
                                  TestWaits::EventLoopMs);
        QTRY_VERIFY_WITH_TIMEOUT(Button(ShownWindow(), "BBAction")->isEnabled(), TestWaits::EventLoopMs);
        QCOMPARE(SearchCount(), searches + 1);
        QCOMPARE(m_server.Requests().size(), requests + 1);
        // The search saves the fixed clock's time as its date, which is why the next activation is
        // not due.
        QCOMPARE(MyIdentity::SettingsDatesLoad().value(QStringLiteral("LastUpdateSearchDate")).toString(),
                 QStringLiteral("2026-07-01 12:00:00"));

        // Right after the search it is not due again.
        emit TheApp().applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(SearchCount(), searches + 1);

        // The setting is switched off and the clock emptied, so that neither the search on
        // activation nor the fixed time reaches beyond this test.
        TheApp().ConfigDetails.insert(QStringLiteral("UpdateAutoSearch"), false);
        UpdatesTiming::SetClock({});
    }
};

BWK_TEST_MAIN(tst_WUpdatesCheck)
#include "tst_WUpdatesCheck.moc"
