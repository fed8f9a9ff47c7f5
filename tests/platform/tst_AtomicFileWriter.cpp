#include "ChildRun.h"
#include "FileFixtures.h"
#include "SmallDisk.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "platform/AtomicFileWriter.h"
#include "platform/Database.h"
#include "platform/UnfinishedWriteJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

    // A child running as root becomes "nobody", for whom the files' modes count; any other user stays who it is.
    static bool DropRootToNobody()
    {
        if (::geteuid() != 0) {
            return true;
        }
        const passwd* nobody = ::getpwnam("nobody");
        return nobody != nullptr && ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
               ::setuid(nobody->pw_uid) == 0;
    }

    // The files in folder that were not in before.
    static QStringList NewFilesIn(const QString& folder, const QStringList& before)
    {
        QStringList added = FilesIn(folder);
        added.removeIf([&before](const QString& name) { return before.contains(name); });
        return added;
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

    // Root may write anything, so the user who may not write a read-only file is a child dropped to "nobody"; an
    // ordinary user's child tries as that user.
    void aReadOnlyFileIsRefused()
    {
        const passwd* nobody = ::getpwnam("nobody");
        const bool asRoot = ::geteuid() == 0;
        if (asRoot && nobody == nullptr) {
            QSKIP("root needs the user 'nobody'");
        }
        QTemporaryDir dir;
        // The folder takes new files from anyone: only the file's own mode stands in the way.
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        const QString target = dir.filePath(QStringLiteral("read-only.txt"));
        QVERIFY(AtomicFileWriter::WriteWhole(target, "kept", AtomicFileWriter::Access::AsOrdinaryFile, nullptr));
        if (asRoot) {
            QCOMPARE(::chown(QFile::encodeName(target).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0444), 0);

        QVERIFY(RunChild(QStringLiteral("childWritesAsAnOrdinaryUser"), {{QStringLiteral("path"), target}}));
        QCOMPARE(ContentOf(target), QByteArrayLiteral("kept"));
        QCOMPARE(FilesIn(dir.path()), QStringList{QStringLiteral("read-only.txt")});
    }

    void childWritesAsAnOrdinaryUser()
    {
        if (!ChildRun::IsChild()) {
            QSKIP("runs in a child process only");
        }
        QVERIFY(DropRootToNobody());
        QString error;
        QVERIFY(!AtomicFileWriter::WriteWhole(ChildRun::Argument(QStringLiteral("path")), "replaced",
                                              AtomicFileWriter::Access::AsOrdinaryFile, &error));
        QCOMPARE(error, QStringLiteral("Permission denied"));
    }

    // Names up to the file system's limit are written and replaced; a killed writer's leftover keeps within the limit
    // too, with room for the engine's journal beside it, and the start's sweep removes it by its record.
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
        QTemporaryDir system;
        const QString journal = system.filePath(QStringLiteral("journal"));
        const QString target = dir.filePath(name);
        QString error;
        QVERIFY2(AtomicFileWriter::WriteWhole(target, "first", AtomicFileWriter::Access::OwnerOnly, &error),
                 qPrintable(error));
        QVERIFY2(AtomicFileWriter::WriteWhole(target, "second", AtomicFileWriter::Access::OwnerOnly, &error),
                 qPrintable(error));
        QCOMPARE(ContentOf(target), QByteArrayLiteral("second"));

        QString alike = name;
        alike.back() = alike.back() == u'x' ? u'y' : u'x';
        for (const QString& path : {target, dir.filePath(alike)}) {
            QVERIFY(ChildRun::RunUntilKilled(QStringLiteral("childIsKilledWhileWriting"),
                                             {{QStringLiteral("path"), path}, {QStringLiteral("journal"), journal}}));
        }
        const QStringList leftovers = NewFilesIn(dir.path(), {name});
        QCOMPARE(leftovers.size(), 2);
        for (const QString& leftover : leftovers) {
            QVERIFY(leftover.toUtf8().size() + AtomicFileWriter::EngineJournalSuffix().size() <= 255);
        }
        UnfinishedWriteJournal::SetFolder(journal);
        QCOMPARE(UnfinishedWriteJournal::RemoveLeftovers(), 2);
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
            const QStringList before = FilesIn(documents.path());
            if (!ChildRun::RunUntilKilled(
                    QStringLiteral("childIsKilledWhileWriting"),
                    {{QStringLiteral("path"), documents.filePath(name)}, {QStringLiteral("journal"), journal}})) {
                return QString();
            }
            const QStringList added = NewFilesIn(documents.path(), before);
            return added.size() == 1 ? documents.filePath(added.constFirst()) : QString();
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

    // Files of the user's beside the target that look like temporary files stay through a write, a second one of the
    // same target and the start's sweep: only what a writer recorded goes.
    void filesOfTheTemporaryShapeStay()
    {
        QTemporaryDir dir;
        QTemporaryDir system;
        UnfinishedWriteJournal::SetFolder(system.filePath(QStringLiteral("journal")));
        const QString unfinished = AtomicFileWriter::UnfinishedSuffix();
        QStringList kept{QStringLiteral("notes.txt.old") + unfinished, QStringLiteral("notes.txt.v2") + unfinished,
                         QStringLiteral("notes.txt.draft") + unfinished, QStringLiteral("notes.txt.k2") + unfinished};
        for (const QString& name : kept) {
            QVERIFY(QFile(dir.filePath(name)).open(QIODevice::WriteOnly));
        }
        const QString target = dir.filePath(QStringLiteral("notes.txt"));
        for (const QByteArray& content : {QByteArrayLiteral("first"), QByteArrayLiteral("second")}) {
            QString error;
            QVERIFY2(AtomicFileWriter::WriteWhole(target, content, AtomicFileWriter::Access::AsOrdinaryFile, &error),
                     qPrintable(error));
        }
        QCOMPARE(UnfinishedWriteJournal::RemoveLeftovers(), 0);
        kept.append(QStringLiteral("notes.txt"));
        kept.sort();
        QCOMPARE(FilesIn(dir.path()), kept);
    }

    // Another running program writes the same target and shares the journal, as a second instance does: neither this
    // program's write of the target nor the start's sweep takes its temporary file, and its write still ends well.
    void anotherProgramsLiveWriteIsLeftAlone()
    {
        QTemporaryDir dir;
        QTemporaryDir system;
        const QString journal = system.filePath(QStringLiteral("journal"));
        const QString target = dir.filePath(QStringLiteral("out.rtf"));
        const auto child = ChildRun::Start(QStringLiteral("childWritesWhenTold"),
                                           {{QStringLiteral("path"), target}, {QStringLiteral("journal"), journal}});
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += child->readAll()).contains("the writer is open\n"), TestWaits::EventLoopMs);
        const QStringList live = NewFilesIn(dir.path(), {});
        QCOMPARE(live.size(), 1);

        QString error;
        QVERIFY2(AtomicFileWriter::WriteWhole(target, "mine", AtomicFileWriter::Access::AsOrdinaryFile, &error),
                 qPrintable(error));
        UnfinishedWriteJournal::SetFolder(journal);
        QCOMPARE(UnfinishedWriteJournal::RemoveLeftovers(), 0);
        QVERIFY(QFileInfo::exists(dir.filePath(live.constFirst())));
        QCOMPARE(FilesIn(journal).size(), 1);

        child->write("commit\n");
        QVERIFY(child->waitForFinished(TestWaits::EventLoopMs));
        QVERIFY2(child->exitStatus() == QProcess::NormalExit && child->exitCode() == 0, child->readAll().constData());
        QCOMPARE(ContentOf(target), QByteArrayLiteral("theirs"));
        QCOMPARE(FilesIn(dir.path()), QStringList{QStringLiteral("out.rtf")});
        QCOMPARE(FilesIn(journal), QStringList());
    }

    void childWritesWhenTold()
    {
        if (!ChildRun::IsChild()) {
            QSKIP("runs in a child process only");
        }
        UnfinishedWriteJournal::SetFolder(ChildRun::Argument(QStringLiteral("journal")));
        AtomicFileWriter writer(ChildRun::Argument(QStringLiteral("path")));
        QVERIFY2(writer.Open(), qPrintable(writer.ErrorString()));
        QVERIFY(writer.Device().write("theirs") == 6);
        std::fputs("the writer is open\n", stdout);
        std::fflush(stdout);
        char line[16] = {};
        QVERIFY(std::fgets(line, sizeof line, stdin) != nullptr);
        QVERIFY2(writer.Commit(), qPrintable(writer.ErrorString()));
    }

    // A temporary file that was opened as a database has the engine's journal beside it when its writer is killed in
    // a transaction; both go with the record.
    void theEnginesJournalGoesWithItsFile()
    {
        QTemporaryDir dir;
        QTemporaryDir system;
        const QString journal = system.filePath(QStringLiteral("journal"));
        QVERIFY(ChildRun::RunUntilKilled(QStringLiteral("childIsKilledInATransaction"),
                                         {{QStringLiteral("path"), dir.filePath(QStringLiteral("settings.db"))},
                                          {QStringLiteral("journal"), journal}}));
        const QStringList left = FilesIn(dir.path());
        QCOMPARE(left.size(), 2);
        QVERIFY2(left.constLast().endsWith(QStringLiteral("-journal")), qPrintable(left.join(u' ')));
        UnfinishedWriteJournal::SetFolder(journal);
        QCOMPARE(UnfinishedWriteJournal::RemoveLeftovers(), 1);
        QCOMPARE(FilesIn(dir.path()), QStringList());
    }

    void childIsKilledInATransaction()
    {
        if (!ChildRun::IsChild()) {
            QSKIP("runs in a child process only");
        }
        UnfinishedWriteJournal::SetFolder(ChildRun::Argument(QStringLiteral("journal")));
        AtomicFileWriter writer(ChildRun::Argument(QStringLiteral("path")), AtomicFileWriter::Access::OwnerOnly);
        QVERIFY(writer.Open());
        Database database;
        QVERIFY(database.Connect(writer.TemporaryPath(), QByteArrayLiteral("a test key")));
        QVERIFY(database.Execute(QStringLiteral("CREATE TABLE t (v)")));
        QVERIFY(database.Execute(QStringLiteral("BEGIN")));
        QVERIFY(database.Execute(QStringLiteral("INSERT INTO t VALUES (randomblob(100000))")));
        QVERIFY(database.Execute(QStringLiteral("UPDATE t SET v = randomblob(200000)")));
        ChildRun::KillSelf();
    }

    // A temporary file that cannot be removed (its folder no longer takes changes) keeps its entry, and the next
    // sweep, once the folder takes changes again, removes it.
    void aFileThatCannotBeRemovedKeepsItsEntry()
    {
        QTemporaryDir base;
        // Open to the child, who may run as "nobody".
        QCOMPARE(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
        const QString folder = base.filePath(QStringLiteral("documents"));
        const QString journalParent = base.filePath(QStringLiteral("system"));
        QVERIFY(QDir().mkdir(folder) && QDir().mkdir(journalParent));
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (nobody == nullptr) {
                QSKIP("root needs the user 'nobody'");
            }
            for (const QString& path : {folder, journalParent}) {
                QCOMPARE(::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid), 0);
            }
        }
        QVERIFY(RunChild(QStringLiteral("childCannotRemoveItsFile"),
                         {{QStringLiteral("folder"), folder},
                          {QStringLiteral("journal"), QDir(journalParent).filePath(QStringLiteral("journal"))}}));
    }

    void childCannotRemoveItsFile()
    {
        if (!ChildRun::IsChild()) {
            QSKIP("runs in a child process only");
        }
        QVERIFY(DropRootToNobody());
        const QString folder = ChildRun::Argument(QStringLiteral("folder"));
        const QString journal = ChildRun::Argument(QStringLiteral("journal"));
        UnfinishedWriteJournal::SetFolder(journal);
        {
            AtomicFileWriter writer(QDir(folder).filePath(QStringLiteral("out.txt")));
            QVERIFY(writer.Open());
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        }
        QCOMPARE(FilesIn(folder).size(), 1);
        QCOMPARE(FilesIn(journal).size(), 1);
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        QCOMPARE(UnfinishedWriteJournal::RemoveLeftovers(), 1);
        QCOMPARE(FilesIn(folder), QStringList());
        QCOMPARE(FilesIn(journal), QStringList());
    }

    // Links are followed as the system follows them: a linked folder and ".." in a relative link lead to the real
    // folder, where the data, the temporary file and its record go; a name that is not valid UTF-8 is written as it
    // is. A killed write through the same links leaves nothing after the sweep, and a file of the same name where the
    // link's text would point if read as text stays as it was.
    void linksAreResolvedByTheFileSystem_data()
    {
        QTest::addColumn<QByteArray>("link");
        QTest::addColumn<QByteArray>("real");
        QTest::newRow("a linked folder and a relative link with ..")
            << QByteArray("ydir/l7") << QByteArray("deep/x/target/f7");
        QTest::newRow("a name that is not UTF-8") << QByteArray("link.txt") << QByteArray("caf\351.txt");
    }

    void linksAreResolvedByTheFileSystem()
    {
        QFETCH(QByteArray, link);
        QFETCH(QByteArray, real);
        QTemporaryDir dir;
        QTemporaryDir system;
        const QString journal = system.filePath(QStringLiteral("journal"));
        const QByteArray base = QFile::encodeName(dir.path()) + '/';
        const auto make = [&](const QByteArray& path, const QByteArray& content) {
            QDir().mkpath(QFile::decodeName(base + path.left(path.lastIndexOf('/') + 1)));
            const int fd = ::open((base + path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const bool written = fd >= 0 && ::write(fd, content.constData(), size_t(content.size())) == content.size();
            ::close(fd);
            return written;
        };
        const auto read = [&](const QByteArray& path) {
            const int fd = ::open((base + path).constData(), O_RDONLY);
            QByteArray content(64, '\0');
            const ssize_t length = fd >= 0 ? ::read(fd, content.data(), 64) : -1;
            ::close(fd);
            return length >= 0 ? content.left(length) : QByteArray("<missing>");
        };
        QVERIFY(make(real, "old"));
        if (link.contains('/')) {
            // ydir -> deep/x/y, ydir/l7 -> ../target/f7: the real file is deep/x/target/f7, and target/f7 beside ydir
            // is another file that only a reading of the text would find.
            QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("deep/x/y")));
            QCOMPARE(::symlink("deep/x/y", (base + "ydir").constData()), 0);
            QCOMPARE(::symlink("../target/f7", (base + "ydir/l7").constData()), 0);
            QVERIFY(make("target/f7", "the user's"));
            QVERIFY(make("target/f7.k2.unfinished", "the user's"));
        } else {
            QCOMPARE(::symlink(real.constData(), (base + link).constData()), 0);
        }
        const QString linkPath = QFile::decodeName(base + link);
        QString error;
        QVERIFY2(AtomicFileWriter::WriteWhole(linkPath, "new", AtomicFileWriter::Access::AsOrdinaryFile, &error),
                 qPrintable(error));
        QCOMPARE(read(real), QByteArrayLiteral("new"));
        QVERIFY(ChildRun::RunUntilKilled(QStringLiteral("childIsKilledWhileWriting"),
                                         {{QStringLiteral("path"), linkPath}, {QStringLiteral("journal"), journal}}));
        UnfinishedWriteJournal::SetFolder(journal);
        QCOMPARE(UnfinishedWriteJournal::RemoveLeftovers(), 1);

        // Nothing beside the real file but itself (and the link), every link still a link, and the file the text
        // names untouched. Listed as the system spells the names: a name that is not UTF-8 has no other spelling.
        const QByteArray realFolder = base + real.left(real.lastIndexOf('/') + 1);
        QByteArrayList names;
        if (DIR* folder = ::opendir(realFolder.constData())) {
            while (const dirent* entry = ::readdir(folder)) {
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                    names.append(QByteArray(entry->d_name));
                }
            }
            ::closedir(folder);
        }
        std::sort(names.begin(), names.end());
        QByteArrayList expected{real.mid(real.lastIndexOf('/') + 1)};
        if (!link.contains('/')) {
            expected.append(link);
        }
        std::sort(expected.begin(), expected.end());
        QCOMPARE(names, expected);
        QVERIFY(S_ISLNK(StatusOf(linkPath).st_mode));
        if (link.contains('/')) {
            QCOMPARE(read("target/f7"), QByteArrayLiteral("the user's"));
            QCOMPARE(read("target/f7.k2.unfinished"), QByteArrayLiteral("the user's"));
        }
        // The temporary folder cannot remove a name it cannot spell.
        QCOMPARE(::unlink((base + real).constData()), 0);
    }

    // In a folder that everyone may write to and that keeps others' files, a link is followed only when it belongs to
    // the user or to the folder's owner: another user's link could name any file of the user's.
    void linksInASharedFolder_data()
    {
        QTest::addColumn<bool>("linkOfNobody");
        QTest::addColumn<bool>("folderOfNobody");
        QTest::addColumn<bool>("followed");
        QTest::newRow("another user's link") << true << false << false;
        QTest::newRow("the user's own link") << false << false << true;
        QTest::newRow("the folder owner's link") << true << true << true;
    }

    void linksInASharedFolder()
    {
        QFETCH(bool, linkOfNobody);
        QFETCH(bool, folderOfNobody);
        QFETCH(bool, followed);
        const passwd* nobody = ::getpwnam("nobody");
        if (::geteuid() != 0 || nobody == nullptr) {
            QSKIP("giving a link to another user needs root and the user 'nobody'");
        }
        QTemporaryDir shared;
        QTemporaryDir home;
        const QByteArray sharedPath = QFile::encodeName(shared.path());
        QCOMPARE(::chmod(sharedPath.constData(), 01777), 0);
        if (folderOfNobody) {
            QCOMPARE(::chown(sharedPath.constData(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        const QString thesis = home.filePath(QStringLiteral("thesis.txt"));
        QVERIFY(AtomicFileWriter::WriteWhole(thesis, "my thesis", AtomicFileWriter::Access::AsOrdinaryFile, nullptr));
        const QString link = shared.filePath(QStringLiteral("BWK_UserGuide_12345678.pdf"));
        QCOMPARE(::symlink(QFile::encodeName(thesis).constData(), QFile::encodeName(link).constData()), 0);
        if (linkOfNobody) {
            QCOMPARE(::lchown(QFile::encodeName(link).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        QString error;
        QCOMPARE(AtomicFileWriter::WriteWhole(link, "guide", AtomicFileWriter::Access::AsOrdinaryFile, &error),
                 followed);
        QCOMPARE(ContentOf(thesis), followed ? QByteArrayLiteral("guide") : QByteArrayLiteral("my thesis"));
        if (!followed) {
            QVERIFY2(error.contains(QStringLiteral("link of another user")), qPrintable(error));
        }
        QVERIFY(S_ISLNK(StatusOf(link).st_mode));
        QCOMPARE(FilesIn(shared.path()), QStringList{QStringLiteral("BWK_UserGuide_12345678.pdf")});
    }

    // A replace keeps the file's access control list (a user given rights of their own) and its extended attributes
    // of the user's namespace.
    void aReplaceKeepsTheAccessListAndAttributes()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("shared.txt"));
        QVERIFY(AtomicFileWriter::WriteWhole(target, "old", AtomicFileWriter::Access::AsOrdinaryFile, nullptr));
        const QByteArray native = QFile::encodeName(target);
        if (::setxattr(native.constData(), "user.origin", "scanner", 7, 0) != 0) {
            QSKIP(qPrintable(QStringLiteral("the file system takes no user attributes: ") + qt_error_string(errno)));
        }
        // The system's form of "user::rw-, user:daemon(1):rw-, group::r--, mask::rw-, other::---".
        const auto entry = [](quint16 tag, quint16 permissions, quint32 id) {
            QByteArray bytes(8, '\0');
            qToLittleEndian(tag, bytes.data());
            qToLittleEndian(permissions, bytes.data() + 2);
            qToLittleEndian(id, bytes.data() + 4);
            return bytes;
        };
        constexpr quint32 Unset = 0xffffffff;
        QByteArray acl(4, '\0');
        qToLittleEndian(quint32(2), acl.data());
        acl += entry(0x01, 6, Unset) + entry(0x02, 6, 1) + entry(0x04, 4, Unset) + entry(0x10, 6, Unset) +
               entry(0x20, 0, Unset);
        if (::setxattr(native.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0) != 0) {
            QSKIP(qPrintable(QStringLiteral("the file system takes no access lists: ") + qt_error_string(errno)));
        }
        const auto attribute = [&native](const char* name) {
            QByteArray value(256, '\0');
            const ssize_t length = ::getxattr(native.constData(), name, value.data(), size_t(value.size()));
            return length >= 0 ? value.left(length) : QByteArray("<none>");
        };

        QString error;
        QVERIFY2(AtomicFileWriter::WriteWhole(target, "new", AtomicFileWriter::Access::AsOrdinaryFile, &error),
                 qPrintable(error));
        QCOMPARE(ContentOf(target), QByteArrayLiteral("new"));
        QCOMPARE(attribute("user.origin"), QByteArrayLiteral("scanner"));
        QCOMPARE(attribute("system.posix_acl_access").toHex(), acl.toHex());
        QCOMPARE(ModeOf(target), 0660);
    }

    // The file-size signal is caught, not ignored: a program started from here gets its default back.
    void programsStartedGetTheFileSizeSignalsDefault() { QVERIFY(RunChild(QStringLiteral("childStartsAProgram"), {})); }

    void childStartsAProgram()
    {
        if (!ChildRun::IsChild()) {
            QSKIP("runs in a child process only");
        }
        AtomicFileWriter::ReportFileSizeLimitAsError();
        QProcess program;
        program.start(QStringLiteral("cat"), {QStringLiteral("/proc/self/status")});
        QVERIFY(program.waitForFinished(TestWaits::EventLoopMs));
        const QList<QByteArray> lines = program.readAllStandardOutput().split('\n');
        const auto ignored =
            std::find_if(lines.begin(), lines.end(), [](const QByteArray& line) { return line.startsWith("SigIgn:"); });
        QVERIFY(ignored != lines.end());
        bool read = false;
        const quint64 mask = ignored->mid(7).trimmed().toULongLong(&read, 16);
        QVERIFY(read);
        QCOMPARE(mask & (quint64(1) << (SIGXFSZ - 1)), quint64(0));
    }
};

BWK_TEST_MAIN(TestAtomicFileWriter)
#include "tst_AtomicFileWriter.moc"
