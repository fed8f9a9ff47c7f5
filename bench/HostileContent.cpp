// The hostile-content table: how long, and how much memory, the program's readers take on files made to hurt them
// (a container of a hundred thousand entries, a sparse terabyte entry, a record index with a huge field or a flood
// of damage, the largest record text that is still shown). Each row stands beside the raw cost of touching the same
// bytes once, so that what is linear shows as a small ratio on any machine.
//
//   bwk_bench_hostile    (scripts/bench builds it in Release and runs it after bwk_bench)

#include "LoadAverage.h"
#include "app/ProgramParts.h"
#include "core/App.h"
#include "platform/LocalizedText.h"
#include "platform/ModalSeam.h"
#include "platform/StyledText.h"
#include "platform/VirtualVolume.h"
#include "store/DataRows.h"
#include "store/RecordIndexText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextStream>
#include <archive.h>
#include <archive_entry.h>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QTextStream& Out()
{
    static QTextStream out(stdout);
    return out;
}

// The largest resident size of the process so far, in megabytes.
double PeakMegabytes()
{
    // On Linux ru_maxrss is a high-water mark in kibibytes that does not fall when memory is
    // freed, so a row's figure also holds the peaks of the rows before it.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

qint64 Milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.elapsed();
}

// The raw cost of the same bytes: one pass that touches each of them.
qint64 ScanMilliseconds(const char* data, qsizetype size)
{
    // The volatile store makes the result count as used; without it the compiler could drop the
    // whole loop. Summing into a local first keeps that forced store out of the loop.
    volatile unsigned sum = 0;
    return Milliseconds([&] {
        unsigned local = 0;
        for (qsizetype i = 0; i < size; ++i) {
            local += static_cast<unsigned char>(data[i]);
        }
        sum = local;
    });
}

void Row(const QString& operation, qint64 ours, qint64 raw, const QString& goal, const QString& result)
{
    // The timer gives whole milliseconds, so a raw pass over a small input can read 0; the ratio
    // is then a dash instead of a division by zero.
    const QString ratio =
        raw > 0 ? QString::number(static_cast<double>(ours) / raw, 'f', 1) + QStringLiteral(" ×") : QStringLiteral("–");
    Out() << "| " << operation << " | " << ours << " ms | " << raw << " ms | " << ratio << " | "
          << QString::number(PeakMegabytes(), 'f', 0) << " MB | " << goal << " | " << result << " |\n";
    // Flushed row by row, so that finished rows are already out if a later one takes long or ends
    // the process.
    Out().flush();
}

// The raw cost of the files themselves: the same number of small files made with plain system calls.
qint64 RawFileCreationMilliseconds(const QString& folder, int count)
{
    QDir().mkpath(folder);
    const qint64 elapsed = Milliseconds([&] {
        for (int i = 0; i < count; ++i) {
            // The same names and contents as ContainerOfManyEntries gives its entries, for example
            // "file 7.txt" holding "7", so that both sides of the row make equal files.
            const QByteArray path = QFile::encodeName(QDir(folder).filePath(QStringLiteral("file %1.txt").arg(i)));
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            const QByteArray content = QByteArray::number(i);
            if (fd >= 0) {
                [[maybe_unused]] const ssize_t written = ::write(fd, content.constData(), content.size());
                ::close(fd);
            }
        }
    });
    // Removed after the clock has stopped, so that deleting the files does not count as part of
    // making them.
    QDir(folder).removeRecursively();
    return elapsed;
}

QByteArray ContainerOfManyEntries(int count)
{
    VirtualVolume volume;
    volume.Reserve(static_cast<qint64>(count) * 1536);
    for (int i = 0; i < count; ++i) {
        volume.AddData(QStringLiteral("file %1.txt").arg(i), QByteArray::number(i));
    }
    volume.Finish();
    return volume.TakeContainer();
}

// A pax entry that declares a terabyte and stores four bytes, the rest a hole.
QByteArray SparseTerabyteContainer()
{
    // A fixed buffer is enough because the hole takes no room in the container; libarchive writes
    // straight into it and counts the bytes in used, so both must stay alive until the archive is
    // closed.
    QByteArray out(64 * 1024, '\0');
    size_t used = 0;
    struct archive* a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    archive_write_open_memory(a, out.data(), static_cast<size_t>(out.size()), &used);
    struct archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, "huge.img");
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0600);
    archive_entry_set_size(e, qint64(1) << 40);
    // The map names bytes 0 to 3 as the only data of the 1,099,511,627,776 declared. Without it
    // the writer would pad the entry to its full size, far beyond the buffer.
    archive_entry_sparse_add_entry(e, 0, 4);
    archive_write_header(a, e);
    archive_write_data(a, "data", 4);
    archive_entry_free(e);
    archive_write_close(a);
    archive_write_free(a);
    // Closing still writes the end of the archive, so used is final only now; cutting earlier
    // would lose that part.
    out.truncate(static_cast<qsizetype>(used));
    return out;
}

QString IndexEntry(int i, const QString& title)
{
    // The number is padded with zeros to 26 digits, and the entry ends with its sixth tab, so
    // entries can be joined without a separator. The title is appended rather than passed to arg,
    // which leaves any percent sign in it alone.
    return QStringLiteral("2026-12-17 03:25:28 ... %1\tFALSE\t0\t0|0|0\t").arg(i, 26, 10, QLatin1Char('0')) + title +
           QStringLiteral("\t\t");
}

} // namespace

