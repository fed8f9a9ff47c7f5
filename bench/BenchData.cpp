/*
 * Builds the synthetic project the benchmark runs on, using random generators that start from
 * fixed seeds, so that words, styles and outline come out the same in each run. Generate drives
 * the work: it creates and opens the file, stores the record index, adds the rows, fills in each
 * row's text from RecordRtf and, if asked, packs three files into the first record. RecordRtf
 * piles up paragraphs of styled sentences until their RTF is long enough. The order of the random
 * draws is part of the data: one draw more or less changes what follows it.
 */
#include "BenchData.h"

#include "core/App.h"
#include "core/MyIdentity.h"
#include "core/ProgramWorkspace.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "platform/StyledText.h"
#include "platform/Transaction.h"
#include "store/GeneralTasks.h"
#include "store/ProjectFile.h"
#include "store/ProjectFormat.h"
#include "store/RecordIndexEntry.h"
#include "store/RecordIndexText.h"
#include "store/RecordWorkspace.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <array>

namespace BenchData {
namespace {

// The literals are UTF-8 with characters beyond ASCII, so they must be read with fromUtf8. No
// entry is empty, which Sentence relies on when it capitalises the first character.
const std::array<const char*, 48> Words = {
    "the",      "record",  "notes",     "meeting", "project", "budget",   "summary",  "draft",   "review",  "and",
    "of",       "to",      "in",        "for",     "with",    "archive",  "contract", "invoice", "travel",  "plan",
    "Müller",   "café",    "naïve",     "Straße",  "€ 120",   "déjà vu",  "Ålesund",  "Zürich",  "señor",   "œuvre",
    "question", "answer",  "reference", "source",  "version", "schedule", "deadline", "letter",  "account", "garden",
    "kitchen",  "library", "museum",    "window",  "bridge",  "river",    "“quoted”", "100 %"};

const std::array<const char*, 4> Fonts = {"Helvetica", "Times New Roman", "Courier New", ""};
const std::array<double, 5> Sizes = {10.0, 11.0, 12.0, 14.0, 18.0};
const std::array<QRgb, 5> Colours = {qRgb(0, 0, 0), qRgb(178, 34, 34), qRgb(0, 102, 204), qRgb(0, 128, 0),
                                     qRgb(102, 51, 153)};

// Joins 6 to 15 entries of Words, since bounded(10) gives 0 to 9. The closing space keeps the next
// sentence apart when the runs are joined.
QString Sentence(QRandomGenerator& random)
{
    QString sentence;
    const int words = 6 + random.bounded(10);
    for (int i = 0; i < words; ++i) {
        if (i > 0) {
            sentence += QLatin1Char(' ');
        }
        sentence += QString::fromUtf8(Words[random.bounded(static_cast<int>(Words.size()))]);
    }
    // At least six words were added, so the first character exists. One without an upper case,
    // such as the euro sign, stays as it is.
    sentence[0] = sentence[0].toUpper();
    return sentence + QStringLiteral(". ");
}

void AppendParagraph(StyledText& text, QRandomGenerator& random)
{
    const int sentences = 3 + random.bounded(4);
    for (int i = 0; i < sentences; ++i) {
        StyleRun run;
        run.text = Sentence(random);
        // Most text is plain; every few sentences carry emphasis, another font, size or colour.
        if (random.bounded(3) == 0) {
            // One sentence in three gets here, so over a whole text about one in six is bold, one
            // in nine italic and one in fifteen underlined.
            run.fontName = QString::fromLatin1(Fonts[random.bounded(static_cast<int>(Fonts.size()))]);
            run.size = Sizes[random.bounded(static_cast<int>(Sizes.size()))];
            run.bold = random.bounded(2) == 0;
            run.italic = random.bounded(3) == 0;
            run.underline = random.bounded(5) == 0;
            run.colour = QColor(Colours[random.bounded(static_cast<int>(Colours.size()))]);
        } else {
            run.fontName = QStringLiteral("Helvetica");
        }
        text.AppendRun(std::move(run));
    }
    StyleRun breakRun;
    // The tab comes after the line break, so it indents the next paragraph, about one in four.
    breakRun.text = random.bounded(4) == 0 ? QStringLiteral("\n\t") : QStringLiteral("\n");
    breakRun.fontName = QStringLiteral("Helvetica");
    text.AppendRun(std::move(breakRun));
}

// Always returns false, so that a caller can set the error and leave in one statement. The
// database's code and message are added only when its code is not 0.
bool Fail(QString& error, const QString& what, const Database& database)
{
    error = what;
    if (database.ErrorCode() != 0) {
        error += QStringLiteral(" (%1: %2)").arg(database.ErrorCode()).arg(database.ErrorMessage());
    }
    return false;
}

// The index, padded to eight digits (42 becomes 00000042), makes each stamp distinct whatever the
// random part is. That part has eight digits too, as the upper bound is exclusive.
QString BenchIDTag(QRandomGenerator& random, int index)
{
    // Shaped like the keys the program makes: date-time, " ... ", digits.
    return ProjectFormat::IDTagFromStamp(QStringLiteral("2026-01-05 09:30:00 ... %1%2")
                                             .arg(random.bounded(10000000, 100000000))
                                             .arg(index, 8, 10, QLatin1Char('0')));
}

bool WriteAttachmentFiles(const QString& windowFolder, const QString& IDTag, qint64 totalBytes, QString& error)
{
    const QString folder = GeneralTasks::RecordAttachmentsFolder(windowFolder, IDTag);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        error = QStringLiteral("cannot make the attachments folder of the record");
        return false;
    }
    // Three files of unequal size; incompressible content, as scans, films and archives are.
    const std::array<qint64, 3> sizes = {totalBytes * 6 / 10, totalBytes * 3 / 10,
                                         totalBytes - totalBytes * 6 / 10 - totalBytes * 3 / 10};
    // Names and sizes pair up by position. For 20 MiB the sizes are 12,582,912, 6,291,456 and
    // 2,097,152 bytes; the last is what the other two leave, so integer division loses nothing of
    // the total.
    const std::array<QString, 3> names = {QStringLiteral("Scan of the contract.pdf"),
                                          QStringLiteral("Holiday film.mp4"), QStringLiteral("Notes archive.zip")};
    QRandomGenerator random(7);
    for (size_t i = 0; i < sizes.size(); ++i) {
        QByteArray content(sizes[i], Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32*>(content.data()), content.size() / 4);
        QFile file(QDir(folder).filePath(names[i]));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            error = QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
            return false;
        }
    }
    return true;
}

} // namespace

