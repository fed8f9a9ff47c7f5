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

    // Downloads into target and answers the failure's log line, or an empty text when the download completed.
    QString Download(const QString& target)
    {
        UpdatePackageDownload download(QUrl(m_server.Url(QStringLiteral("/package.zip"))), target);
        QSignalSpy completed(&download, &UpdatePackageDownload::Completed);
        QSignalSpy failed(&download, &UpdatePackageDownload::Failed);
        download.Start();
        if (!QTest::qWaitFor([&] { return !completed.isEmpty() || !failed.isEmpty(); }, TestWaits::EventLoopMs)) {
            return QStringLiteral("<no ending>");
        }
        return failed.isEmpty() ? QString() : failed.constFirst().at(1).toString();
    }

    void Serve(const QByteArray& body, bool announced)
    {
        LoopbackHttpServer::Answer answer;
        answer.Body = body;
        answer.NoContentLength = !announced;
        m_server.SetAnswer(answer);
    }

private Q_SLOTS:
    void initTestCase()
    {
        LoopbackHttpServer::TrustTestAuthority();
        QVERIFY(m_server.Listen());
    }

    void cleanup() { UpdatePackageDownload::SetMaxPackageBytes(UpdatePackageDownload::DefaultMaxPackageBytes); }

    // Without an announced size, the download stops at the bound; under it, it completes. With an announced size,
    // the package is exactly that long.
    void theSizeIsBounded_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("announced");
        QTest::addColumn<bool>("kept");
        QTest::newRow("no size announced, past the bound") << qint64(200 * 1024) << false << false;
        QTest::newRow("no size announced, within the bound") << qint64(60 * 1024) << false << true;
        QTest::newRow("size announced, past the bound") << qint64(200 * 1024) << true << true;
    }

    void theSizeIsBounded()
    {
        QFETCH(qint64, size);
        QFETCH(bool, announced);
        QFETCH(bool, kept);
        UpdatePackageDownload::SetMaxPackageBytes(64 * 1024);
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("package.zip"));
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("an earlier package") > 0);
        earlier.close();
        Serve(PackageBody(size), announced);

        const QString failure = Download(target);
        if (kept) {
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            QCOMPARE(ContentOf(target), PackageBody(size));
        } else {
            QVERIFY2(failure.contains(QStringLiteral("more than 65536 bytes")), qPrintable(failure));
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
        Serve(PackageBody(size), true);

        const QString failure = Download(target);
        QVERIFY2(failure.endsWith(QStringLiteral("No space left on device")), qPrintable(failure));
        QCOMPARE(ContentOf(target), QByteArrayLiteral("an earlier package"));
        QCOMPARE(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), QStringList({".filler", "package.zip"}));
    }
};

BWK_TEST_MAIN(TestUpdatePackageDownload)
#include "tst_UpdatePackageDownload.moc"
