/*
 * Tests the tar container that VirtualVolume builds and unpacks. Entries go in through AddData or
 * AddFile, Finish completes the container, and ReadEntries, ListEntries or ExtractTo take it
 * apart, after which names, order and bytes are compared. RawTar supplies containers that
 * VirtualVolume itself would not build, by writing them directly with libarchive. The refusal
 * tests look for more than a failed call: they also check that the target folder stayed empty.
 * Files are kept in temporary folders, while locale and time zone are process-wide settings that
 * some tests change.
 */
#include "ScopedTimeZone.h"
#include "TestMain.h"
#include "platform/VirtualVolume.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <archive.h>
#include <archive_entry.h>
#include <clocale>
#include <unistd.h>

namespace {
// One entry for RawTar. The tests fill it by position, so the order of the fields is part of its
// use: path, type, content, link target and, for sparse entries, the declared size.
struct RawEntry
{
    // Bytes rather than a QString, so that a name can be given that is not valid UTF-8.
    QByteArray Path;
    int Type = AE_IFREG;
    QByteArray Content;
    // Makes a symbolic link when Type is AE_IFLNK; with any other type, a value that is not empty
    // makes a hard link.
    QByteArray LinkTarget;
    // When set: the size the entry declares, with only Content stored at its start and a hole after it.
    qint64 SparseSize = 0;
};

// Writes a tar exactly as told, bypassing every check of VirtualVolume, to stand for a hostile or foreign file.
QByteArray RawTar(const QList<RawEntry>& entries)
{
    // libarchive writes into this fixed block of 1 MiB and does not enlarge it, so all entries
    // with their headers must fit.
    QByteArray out(1 << 20, '\0');
    size_t used = 0;
    struct archive* a = archive_write_new();
    // This format writes plain ustar headers and adds pax headers just for entries that need them.
    archive_write_set_format_pax_restricted(a);
    archive_write_open_memory(a, out.data(), static_cast<size_t>(out.size()), &used);
    for (const RawEntry& raw : entries) {
        struct archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, raw.Path.constData());
        archive_entry_set_filetype(e, static_cast<unsigned>(raw.Type));
        archive_entry_set_perm(e, 0644);
        // A hard link has no file type of its own in libarchive: the entry stays a regular file,
        // and the target alone makes it a link.
        if (raw.Type == AE_IFLNK) {
            archive_entry_set_symlink(e, raw.LinkTarget.constData());
        } else if (!raw.LinkTarget.isEmpty()) {
            archive_entry_set_hardlink(e, raw.LinkTarget.constData());
        }
        archive_entry_set_size(e, raw.Type == AE_IFREG ? raw.Content.size() : 0);
        // Replaces the size set above by the declared one and marks just the first bytes as data.
        // The rest becomes a hole, which takes no room in the archive.
        if (raw.SparseSize > 0) {
            archive_entry_set_size(e, raw.SparseSize);
            archive_entry_sparse_add_entry(e, 0, raw.Content.size());
        }
        archive_write_header(a, e);
        if (raw.Type == AE_IFREG && !raw.Content.isEmpty()) {
            archive_write_data(a, raw.Content.constData(), static_cast<size_t>(raw.Content.size()));
        }
        archive_entry_free(e);
    }
    // Closing writes the end of the archive, so `used` holds the final length only from here on
    // and the buffer may not be cut earlier.
    archive_write_close(a);
    archive_write_free(a);
    out.truncate(static_cast<qsizetype>(used));
    return out;
}

QByteArray RandomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed gives the same sequence on every run, so a failure can be repeated.
    QRandomGenerator generator(4711);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// A file that cannot be opened gives the same empty result as an empty file. Where that matters, a
// check of FolderContents has to show that the file exists.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Succeeds only if all bytes were accepted. Opening for writing empties an existing file first,
// and the file is closed when the QFile goes out of scope.
bool WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Hidden and system entries are included so that names with a leading dot and broken links are not
// overlooked. A folder that does not exist gives an empty list, just like an empty one.
QStringList FolderContents(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}
} // namespace

// Lets the list be used as a column type in a test table. The macro has to stand outside any
// namespace and before the first use of the type.
Q_DECLARE_METATYPE(QList<RawEntry>)

class TestVirtualVolume : public QObject
{
    Q_OBJECT

private:
    // Names that only a pax header carries faithfully: non-ASCII, longer than the old 100-byte field.
    const QString m_unicodeName = QString::fromUtf8("Übersicht – 年報 ✔.pdf");
    // 184 bytes in all: too long for the 100-byte field, yet within the 255 bytes that common file
    // systems allow for a name.
    const QString m_longName = QString(180, QLatin1Char('n')) + QStringLiteral(".txt");