// KB means 1,000 bytes here. Smaller means are rounded to the nearest ten: 623 gives 620, while
// 5,304 gives 5.3 KB. A project without records counts as 0 instead of dividing by zero.
QString MeanRecordSize(const Project& project)
{
    const double mean = project.IDTags.isEmpty()
                            ? 0.0
                            : static_cast<double>(project.TextBytes) / static_cast<double>(project.IDTags.size());
    return mean >= 1000 ? QStringLiteral("about %1 KB").arg(mean / 1000, 0, 'f', 1)
                        : QStringLiteral("about %1 bytes").arg(qRound(mean / 10) * 10);
}

QByteArray RecordRtf(quint32 seed, int targetBytes)
{
    QRandomGenerator random(seed);
    StyledText text;
    QByteArray rtf;
    qsizetype plainLength = 0;
    // With a target of 5,000 the first RTF is written at 3,334 plain characters (3,334 * 3 / 2 =
    // 5,001). The loop ends at the first RTF that reaches the target, so the result is usually
    // somewhat longer. A target of 0 or less gives an empty array.
    while (rtf.size() < targetBytes) {
        AppendParagraph(text, random);
        plainLength = text.Length();
        // Writing after every paragraph would make generation quadratic; the text is written only once it can be
        // near the target (RTF is never shorter than its plain text).
        if (plainLength * 3 / 2 >= targetBytes) {
            rtf = text.Rtf();
        }
    }
    return rtf;
}

