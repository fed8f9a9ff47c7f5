#include "ChildRun.h"
#include "FileFixtures.h"
#include "SmallDisk.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "platform/AtomicFileWriter.h"
#include "platform/UnfinishedWriteJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

    static struct stat StatusOf(const QString& path)
    {
        struct stat status
        {
        };
        ::lstat(QFile::encodeName(path).constData(), &status);
        return status;
    }

    // Nothing but the named files stays in the folder: no temporary file survives a failure.
    static QStringList FilesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    // Runs one of this program's child-only functions in a child process to its end; false when it failed or was
    // ended by a signal. The child's output is shown for a failure.
    static bool RunChild(const QString& function, const QMap<QString, QString>& arguments)
    {
        const auto child = ChildRun::Start(function, arguments);
        if (!child->waitForFinished(TestWaits::EventLoopMs)) {
            child->kill();
            child->waitForFinished();
        }
        const bool passed = child->exitStatus() == QProcess::NormalExit && child->exitCode() == 0;
        if (!passed) {
            qWarning("%s", child->readAll().constData());
        }
        return passed;
    }

    // A name of exactly bytes bytes in UTF-8, made of piece repeated and filled up with 'x'.
    static QString NameOfBytes(int bytes, const QString& piece)
    {
        QString name;
        while (name.toUtf8().size() + piece.toUtf8().size() <= bytes) {
            name += piece;
        }
        return name + QString(bytes - name.toUtf8().size(), QLatin1Char('x'));
    }