    QList<VirtualVolume::Entry> SampleEntries() const
    {
        // The content with NUL bytes is given with its length, 6, because a QByteArray made from
        // the bare literal would end at the first NUL and hold just "a".
        return {{QStringLiteral("a.pdf"), RandomBytes(1000)},
                {QStringLiteral("empty.txt"), QByteArray()},
                {QStringLiteral("nul bytes.bin"), QByteArray("a\0b\0\0c", 6)},
                {QStringLiteral(".hidden"), QByteArrayLiteral("dot")},
                {QStringLiteral("_private"), QByteArrayLiteral("underscore")},
                {m_unicodeName, QByteArrayLiteral("unicode")},
                {m_longName, QByteArrayLiteral("long")},
                // One name decomposed (as files made on a Mac arrive) and composed: two files, each under its own
                // name; a sequence that no standard form composes; a byte-order mark that begins a name.
                {QStringLiteral("Cafe\u0301.txt"), QByteArrayLiteral("first file")},
                {QStringLiteral("Caf\u00e9.txt"), QByteArrayLiteral("second file")},
                {QStringLiteral("u\u0308\u0301"), QByteArrayLiteral("marks")},
                {QStringLiteral("\uFEFFmark.txt"), QByteArrayLiteral("mark")}};
    }

private Q_SLOTS:
    void roundTripKeepsNamesOrderAndContent_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::newRow("UTF-8 locale") << QByteArrayLiteral("C.UTF-8");
        // Names must not depend on the locale the program happens to run in.
        QTest::newRow("C locale") << QByteArrayLiteral("C");
    }

    void roundTripKeepsNamesOrderAndContent()
    {
        QFETCH(QByteArray, locale);
        // setlocale returns a pointer to storage that a later call may overwrite, so the old name
        // is copied into a string before the locale changes.
        const std::string previous = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, locale.constData());

        const QList<VirtualVolume::Entry> entries = SampleEntries();
        VirtualVolume volume;
        for (const VirtualVolume::Entry& entry : entries) {
            QVERIFY2(volume.AddData(entry.Name, entry.Content), qPrintable(volume.ErrorMessage()));
        }
        QVERIFY(volume.Finish());
        QCOMPARE(volume.EntryCount(), entries.size());
        const QByteArray container = volume.TakeContainer();
        // "None" is among the inputs that brokenContainersAreRefused expects to be rejected, so a
        // filled volume must not produce it.
        QVERIFY(container != QByteArrayLiteral("None"));

        QList<VirtualVolume::Entry> read;
        QString error;
        QVERIFY2(VirtualVolume::ReadEntries(container, read, &error), qPrintable(error));
        QCOMPARE(read.size(), entries.size());
        for (int i = 0; i < entries.size(); ++i) {
            // QString compares code units, so the composed and the decomposed "Café" count as
            // different names and neither may come back as the other.
            QCOMPARE(read[i].Name, entries[i].Name);
            QCOMPARE(read[i].Content, entries[i].Content);
        }

        QTemporaryDir target;
        QStringList names;
        QVERIFY2(VirtualVolume::ExtractTo(container, target.path(), &names, &error), qPrintable(error));
        QStringList packed;
        for (const VirtualVolume::Entry& entry : entries) {
            packed.append(entry.Name);
            // For "empty.txt" this would also hold if the file were missing; the comparison of the
            // folder's contents at the end covers that case.
            QCOMPARE(ReadFile(target.filePath(entry.Name)), entry.Content);
        }
        QCOMPARE(names, packed);
        // `names` still holds the result of ExtractTo. The comparison after this call succeeds
        // only if ListEntries replaces the old list instead of adding to it.
        QVERIFY(VirtualVolume::ListEntries(container, names));
        QCOMPARE(names, packed);
        // What the list names is what the folder holds.
        packed.sort();
        // Also shows that no two entries ended up in one file, since the folder would then hold
        // fewer names than were packed.
        QCOMPARE(FolderContents(target.path()), packed);
        // The locale belongs to the whole process, so it is put back for the tests that follow.
        std::setlocale(LC_ALL, previous.c_str());
    }

    void largeFilesStreamFromDiskUnchanged()
    {
        QTemporaryDir source;
        // The extra 123 bytes keep the size from being a multiple of the 512-byte tar block. The
        // last block is then only partly filled and needs 389 bytes of padding.
        const QByteArray big = RandomBytes(21 * 1024 * 1024 + 123);
        QVERIFY(WriteFile(source.filePath(QStringLiteral("big.bin")), big));
        QVERIFY(WriteFile(source.filePath(QStringLiteral("small.txt")), QByteArrayLiteral("small")));

        VirtualVolume volume;
        // The hint covers the large file plus some room for headers, padding and the small file.
        volume.Reserve(big.size() + 4096);
        QVERIFY(volume.AddFile(QStringLiteral("big.bin"), source.filePath(QStringLiteral("big.bin"))));
        // The entry takes its name from the first argument, not from the file on disk, so
        // "small.txt" must come out as "renamed.txt".
        QVERIFY(volume.AddFile(QStringLiteral("renamed.txt"), source.filePath(QStringLiteral("small.txt"))));
        QVERIFY(volume.Finish());
        const QByteArray container = volume.TakeContainer();

        QTemporaryDir target;
        QString error;
        // A folder given with a closing separator is the same folder.
        QVERIFY2(VirtualVolume::ExtractTo(container, target.path() + QLatin1Char('/'), nullptr, &error),
                 qPrintable(error));
        QCOMPARE(FolderContents(target.path()),
                 (QStringList{QStringLiteral("big.bin"), QStringLiteral("renamed.txt")}));
        QVERIFY(ReadFile(target.filePath(QStringLiteral("big.bin"))) == big);
        QCOMPARE(ReadFile(target.filePath(QStringLiteral("renamed.txt"))), QByteArrayLiteral("small"));
    }

    // A machine without a zone's data would run the zone's tests in UTC, where they pass without testing anything.
    void aZoneThatCannotBeSetIsReported()
    {
        const ScopedTimeZone missing("Nowhere/Atlantis");
        QVERIFY(missing.Problem().contains(QLatin1String("Nowhere/Atlantis")));
    }

    // Files are read straight into the container: whatever room it was given, the result is byte for byte the
    // container built from the same bytes in memory (which goes through the archive library's own writes).
    void filesReadInPlaceGiveTheSameContainer_data()
    {
        QTest::addColumn<qint64>("hint");
        // The three entries hold 2,097,934 bytes together. 3 MiB has room for them and their
        // headers, while with 700 bytes or no hint the container has to grow while it is being
        // filled.
        QTest::newRow("room for all") << qint64(3 * 1024 * 1024);
        QTest::newRow("no hint") << qint64(0);
        QTest::newRow("too small a hint") << qint64(700);
    }

    void filesReadInPlaceGiveTheSameContainer()
    {
        QFETCH(qint64, hint);
        // A zone whose offset at the epoch differs from today's, where a file time read as a local date and time
        // comes back hours off; the container must carry the file system's time whatever the zone.
        const ScopedTimeZone zone("Pacific/Kiritimati");
        // Without this check, a system lacking the zone's data would run the test in another zone
        // and pass without having tested the conversion.
        QVERIFY2(zone.Problem().isEmpty(), qPrintable(zone.Problem()));
        // Several read steps in one file, a file smaller than a block, and an empty one.
        const QList<VirtualVolume::Entry> entries = {
            {QStringLiteral("big.bin"), RandomBytes(2 * 1024 * 1024 + 777)},
            {QStringLiteral("small.txt"), QByteArrayLiteral("small")},
            {QStringLiteral("empty"), QByteArray()},
        };
        QTemporaryDir source;
        VirtualVolume fromFiles;
        VirtualVolume fromMemory;
        fromFiles.Reserve(hint);
        for (const VirtualVolume::Entry& entry : entries) {
            const QString path = source.filePath(entry.Name);
            QVERIFY(WriteFile(path, entry.Content));
            // The file is opened again because setFileTime needs an open file. The time is set
            // after the content is written, as writing would change it again.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Data entries carry the time 0.
            QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(0), QFileDevice::FileModificationTime));
            file.close();
            // Starting at -1 makes a size that was never filled in show up even for the empty
            // file, where 0 is the right answer.
            qint64 stored = -1;
            QVERIFY2(fromFiles.AddFile(entry.Name, path, &stored), qPrintable(fromFiles.ErrorMessage()));
            QCOMPARE(stored, entry.Content.size());
            QVERIFY(fromMemory.AddData(entry.Name, entry.Content));
        }
        QVERIFY(fromFiles.Finish());
        QVERIFY(fromMemory.Finish());
        // Compares the containers as a whole, so headers, times, padding and end marks must agree
        // as well as the contents.
        QVERIFY(fromFiles.Container() == fromMemory.Container());
        QList<VirtualVolume::Entry> read;
        // Equal containers could still both be wrong in the same way, so one of them is also read
        // back.
        QVERIFY(VirtualVolume::ReadEntries(fromFiles.TakeContainer(), read));
        QCOMPARE(read.size(), entries.size());
        QVERIFY(read.front().Content == entries.front().Content);
    }

    void ordinaryToolsReadTheContainer()
    {
        const QString tar = QStandardPaths::findExecutable(QStringLiteral("tar"));
        if (tar.isEmpty()) {
            QSKIP("no tar program on this system");
        }
        VirtualVolume volume;
        QVERIFY(volume.AddData(m_unicodeName, QByteArrayLiteral("unicode")));
        QVERIFY(volume.AddData(m_longName, QByteArrayLiteral("long")));
        QVERIFY(volume.Finish());
        QTemporaryDir dir;
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("c.tar")), volume.Container()));

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // In the C locale, tar may print bytes outside ASCII as octal escapes, and the names would
        // no longer match. The variable is set for the child process only.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(environment);
        process.start(tar, {QStringLiteral("-tf"), dir.filePath(QStringLiteral("c.tar"))});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        // tar prints one name per line, in the order of the archive. The line feed after the last
        // name would give an empty part, which SkipEmptyParts drops.
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{m_unicodeName, m_longName}));
    }

    void invalidNamesAreNotAdded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("dot dot") << QStringLiteral("..");
        QTest::newRow("parent path") << QStringLiteral("../x");
        QTest::newRow("absolute") << QStringLiteral("/etc/x");
        QTest::newRow("subfolder") << QStringLiteral("a/b");
        QTest::newRow("backslash") << QStringLiteral("a\\b");
        // The NUL is added as a separate QChar. A name passed on as a C string would end there and
        // turn into "a".
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
        // 0xD800 is the first half of a surrogate pair. Without its second half it has no valid
        // UTF-8 form, so the name could not be stored faithfully.
        QTest::newRow("half a surrogate pair") << QString(QChar(0xD800)) + QStringLiteral("x");
        // Each of the 128 characters takes two bytes in UTF-8, 256 together and one more than the
        // usual limit of 255. A limit counted in characters would let this name pass.
        QTest::newRow("longer than a file name") << QString(128, QChar(0x00E9));
    }

    void invalidNamesAreNotAdded()
    {
        QFETCH(QString, name);
        // The static check and AddData are both tested, so that a name refused by one is not
        // accepted by the other.
        QVERIFY(!VirtualVolume::IsValidEntryName(name));
        VirtualVolume volume;
        QVERIFY(!volume.AddData(name, QByteArrayLiteral("x")));
        QVERIFY(!volume.ErrorMessage().isEmpty());
        // A volume that failed once refuses to produce a container with a gap in it.
        QVERIFY(!volume.AddData(QStringLiteral("fine"), QByteArrayLiteral("x")));
        QVERIFY(!volume.Finish());
    }

    void aNameIsAddedOnce()
    {
        VirtualVolume volume;
        QVERIFY(volume.AddData(QStringLiteral("a.txt"), QByteArrayLiteral("first")));
        QVERIFY(!volume.AddData(QStringLiteral("a.txt"), QByteArrayLiteral("second")));
        QVERIFY(volume.ErrorMessage().contains(QStringLiteral("a.txt")));
        // A duplicate counts as a failure of the whole volume: the first entry was added properly,
        // but no container can be finished any more.
        QVERIFY(!volume.Finish());
    }

    void entriesNeverShareAFile()
    {
        // Two names of one file (a hard link here; letter case or composition on some file systems): the second
        // entry would overwrite the first.
        QTemporaryDir target;
        QVERIFY(WriteFile(target.filePath(QStringLiteral("a.txt")), QByteArrayLiteral("old")));
        // link makes "b.txt" a second name of the same file and returns 0 on success. encodeName
        // turns the paths into the bytes the system call expects.
        QVERIFY(::link(QFile::encodeName(target.filePath(QStringLiteral("a.txt"))).constData(),
                       QFile::encodeName(target.filePath(QStringLiteral("b.txt"))).constData()) == 0);
        VirtualVolume volume;
        // The names differ, so the volume accepts both. That they lead to one file can be noticed
        // only when extracting into this folder.
        QVERIFY(volume.AddData(QStringLiteral("a.txt"), QByteArrayLiteral("first")));
        QVERIFY(volume.AddData(QStringLiteral("b.txt"), QByteArrayLiteral("second")));
        QVERIFY(volume.Finish());
        QString error;
        QVERIFY(!VirtualVolume::ExtractTo(volume.Container(), target.path(), nullptr, &error));
        // The message has to name "b.txt", the entry that would have replaced what "a.txt" had
        // just written.
        QVERIFY2(error.contains(QStringLiteral("b.txt")), qPrintable(error));
    }

    void missingSourceFileFails()
    {
        VirtualVolume volume;
        // A source that cannot be read fails the volume just as an invalid name does, so Finish
        // refuses as well.
        QVERIFY(!volume.AddFile(QStringLiteral("gone"), QStringLiteral("/nonexistent/gone")));
        QVERIFY(volume.ErrorMessage().contains(QStringLiteral("gone")));
        QVERIFY(!volume.Finish());
    }

    void hostileContainersWriteNothing_data()
    {
        QTest::addColumn<QList<RawEntry>>("entries");
        // In most rows the valid entry comes first. An extraction that checked entries only as it
        // wrote them would leave "good.txt" behind, which the empty-folder checks would reveal.
        const RawEntry good{QByteArrayLiteral("good.txt"), AE_IFREG, QByteArrayLiteral("good"), {}};
        QTest::newRow("parent path") << QList<RawEntry>{good, {"../escaped.txt", AE_IFREG, "bad", {}}};
        QTest::newRow("absolute path") << QList<RawEntry>{good, {"/tmp/escaped.txt", AE_IFREG, "bad", {}}};
        QTest::newRow("subfolder") << QList<RawEntry>{good, {"sub/escaped.txt", AE_IFREG, "bad", {}}};
        QTest::newRow("dot dot") << QList<RawEntry>{good, {"..", AE_IFREG, "bad", {}}};
        QTest::newRow("folder entry") << QList<RawEntry>{good, {"folder", AE_IFDIR, {}, {}}};
        // Here the link comes first, so a reader that judged the container by its valid last entry
        // would be caught too.
        QTest::newRow("symbolic link") << QList<RawEntry>{{"escaped.txt", AE_IFLNK, {}, "../escaped.txt"}, good};
        QTest::newRow("hard link") << QList<RawEntry>{good, {"escaped.txt", AE_IFREG, {}, "/etc/passwd"}};
        // AddData refuses a repeated name when packing, but a container from elsewhere can still
        // hold one, so reading needs its own check.
        QTest::newRow("one name twice") << QList<RawEntry>{good, {"good.txt", AE_IFREG, "other", {}}};
        // The byte 0xFF never occurs in UTF-8. The hex escape ends at the dot, which is not a hex
        // digit.
        QTest::newRow("name that is not UTF-8") << QList<RawEntry>{good, {"bad\xff.txt", AE_IFREG, "bad", {}}};
    }

    void hostileContainersWriteNothing()
    {
        QFETCH(QList<RawEntry>, entries);
        const QByteArray container = RawTar(entries);
        QTemporaryDir dir;
        // This folder does not exist yet, and a refused container must not even cause it to be
        // created.
        const QString target = dir.filePath(QStringLiteral("Attachments"));

        QString error;
        QVERIFY(!VirtualVolume::ExtractTo(container, target, nullptr, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(FolderContents(target), QStringList());
        // "../escaped.txt" seen from the target would land in this folder, so its being empty
        // rules out both that file and a newly created target.
        QCOMPARE(FolderContents(dir.path()), QStringList());
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/escaped.txt")));

        QList<VirtualVolume::Entry> read;
        // Reading and listing put nothing on disk, yet they must refuse the same containers, so
        // that all three ways in agree on what is valid.
        QVERIFY(!VirtualVolume::ReadEntries(container, read));
        QStringList names;
        QVERIFY(!VirtualVolume::ListEntries(container, names));
    }

    void sparseEntriesAreRefused()
    {
        // A few bytes that declare a terabyte: unpacked, they would fill the disk with zeros.
        const qint64 terabyte = qint64(1) << 40;
        // The fifth value of the second entry is its declared size: a terabyte, of which just the
        // four bytes of "data" are stored.
        const QByteArray container =
            RawTar({{QByteArrayLiteral("small.txt"), AE_IFREG, QByteArrayLiteral("ok"), {}},
                    {QByteArrayLiteral("huge.img"), AE_IFREG, QByteArrayLiteral("data"), {}, terabyte}});
        QTemporaryDir dir;
        QString error;
        QVERIFY(!VirtualVolume::ExtractTo(container, dir.path(), nullptr, &error));
        QVERIFY2(error.contains(QStringLiteral("huge.img")), qPrintable(error));
        // "small.txt" is valid and comes first, but it must not be written either: the refusal
        // applies to the container as a whole.
        QCOMPARE(FolderContents(dir.path()), QStringList());
        QList<VirtualVolume::Entry> read;
        QVERIFY(!VirtualVolume::ReadEntries(container, read, &error));
        QVERIFY2(error.contains(QStringLiteral("huge.img")), qPrintable(error));
    }

    void brokenContainersAreRefused_data()
    {
        QTest::addColumn<QByteArray>("container");
        VirtualVolume volume;
        volume.AddData(QStringLiteral("a.txt"), RandomBytes(5000));
        volume.Finish();
        const QByteArray whole = volume.Container();
        // No bytes at all is not the same as a volume without entries, which
        // emptyVolumeIsAValidContainer expects to be accepted.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("None") << QByteArrayLiteral("None");
        QTest::newRow("garbage") << RandomBytes(4096);
        // 2048 bytes reach past the header but end well before the 5000 bytes of content do, so
        // the entry starts properly and then breaks off.
        QTest::newRow("cut in the content") << whole.left(2048);
        // A tar header takes 512 bytes, so 300 do not even hold one completely.
        QTest::newRow("cut in the header") << whole.left(300);
    }

    void brokenContainersAreRefused()
    {
        QFETCH(QByteArray, container);
        QTemporaryDir dir;
        QString error;
        QVERIFY(!VirtualVolume::ExtractTo(container, dir.path(), nullptr, &error));
        QVERIFY(!error.isEmpty());
        // With the content cut short, the header still reads correctly, so this also shows that no
        // partly written "a.txt" remains.
        QCOMPARE(FolderContents(dir.path()), QStringList());
        QList<VirtualVolume::Entry> read;
        QVERIFY(!VirtualVolume::ReadEntries(container, read));
    }

    void extractionReplacesLinksInsteadOfWritingThroughThem()
    {
        QTemporaryDir outside;
        QTemporaryDir target;
        const QString victim = outside.filePath(QStringLiteral("victim.txt"));
        QVERIFY(WriteFile(victim, QByteArrayLiteral("untouched")));
        // Puts a symbolic link to the victim where the entry "a.txt" is to go. Opening that path
        // for writing would follow the link and change the file outside the target.
        QVERIFY(QFile::link(victim, target.filePath(QStringLiteral("a.txt"))));
        // The old content is longer than the new. Writing over it without cutting it off would
        // leave its tail behind "new".
        QVERIFY(WriteFile(target.filePath(QStringLiteral("b.txt")), QByteArrayLiteral("old content, longer")));

        VirtualVolume volume;
        QVERIFY(volume.AddData(QStringLiteral("a.txt"), QByteArrayLiteral("new")));
        QVERIFY(volume.AddData(QStringLiteral("b.txt"), QByteArrayLiteral("new")));
        QVERIFY(volume.Finish());
        QVERIFY(VirtualVolume::ExtractTo(volume.Container(), target.path()));

        QCOMPARE(ReadFile(victim), QByteArrayLiteral("untouched"));
        // Reading "a.txt" through a link that was still there could also give "new", so the link
        // itself has to be gone and the victim unchanged.
        QVERIFY(!QFileInfo(target.filePath(QStringLiteral("a.txt"))).isSymLink());
        QCOMPARE(ReadFile(target.filePath(QStringLiteral("a.txt"))), QByteArrayLiteral("new"));
        QCOMPARE(ReadFile(target.filePath(QStringLiteral("b.txt"))), QByteArrayLiteral("new"));
    }

    void emptyVolumeIsAValidContainer()
    {
        VirtualVolume volume;
        QVERIFY(volume.Finish());
        // The list starts with an old name to show that listing a container without entries
        // succeeds and empties the list, rather than leaving it as it was.
        QStringList names{QStringLiteral("stale")};
        QVERIFY(VirtualVolume::ListEntries(volume.Container(), names));
        QCOMPARE(names, QStringList());
    }
};

BWK_TEST_MAIN(TestVirtualVolume)
#include "tst_VirtualVolume.moc"
