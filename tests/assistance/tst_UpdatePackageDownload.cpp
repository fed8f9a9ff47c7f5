#include "LoopbackHttpServer.h"
#include "SmallDisk.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "assistance/UpdatePackageDownload.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

QByteArray ContentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A body that passes for a package: the ZIP signature, then filler.
QByteArray PackageBody(qint64 size)
{
    QByteArray body = UpdatePackageDownload::ZipSignature();
    body.append(QByteArray(size - body.size(), 'z'));
    return body;
}

} // namespace

class TestUpdatePackageDownload : public QObject
{
    Q_OBJECT

private:
    LoopbackHttpServer m_server{LoopbackHttpServer::Transport::Https};

    // Downloads into target and answers the failure's log line, or an empty text when the download completed; cause
    // gets the failure's cause.
    QString Download(const QString& target, UpdateFailure::Cause* cause = nullptr)
    {
        UpdatePackageDownload download(QUrl(m_server.Url(QStringLiteral("/package.zip"))), target);
        QSignalSpy completed(&download, &UpdatePackageDownload::Completed);
        QSignalSpy failed(&download, &UpdatePackageDownload::Failed);
        download.Start();
        if (!QTest::qWaitFor([&] { return !completed.isEmpty() || !failed.isEmpty(); }, TestWaits::EventLoopMs)) {
            return QStringLiteral("<no ending>");
        }
        if (failed.isEmpty()) {
            return QString();
        }
        if (cause != nullptr) {
            *cause = failed.constFirst().at(0).value<UpdateFailure>().cause;
        }
        return failed.constFirst().at(1).toString();
    }

    // Serves body, announcing its size, another size (announced >= 0) or none (announced < 0).
    void Serve(const QByteArray& body, qint64 announced)
    {
        LoopbackHttpServer::Answer answer;
        answer.Body = body;
        answer.NoContentLength = true;
        if (announced >= 0) {
            answer.Headers.append({"Content-Length", QByteArray::number(announced)});
        }
        m_server.SetAnswer(answer);
    }

private Q_SLOTS:
    void initTestCase()
    {
        LoopbackHttpServer::TrustTestAuthority();
        QVERIFY(m_server.Listen());
    }

    void cleanup() { UpdatePackageDownload::SetMaxPackageBytes(UpdatePackageDownload::DefaultMaxPackageBytes); }

    // The bound is the smaller of the announced size and the most a package may have: past it the download stops as
    // too large, and an announced size past the most is refused at once; under it, the package is kept.
    void theSizeIsBounded_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("announced");
        QTest::addColumn<QString>("failure");
        const qint64 most = 64 * 1024;
        QTest::newRow("no size announced, within the most") << qint64(60 * 1024) << qint64(-1) << QString();
        QTest::newRow("no size announced, past the most")
            << qint64(200 * 1024) << qint64(-1) << QStringLiteral("more than 65536 bytes arrived");
        QTest::newRow("its size announced, within the most") << qint64(60 * 1024) << qint64(60 * 1024) << QString();
        QTest::newRow("its size announced, past the most")
            << qint64(200 * 1024) << qint64(200 * 1024) << QStringLiteral("announced 204800 bytes, more than 65536");
        // A server that announces a size that would fill the disk, and keeps sending.
        QTest::newRow("a huge size announced")
            << qint64(200 * 1024) << (qint64(1) << 50) << QStringLiteral("announced 1125899906842624 bytes");
        QTest::newRow("a huge size announced, a small body")
            << most / 2 << (qint64(1) << 50) << QStringLiteral("announced 1125899906842624 bytes");
    }

    void theSizeIsBounded()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, announced);
        QFETCH(QString, failure);
        UpdatePackageDownload::SetMaxPackageBytes(64 * 1024);
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("package.zip"));
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("an earlier package") > 0);
        earlier.close();
        Serve(PackageBody(size), announced);

        UpdateFailure::Cause cause = UpdateFailure::Cause::None;
        const QString logLine = Download(target, &cause);
        if (failure.isEmpty()) {
            QVERIFY2(logLine.isEmpty(), qPrintable(logLine));
            QCOMPARE(ContentOf(target), PackageBody(size));
        } else {
            QVERIFY2(logLine.contains(failure), qPrintable(logLine));
            QCOMPARE(cause, UpdateFailure::Cause::TooLarge);
            QCOMPARE(ContentOf(target), QByteArrayLiteral("an earlier package"));
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"package.zip"});
    }

    // A real full disk, with room for none of the package or for all but its last bytes.
    void aFullDiskKeepsTheEarlierPackage_data()
    {
        QTest::addColumn<bool>("lastBytes");
        QTest::newRow("first bytes") << false;
        QTest::newRow("last bytes") << true;
    }

    void aFullDiskKeepsTheEarlierPackage()
    {
        QFETCH(bool, lastBytes);
        SmallDisk disk(1024 * 1024);
        if (!disk.IsMounted()) {
            QSKIP(qPrintable(disk.Reason()));
        }
        const qint64 size = 230 * 1024;
        const QString target = QDir(disk.Path()).filePath(QStringLiteral("package.zip"));
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("an earlier package") > 0);
        earlier.close();
        QVERIFY(disk.FillLeaving(lastBytes ? size - 4096 : 0));
        Serve(PackageBody(size), size);

        const QString failure = Download(target);
        QVERIFY2(failure.endsWith(QStringLiteral("No space left on device")), qPrintable(failure));
        QCOMPARE(ContentOf(target), QByteArrayLiteral("an earlier package"));
        QCOMPARE(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), QStringList({".filler", "package.zip"}));
    }
};

BWK_TEST_MAIN(TestUpdatePackageDownload)
#include "tst_UpdatePackageDownload.moc"
