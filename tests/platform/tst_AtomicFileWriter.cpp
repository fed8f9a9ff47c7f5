#include "SmallDisk.h"
#include "TestMain.h"
#include "platform/AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

class TestAtomicFileWriter : public QObject
{
    Q_OBJECT

private:
    static QByteArray ContentOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<missing>");
    }

    static int ModeOf(const QString& path)
    {
        struct stat status
        {
        };
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
    }

    // Nothing but the named files stays in the folder: no temporary file survives a failure.
    static QStringList FilesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private Q_SLOTS:
    void writesAndReplacesTheTarget()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("export.txt"));
        QString error;
        QVERIFY(AtomicFileWriter::WriteWhole(target, "first", AtomicFileWriter::Access::AsOrdinaryFile, &error));
        QVERIFY(
            AtomicFileWriter::WriteWhole(target, "second version", AtomicFileWriter::Access::AsOrdinaryFile, &error));
        QCOMPARE(ContentOf(target), QByteArrayLiteral("second version"));
        QCOMPARE(FilesIn(dir.path()), QStringList{QStringLiteral("export.txt")});
    }

    void modes_data()
    {
        QTest::addColumn<int>("existingMode");
        QTest::addColumn<int>("access");
        QTest::addColumn<int>("expectedMode");
        const int ownerOnly = int(AtomicFileWriter::Access::OwnerOnly);
        const int ordinary = int(AtomicFileWriter::Access::AsOrdinaryFile);
        QTest::newRow("new owner-only file") << -1 << ownerOnly << 0600;
        QTest::newRow("owner-only over a readable file") << 0644 << ownerOnly << 0600;
        QTest::newRow("ordinary new file follows the umask") << -1 << ordinary << (0666 & ~0022);
        QTest::newRow("ordinary file keeps the replaced mode") << 0640 << ordinary << 0640;
    }

    void modes()
    {
        QFETCH(int, existingMode);
        QFETCH(int, access);
        QFETCH(int, expectedMode);
        const mode_t previousMask = ::umask(0022);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("file"));
        if (existingMode >= 0) {
            QVERIFY(AtomicFileWriter::WriteWhole(target, "old", AtomicFileWriter::Access::AsOrdinaryFile, nullptr));
            QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(existingMode)), 0);
        }
        const bool written = AtomicFileWriter::WriteWhole(target, "new", AtomicFileWriter::Access(access), nullptr);
        ::umask(previousMask);
        QVERIFY(written);
        QCOMPARE(ModeOf(target), expectedMode);
    }

    // A real full disk, at the first bytes and at the last: the old file stays byte for byte, the reason is the
    // system's, and no temporary file is left.
    void fullDiskLeavesTheOldFile_data()
    {
        QTest::addColumn<qint64>("newSize");
        QTest::addColumn<qint64>("leaveFree");
        QTest::newRow("no room at all") << qint64(10000) << qint64(0);
        QTest::newRow("room for all but the last bytes") << qint64(64 * 1024 + 100) << qint64(64 * 1024);
    }

    void fullDiskLeavesTheOldFile()
    {
        QFETCH(qint64, newSize);
        QFETCH(qint64, leaveFree);
        SmallDisk disk(1024 * 1024);
        if (!disk.IsMounted()) {
            QSKIP(qPrintable(disk.Reason()));
        }
        const QString target = QDir(disk.Path()).filePath(QStringLiteral("notes.txt"));
        const QByteArray old(5000, 'o');
        QVERIFY(AtomicFileWriter::WriteWhole(target, old, AtomicFileWriter::Access::AsOrdinaryFile, nullptr));
        QVERIFY(disk.FillLeaving(leaveFree));

        AtomicFileWriter writer(target);
        QVERIFY(writer.Open());
        writer.Device().write(QByteArray(newSize, 'n'));
        QVERIFY(!writer.Commit());
        QCOMPARE(writer.ErrorString(), QStringLiteral("No space left on device"));
        QCOMPARE(ContentOf(target), old);
        QCOMPARE(FilesIn(disk.Path()), (QStringList{QStringLiteral(".filler"), QStringLiteral("notes.txt")}));
    }

    void targetUntouchedUntilCommitAndDiscardedWithoutIt()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("report.txt"));
        QVERIFY(AtomicFileWriter::WriteWhole(target, "kept", AtomicFileWriter::Access::AsOrdinaryFile, nullptr));
        {
            AtomicFileWriter writer(target);
            QVERIFY(writer.Open());
            writer.Device().write("never committed");
            writer.Device().flush();
            QCOMPARE(ContentOf(target), QByteArrayLiteral("kept"));
            QVERIFY(QFileInfo::exists(writer.TemporaryPath()));
        }
        QCOMPARE(ContentOf(target), QByteArrayLiteral("kept"));
        QCOMPARE(FilesIn(dir.path()), QStringList{QStringLiteral("report.txt")});
    }

    void writtenByNameThenCommitted()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("print.pdf"));
        AtomicFileWriter writer(target);
        QVERIFY(writer.Open());
        writer.Device().close();
        QFile byName(writer.TemporaryPath());
        QVERIFY(byName.open(QIODevice::WriteOnly));
        byName.write("%PDF-1.4 whole");
        byName.close();
        QVERIFY2(writer.Commit(), qPrintable(writer.ErrorString()));
        QCOMPARE(ContentOf(target), QByteArrayLiteral("%PDF-1.4 whole"));
    }

    void leftoversOfKilledWritersAreRemoved()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("a.burrow"));
        QVERIFY(AtomicFileWriter::WriteWhole(target, "project", AtomicFileWriter::Access::OwnerOnly, nullptr));
        QVERIFY(AtomicFileWriter::WriteWhole(
            dir.filePath(QStringLiteral("b.burrow.x1") + AtomicFileWriter::UnfinishedSuffix()), "other project's",
            AtomicFileWriter::Access::OwnerOnly, nullptr));
        for (const QString& name : {QStringLiteral("a.burrow.k2"), QStringLiteral("a.burrow.z9")}) {
            QVERIFY(AtomicFileWriter::WriteWhole(dir.filePath(name + AtomicFileWriter::UnfinishedSuffix()), "torn",
                                                 AtomicFileWriter::Access::OwnerOnly, nullptr));
        }
        QCOMPARE(AtomicFileWriter::RemoveUnfinished(dir.path(), QStringLiteral("a.burrow.")), 2);
        QCOMPARE(FilesIn(dir.path()),
                 (QStringList{QStringLiteral("a.burrow"),
                              QStringLiteral("b.burrow.x1") + AtomicFileWriter::UnfinishedSuffix()}));
    }
};

BWK_TEST_MAIN(TestAtomicFileWriter)
#include "tst_AtomicFileWriter.moc"