// With attachments an App must already exist, because their files are laid out in its workspace.
// After a failure the project may be partly filled.
bool Generate(const QString& path, int recordCount, int textBytes, qint64 attachmentBytes, Project& project,
              QString& error)
{
    project = Project();
    project.Path = path;
    const QDateTime moment = QDateTime::currentDateTime();
    if (!ProjectFile::Create(path, moment, &error)) {
        return false;
    }
    Database database;
    if (ProjectFile::Open(database, path, MyIdentity::DefaultDatabaseKey()) != ProjectFile::OpenResult::Opened) {
        return Fail(error, QStringLiteral("cannot open the new project"), database);
    }

    QRandomGenerator random(1);
    const QStringList colours = ProjectFormat::RecordColours();
    QList<RecordIndexEntry> entries;
    entries.reserve(recordCount);
    int level = 0;
    for (int i = 0; i < recordCount; ++i) {
        RecordIndexEntry entry;
        entry.IDTag = BenchIDTag(random, i);
        // An outline a few levels deep: each record stays at its level, goes one deeper or climbs back.
        const int step = random.bounded(6);
        // One step in six goes deeper, down to level 4 at most, one in six climbs, up to 0 at
        // least, and the other four stay.
        level = step == 0 ? qMin(level + 1, 4) : step == 1 ? qMax(level - 1, 0) : level;
        entry.Level = i == 0 ? 0 : level;
        entry.Colour = colours.at(random.bounded(static_cast<int>(colours.size())));
        entry.Completed = random.bounded(4) == 0;
        entry.Title = RecordIndexText::StoredTitle(QStringLiteral("%1 %2").arg(i + 1).arg(Sentence(random)));
        // The key is copied before the entry is moved into the list, as its content cannot be
        // relied on afterwards.
        project.IDTags.append(entry.IDTag);
        entries.append(std::move(entry));
    }
    if (!ProjectFile::StoreRecordIndex(database, RecordIndexText::Write(entries), moment)) {
        return Fail(error, QStringLiteral("cannot store the record index"), database);
    }
    // The rows must be there before the texts are written: an UPDATE that matches no row succeeds
    // and stores nothing.
    if (!ProjectFile::InsertMissingDataRows(database, project.IDTags, QString(), moment)) {
        return Fail(error, QStringLiteral("cannot add the records' rows"), database);
    }
    {
        // One transaction holds all the updates, so there is one commit instead of one for each
        // record. The block ends it and its statement before the attachments are stored.
        Transaction transaction(database);
        Statement update(database, QStringLiteral("UPDATE Data SET Text = ? WHERE IDTag = ?"));
        for (int i = 0; i < recordCount; ++i) {
            // Each record has its own seed, 1000 for the first, so its text does not depend on the
            // draws made for the index or for other records.
            const QByteArray rtf = RecordRtf(static_cast<quint32>(1000 + i), textBytes);
            project.TextBytes += rtf.size();
            // The program stores the RTF (7-bit ASCII by construction) in the text column.
            if (!update.Reset() || !update.BindText(0, QString::fromLatin1(rtf)) ||
                !update.BindText(1, project.IDTags.at(i)) || !update.Run()) {
                return Fail(error, QStringLiteral("cannot store the records' texts"), database);
            }
        }
        if (!transaction.Commit()) {
            return Fail(error, QStringLiteral("cannot store the records' texts"), database);
        }
    }

    if (attachmentBytes > 0 && recordCount > 0) {
        project.AttachmentsIDTag = project.IDTags.first();
        const QString windowFolder = App::Instance()->OwnWorkspace().NewWindowFolder();
        if (!WriteAttachmentFiles(windowFolder, project.AttachmentsIDTag, attachmentBytes, error)) {
            return false;
        }
        RecordWorkspace::PackedAttachments packed;
        if (!RecordWorkspace::PackAttachments(windowFolder, project.AttachmentsIDTag, packed, &error)) {
            return false;
        }
        // The container and listing are in memory by now, so the files are no longer needed.
        QDir(windowFolder).removeRecursively();
        Statement update(database, QStringLiteral("UPDATE Data SET BinaryData = ?, Attachments = ? WHERE IDTag = ?"));
        if (!update.BindBlob(0, packed.BinaryData) || !update.BindText(1, packed.Listing) ||
            !update.BindText(2, project.AttachmentsIDTag) || !update.Run()) {
            return Fail(error, QStringLiteral("cannot store the attachments"), database);
        }
        project.AttachmentsContainer = packed.BinaryData;
        project.AttachmentsListing = packed.Listing;
        // The size of the files before packing, not the size of the container.
        project.AttachmentFileBytes = attachmentBytes;
    }
    database.Close();
    return true;
}

} // namespace BenchData