private Q_SLOTS:
    // Only the tests of the journal give it a folder.
    void cleanup() { UnfinishedWriteJournal::SetFolder(QString()); }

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
        QTest::newRow("owner-only keeps a group's rights") << 0660 << ownerOnly << 0660;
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

    // A link, a chain of links (relative and absolute) and a link to a file not there yet: the file the last link
    // names is written, every link stays a link, and nothing is left beside either.
    void writesThroughSymbolicLinks_data()
    {
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("one relative link") << QStringList{QStringLiteral("sync/notes.bwk")} << true;
        QTest::newRow("a chain") << QStringList{QStringLiteral("middle.lnk"), QStringLiteral("@sync/notes.bwk")}
                                 << true;
        QTest::newRow("a link to a file not there yet") << QStringList{QStringLiteral("sync/notes.bwk")} << false;
    }

    void writesThroughSymbolicLinks()
    {
        QFETCH(QStringList, links);
        QFETCH(bool, targetExists);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sync")));
        const QString target = dir.filePath(QStringLiteral("sync/notes.bwk"));
        if (targetExists) {
            QVERIFY(AtomicFileWriter::WriteWhole(target, "old", AtomicFileWriter::Access::OwnerOnly, nullptr));
        }
        // Each link names the next; "@" makes the name absolute.
        QString path = dir.filePath(QStringLiteral("notes.bwk"));
        QStringList linkPaths{path};
        for (const QString& link : links) {
            const QString next = link.startsWith(u'@') ? dir.filePath(link.mid(1)) : link;
            QCOMPARE(::symlink(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()), 0);
            path = QDir(dir.path()).filePath(next);
            linkPaths.append(path);
        }

        QString error;
        QVERIFY2(AtomicFileWriter::WriteWhole(dir.filePath(QStringLiteral("notes.bwk")), "new",
                                              AtomicFileWriter::Access::OwnerOnly, &error),
                 qPrintable(error));
        QCOMPARE(ContentOf(target), QByteArrayLiteral("new"));
        for (const QString& link : linkPaths.mid(0, links.size())) {
            QVERIFY2(S_ISLNK(StatusOf(link).st_mode), qPrintable(link));
        }
        QCOMPARE(FilesIn(dir.filePath(QStringLiteral("sync"))), QStringList{QStringLiteral("notes.bwk")});
        QCOMPARE(FilesIn(dir.path()).size(), links.size());
    }

    void aLinkLoopIsRefusedWithItsReason()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("a"));
        QCOMPARE(::symlink("b", QFile::encodeName(first).constData()), 0);
        QCOMPARE(::symlink("a", QFile::encodeName(dir.filePath(QStringLiteral("b"))).constData()), 0);
        QString error;
        QVERIFY(!AtomicFileWriter::WriteWhole(first, "x", AtomicFileWriter::Access::AsOrdinaryFile, &error));
        // The system's own reason, in the user's language.
        QCOMPARE(error, qt_error_string(ELOOP));
        QVERIFY(S_ISLNK(StatusOf(first).st_mode));
    }

    // A file shared with a group (and one of another owner) keeps its owner, group and mode under either access.
    void replacedFileKeepsItsOwnerAndGroup_data()
    {
        QTest::addColumn<int>("access");
        QTest::newRow("owner-only") << int(AtomicFileWriter::Access::OwnerOnly);
        QTest::newRow("ordinary") << int(AtomicFileWriter::Access::AsOrdinaryFile);
    }

    void replacedFileKeepsItsOwnerAndGroup()
    {
        QFETCH(int, access);
        if (::geteuid() != 0) {
            QSKIP("giving a file to another owner and group needs root");
        }
        const group* shared = ::getgrnam("users");
        shared = shared != nullptr ? shared : ::getgrnam("nogroup");
        const passwd* other = ::getpwnam("nobody");
        if (shared == nullptr || other == nullptr) {
            QSKIP("no group 'users' or 'nogroup', or no user 'nobody'");
        }
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("shared.bwk"));
        QVERIFY(AtomicFileWriter::WriteWhole(target, "old", AtomicFileWriter::Access::OwnerOnly, nullptr));
        const QByteArray native = QFile::encodeName(target);
        QCOMPARE(::chown(native.constData(), other->pw_uid, shared->gr_gid), 0);
        QCOMPARE(::chmod(native.constData(), 0660), 0);

        QString error;
        QVERIFY2(AtomicFileWriter::WriteWhole(target, "new", AtomicFileWriter::Access(access), &error),
                 qPrintable(error));
        const struct stat status = StatusOf(target);
        QCOMPARE(ContentOf(target), QByteArrayLiteral("new"));
        QCOMPARE(status.st_uid, other->pw_uid);
        QCOMPARE(status.st_gid, shared->gr_gid);
        QCOMPARE(int(status.st_mode & 07777), 0660);
    }

    // Root may write anything, so the user who may not write a read-only file is a child dropped to "nobody".
    void aReadOnlyFileIsRefused()
    {
        const passwd* nobody = ::getpwnam("nobody");
        if (::geteuid() != 0 || nobody == nullptr) {
            QSKIP("needs root and the user 'nobody'");
        }
        QTemporaryDir dir;
        // The folder takes new files from anyone: only the file's own mode stands in the way.
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        const QString target = dir.filePath(QStringLiteral("read-only.txt"));
        QVERIFY(AtomicFileWriter::WriteWhole(target, "kept", AtomicFileWriter::Access::AsOrdinaryFile, nullptr));
        QCOMPARE(::chown(QFile::encodeName(target).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0444), 0);

        QVERIFY(RunChild(QStringLiteral("childWritesAsNobody"), {{QStringLiteral("path"), target}}));
        QCOMPARE(ContentOf(target), QByteArrayLiteral("kept"));
        QCOMPARE(FilesIn(dir.path()), QStringList{QStringLiteral("read-only.txt")});
    }

    void childWritesAsNobody()
    {
        if (!ChildRun::IsChild()) {
            QSKIP("runs in a child process only");
        }
        const passwd* nobody = ::getpwnam("nobody");
        QVERIFY(nobody != nullptr);
        QCOMPARE(::setgroups(0, nullptr), 0);
        QCOMPARE(::setgid(nobody->pw_gid), 0);
        QCOMPARE(::setuid(nobody->pw_uid), 0);
        QString error;
        QVERIFY(!AtomicFileWriter::WriteWhole(ChildRun::Argument(QStringLiteral("path")), "replaced",
                                              AtomicFileWriter::Access::AsOrdinaryFile, &error));
        QCOMPARE(error, QStringLiteral("Permission denied"));
    }

    // Names up to the file system's limit are written and replaced; a killed writer's leftover keeps within the limit
    // too and is told apart from that of another long name that starts alike.
    void longNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("232 bytes") << NameOfBytes(232, QStringLiteral("n"));
        QTest::newRow("250 bytes") << NameOfBytes(250, QStringLiteral("n"));
        QTest::newRow("255 bytes") << NameOfBytes(255, QStringLiteral("n"));
        QTest::newRow("255 bytes of two- and four-byte characters")
            << NameOfBytes(255, QStringLiteral("\u00e9\U0001F600"));
    }

    void longNames()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString target = dir.filePath(name);
        QString error;
        QVERIFY2(AtomicFileWriter::WriteWhole(target, "first", AtomicFileWriter::Access::OwnerOnly, &error),
                 qPrintable(error));
        QVERIFY2(AtomicFileWriter::WriteWhole(target, "second", AtomicFileWriter::Access::OwnerOnly, &error),
                 qPrintable(error));
        QCOMPARE(ContentOf(target), QByteArrayLiteral("second"));

        QString alike = name;
        alike.back() = alike.back() == u'x' ? u'y' : u'x';
        const QString alikeTarget = dir.filePath(alike);
        for (const QString& path : {target, alikeTarget}) {
            QVERIFY(ChildRun::RunUntilKilled(QStringLiteral("childIsKilledWhileWriting"),
                                             {{QStringLiteral("path"), path}}));
        }
        QCOMPARE(FilesIn(dir.path()).size(), 3);
        for (const QString& leftover : FilesIn(dir.path())) {
            QVERIFY(leftover.toUtf8().size() <= 255);
        }
        QCOMPARE(AtomicFileWriter::RemoveUnfinishedOf(target), 1);
        QCOMPARE(AtomicFileWriter::RemoveUnfinishedOf(alikeTarget), 1);
        QCOMPARE(FilesIn(dir.path()), QStringList{name});
    }

    void childIsKilledWhileWriting()
    {
        if (!ChildRun::IsChild()) {
            QSKIP("runs in a child process only");
        }
        QFAIL(qPrintable(WriteUntilKilled(ChildRun::Argument(QStringLiteral("path")),
                                          ChildRun::Argument(QStringLiteral("journal")))));
    }

    // Writers killed before their commit, in a folder outside the journal's: the start's sweep removes the temporary
    // file that an entry names and that is still the very file recorded. A file of the same form that no entry names,
    // a leftover replaced by another file under its name, and a link put at a recorded path (naming the recorded file
    // itself) all stay. Every entry goes, a garbled one too.
    void theJournalRemovesWhatKilledWritersLeft()
    {
        QTemporaryDir system;
        QTemporaryDir documents;
        const QString journal = QDir(system.path()).filePath(QStringLiteral("UnfinishedWrites"));
        const auto leftoverOf = [&](const QString& name) {
            if (!ChildRun::RunUntilKilled(
                    QStringLiteral("childIsKilledWhileWriting"),
                    {{QStringLiteral("path"), documents.filePath(name)}, {QStringLiteral("journal"), journal}})) {
                return QString();
            }
            const QStringList names = FilesIn(documents.path());
            const auto own = std::find_if(names.begin(), names.end(), [&](const QString& file) {
                return AtomicFileWriter::IsUnfinishedOf(file, name);
            });
            return own != names.end() ? documents.filePath(*own) : QString();
        };
        const QString killed = leftoverOf(QStringLiteral("export.txt"));
        const QString replaced = leftoverOf(QStringLiteral("report.pdf"));
        const QString linked = leftoverOf(QStringLiteral("notes.rtf"));
        QVERIFY(!killed.isEmpty() && !replaced.isEmpty() && !linked.isEmpty());
        QCOMPARE(FilesIn(journal).size(), 3);
        QCOMPARE(ModeOf(journal), 0700);

        const QString unnamed =
            documents.filePath(QStringLiteral("other.txt.k2") + AtomicFileWriter::UnfinishedSuffix());
        QVERIFY(QFile(unnamed).open(QIODevice::WriteOnly));
        // Made while the leftover still exists, so that the newcomer cannot take over its inode.
        const QString newcomer = documents.filePath(QStringLiteral("newcomer"));
        QVERIFY(AtomicFileWriter::WriteWhole(newcomer, "another program's", AtomicFileWriter::Access::AsOrdinaryFile,
                                             nullptr));
        QCOMPARE(::rename(QFile::encodeName(newcomer).constData(), QFile::encodeName(replaced).constData()), 0);
        const QString moved = documents.filePath(QStringLiteral("moved"));
        QCOMPARE(::rename(QFile::encodeName(linked).constData(), QFile::encodeName(moved).constData()), 0);
        QCOMPARE(::symlink(QFile::encodeName(moved).constData(), QFile::encodeName(linked).constData()), 0);
        QFile garbled(QDir(journal).filePath(QStringLiteral("garbled.entry")));
        QVERIFY(garbled.open(QIODevice::WriteOnly) && garbled.write("12 x\n") == 5);
        garbled.close();
        // An entry that names, by its true device and inode, a file that no writer made.
        const QString precious = documents.filePath(QStringLiteral("precious.txt"));
        QVERIFY(AtomicFileWriter::WriteWhole(precious, "mine", AtomicFileWriter::Access::AsOrdinaryFile, nullptr));
        const struct stat preciousStatus = StatusOf(precious);
        QFile forged(QDir(journal).filePath(QStringLiteral("forged.entry")));
        QVERIFY(forged.open(QIODevice::WriteOnly));
        forged.write(QByteArray::number(quint64(preciousStatus.st_dev)) + ' ' +
                     QByteArray::number(quint64(preciousStatus.st_ino)) + '\n' + QFile::encodeName(precious));
        forged.close();

        UnfinishedWriteJournal::SetFolder(journal);
        QCOMPARE(UnfinishedWriteJournal::RemoveLeftovers(), 1);
        QVERIFY(!QFileInfo::exists(killed));
        QVERIFY(QFileInfo::exists(unnamed));
        QCOMPARE(ContentOf(replaced), QByteArrayLiteral("another program's"));
        QVERIFY(S_ISLNK(StatusOf(linked).st_mode));
        QCOMPARE(ContentOf(moved), QByteArrayLiteral("torn"));
        QCOMPARE(ContentOf(precious), QByteArrayLiteral("mine"));
        QCOMPARE(QDir(journal).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // An entry lasts exactly as long as its write: a live writer's stays through a sweep (and its file with it), a
    // committed or discarded one leaves none. A journal that takes no entry costs the write nothing.
    void theJournalNamesOnlyWritesAtWork()
    {
        QTemporaryDir dir;
        const QString journal = dir.filePath(QStringLiteral("journal"));
        UnfinishedWriteJournal::SetFolder(journal);
        const QString target = dir.filePath(QStringLiteral("out.txt"));
        AtomicFileWriter live(target);
        QVERIFY(live.Open());
        QVERIFY(live.Device().write("live") == 4);
        QCOMPARE(FilesIn(journal).size(), 1);
        QCOMPARE(UnfinishedWriteJournal::RemoveLeftovers(), 0);
        QCOMPARE(FilesIn(journal).size(), 1);
        QVERIFY(QFileInfo::exists(live.TemporaryPath()));
        QVERIFY2(live.Commit(), qPrintable(live.ErrorString()));
        QCOMPARE(FilesIn(journal), QStringList());
        {
            AtomicFileWriter discarded(target);
            QVERIFY(discarded.Open());
            QCOMPARE(FilesIn(journal).size(), 1);
        }
        QCOMPARE(FilesIn(journal), QStringList());

        // A folder that cannot be made, even by root: its parent is a file.
        UnfinishedWriteJournal::SetFolder(QDir(target).filePath(QStringLiteral("journal")));
        QString error;
        QVERIFY2(AtomicFileWriter::WriteWhole(target, "unrecorded", AtomicFileWriter::Access::AsOrdinaryFile, &error),
                 qPrintable(error));
        QCOMPARE(ContentOf(target), QByteArrayLiteral("unrecorded"));
        QCOMPARE(FilesIn(dir.path()), QStringList{QStringLiteral("out.txt")});
    }

    // A full disk is named as the system names it, also when the whole content goes in one write.
    void writeWholeNamesAFullDisk()
    {
        SmallDisk disk(64 * 1024);
        if (!disk.IsMounted()) {
            QSKIP(qPrintable(disk.Reason()));
        }
        QString error;
        QVERIFY(!AtomicFileWriter::WriteWhole(QDir(disk.Path()).filePath(QStringLiteral("big")),
                                              QByteArray(256 * 1024, 'b'), AtomicFileWriter::Access::AsOrdinaryFile,
                                              &error));
        QCOMPARE(error, QStringLiteral("No space left on device"));
        QVERIFY(FilesIn(disk.Path()).isEmpty());
    }

    // A write past the process's file-size limit fails with its reason; the program goes on.
    void aFileSizeLimitFailsTheWrite()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("export.txt"));
        QVERIFY(AtomicFileWriter::WriteWhole(target, "kept", AtomicFileWriter::Access::AsOrdinaryFile, nullptr));
        QVERIFY(RunChild(QStringLiteral("childWritesPastItsFileSizeLimit"), {{QStringLiteral("path"), target}}));
        QCOMPARE(ContentOf(target), QByteArrayLiteral("kept"));
        QCOMPARE(FilesIn(dir.path()), QStringList{QStringLiteral("export.txt")});
    }

    void childWritesPastItsFileSizeLimit()
    {
        if (!ChildRun::IsChild()) {
            QSKIP("runs in a child process only");
        }
        AtomicFileWriter::ReportFileSizeLimitAsError();
        rlimit limit{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        limit.rlim_cur = 64 * 1024;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        QString error;
        QVERIFY(!AtomicFileWriter::WriteWhole(ChildRun::Argument(QStringLiteral("path")), QByteArray(256 * 1024, 'b'),
                                              AtomicFileWriter::Access::AsOrdinaryFile, &error));
        QCOMPARE(error, qt_error_string(EFBIG));
    }

    // Leftovers are matched by their name as it stands: a name holding a pattern's characters finds its own, and
    // neither the finished file nor another target's leftover goes.
    void leftoversOfKilledWritersAreRemoved()
    {
        QTemporaryDir dir;
        const QString unfinished = AtomicFileWriter::UnfinishedSuffix();
        const QStringList kept{QStringLiteral("a.burrow"), QStringLiteral("b.burrow.x1") + unfinished,
                               QStringLiteral("n1.burrow.k2") + unfinished};
        const QStringList torn{QStringLiteral("a.burrow.k2") + unfinished, QStringLiteral("a.burrow.z9") + unfinished,
                               QStringLiteral("n[1].burrow.q7") + unfinished};
        for (const QString& name : kept + torn) {
            QVERIFY(QFile(dir.filePath(name)).open(QIODevice::WriteOnly));
        }
        QCOMPARE(AtomicFileWriter::RemoveUnfinished(dir.path(), QStringLiteral("a.burrow.")), 2);
        QCOMPARE(AtomicFileWriter::RemoveUnfinishedOf(dir.filePath(QStringLiteral("n[1].burrow"))), 1);
        QStringList expected = kept;
        expected.sort();
        QCOMPARE(FilesIn(dir.path()), expected);
    }

    // A writer still at work is not a killed one: a second writer of the same target, and the leftover sweeps, leave
    // its temporary file alone, and both can finish.
    void aLiveWritersFileIsNoLeftover()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("out.rtf"));
        AtomicFileWriter first(target);
        QVERIFY(first.Open());
        QVERIFY(first.Device().write("first") == 5);
        AtomicFileWriter second(target);
        QVERIFY(second.Open());
        QCOMPARE(AtomicFileWriter::RemoveUnfinishedOf(target), 0);
        QCOMPARE(AtomicFileWriter::RemoveUnfinished(dir.path(), QString()), 0);
        QVERIFY(QFileInfo::exists(first.TemporaryPath()));
        QVERIFY2(first.Commit(), qPrintable(first.ErrorString()));
        QVERIFY(second.Device().write("second") == 6);
        QVERIFY2(second.Commit(), qPrintable(second.ErrorString()));
        QCOMPARE(FilesIn(dir.path()), QStringList{QStringLiteral("out.rtf")});
    }
};

BWK_TEST_MAIN(TestAtomicFileWriter)
#include "tst_AtomicFileWriter.moc"