int main(int argc, char** argv)
{
    // Declared before app, so the folder outlives the program that works in it and is deleted when
    // main returns.
    QTemporaryDir root;
    if (!root.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    App app(argc, argv, QDir(root.path()).filePath(QStringLiteral("bin")));
    ProgramParts::Register();
    ModalSeam::SetScripted(true);
    app.Event_Open();

    const QString loadBefore = LoadAverage::Now();
    Out() << "| hostile content | ours | raw pass over the bytes | ratio | peak memory | goal | result |\n"
          << "|---|---|---|---|---|---|---|\n";

    {
        const QByteArray container = ContainerOfManyEntries(100000);
        const QString target = QDir(root.path()).filePath(QStringLiteral("many"));
        bool unpacked = false;
        const qint64 ours = Milliseconds([&] { unpacked = VirtualVolume::ExtractTo(container, target); });
        // QDir::count includes "." and "..", hence 100,002 for 100,000 files. The raw files go to
        // a folder of their own so that they cannot disturb this count.
        Row(QStringLiteral("unpack a container of 100,000 entries (raw: the same files made with plain system calls)"),
            ours, RawFileCreationMilliseconds(QDir(root.path()).filePath(QStringLiteral("raw")), 100000),
            QStringLiteral("linear: a small multiple of the raw cost"),
            unpacked && QDir(target).count() == 100002 ? QStringLiteral("all unpacked") : QStringLiteral("FAILED"));
        QDir(target).removeRecursively();
    }
    {
        const QByteArray container = SparseTerabyteContainer();
        const QString target = QDir(root.path()).filePath(QStringLiteral("sparse"));
        // Starts as true, the opposite of the result hoped for, so that only a false returned by
        // ExtractTo can read as refused.
        bool unpacked = true;
        const qint64 ours = Milliseconds([&] { unpacked = VirtualVolume::ExtractTo(container, target); });
        // The refusal counts only if nothing was left behind; isEmpty also holds when the target
        // folder was never made.
        Row(QStringLiteral("unpack a sparse entry declaring 1 TB"), ours,
            ScanMilliseconds(container.constData(), container.size()), QStringLiteral("refused, nothing written"),
            !unpacked && QDir(target).isEmpty() ? QStringLiteral("refused") : QStringLiteral("FAILED"));
    }
    {
        // The title alone is 33,554,432 characters. It stands first, so the reader must get past
        // it to reach the 10,000 small entries, which makes 10,001 in all.
        QString text = IndexEntry(0, QString(32 * 1024 * 1024, u'x'));
        for (int i = 1; i <= 10000; ++i) {
            text += IndexEntry(i, QStringLiteral("Record %1").arg(i));
        }
        qsizetype read = 0;
        const qint64 ours = Milliseconds([&] { read = RecordIndexText::Parse(text).size(); });
        // QString holds UTF-16, two bytes to a character, so the raw pass covers size() * 2 bytes.
        Row(QStringLiteral("record index: a 32 M-character title, then 10,000 entries"), ours,
            ScanMilliseconds(reinterpret_cast<const char*>(text.constData()), text.size() * 2),
            QStringLiteral("every entry read, linear"),
            read == 10001 ? QStringLiteral("10,001 entries") : QStringLiteral("FAILED: %1 entries").arg(read));
    }
    {
        // A damaged entry has four tabs where a good one has six. The good entry comes last, so
        // reading exactly one shows that the reader dropped the damage and still found its place
        // again.
        QString text;
        for (int i = 0; i < 500000; ++i) {
            text += QStringLiteral("x\t\tbroken\t\t");
        }
        text += IndexEntry(1, QStringLiteral("Last"));
        qsizetype read = 0;
        const qint64 ours = Milliseconds([&] { read = RecordIndexText::Parse(text).size(); });
        Row(QStringLiteral("record index: 500,000 damaged entries, then one good one"), ours,
            ScanMilliseconds(reinterpret_cast<const char*>(text.constData()), text.size() * 2),
            QStringLiteral("linear, a few log lines"),
            read == 1 ? QStringLiteral("good entry read") : QStringLiteral("FAILED: %1 entries").arg(read));
    }
    {
        // The largest record text that is still shown, as plain words in paragraphs.
        QByteArray rtf("{\\rtf1\\ansi ");
        const QByteArray paragraph =
            QByteArray("Lorem ipsum dolor sit amet, consectetur adipiscing elit. ").repeated(8) + "\\par ";
        // The 1 keeps room for the closing brace, so the finished text never passes the limit and
        // falls short of it by less than one paragraph of 461 bytes.
        while (rtf.size() + paragraph.size() + 1 <= DataRows::MaxShownRecordTextBytes) {
            rtf += paragraph;
        }
        rtf += '}';
        QTextDocument document;
        // QTextDocument lays out lazily: asking for the size at the end forces the layout at the
        // set width to finish, and without it much of the work could fall outside the measured
        // time.
        const qint64 ours = Milliseconds([&] {
            StyledText::FromRtf(rtf).ToDocument(document);
            document.documentLayout();
            document.setTextWidth(600);
            document.size();
        });
        Row(QStringLiteral("largest record text still shown (%1 MB of RTF): read and lay out")
                .arg(DataRows::MaxShownRecordTextBytes / (1024 * 1024)),
            ours, ScanMilliseconds(rtf.constData(), rtf.size()),
            QStringLiteral("seconds, not minutes; larger texts are refused with a note"),
            QStringLiteral("%1 characters").arg(document.characterCount()));
    }
    Out() << "\n" << LoadAverage::Line(loadBefore, LoadAverage::Now());
    Out().flush();
    app.Event_Close();
    return 0;
}
