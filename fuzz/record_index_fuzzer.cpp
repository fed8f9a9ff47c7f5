// The record index text both ways. Entries that the input describes (IDTag, completed, level, colour, title, each
// ended by NUL) are written as the window writes them and read back from the bytes the project file stores, by both
// readers: every IDTag, mark, level and colour comes back as written, every title as StoredTitle makes it, and
// removing the first entry's IDTag leaves the others. The input read as index text gives the same entries by both
// readers, and they read back the same once written (each title as StoredTitle makes it).
#include "FuzzInput.h"
#include "store/ProjectFormat.h"
#include "store/RecordIndexText.h"

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        FuzzInput::Fail("fuzz_record_index", what);
    }
}

QList<RecordIndexEntry> ReadStored(const QByteArray& stored)
{
    QList<RecordIndexEntry> entries;
    RecordIndexText::ReadEntriesUtf8(stored, [&entries](RecordIndexEntry&& entry) { entries.append(entry); });
    Check(RecordIndexText::Parse(QString::fromUtf8(stored)) == entries, "the two readers disagree");
    return entries;
}

QByteArray Stored(const QList<RecordIndexEntry>& entries)
{
    QByteArray utf8;
    for (const RecordIndexEntry& entry : entries) {
        RecordIndexText::AppendEntryUtf8(utf8, entry.IDTag, entry.Completed, entry.Level, entry.Colour, entry.Title);
    }
    Check(utf8 == RecordIndexText::Write(entries).toUtf8(), "the two writers disagree");
    return RecordIndexText::StoredUtf8(utf8);
}

// A field that the program writes: never empty and never holding the TAB that ends it.
bool IsWritableField(const QString& field)
{
    return !field.isEmpty() && !field.contains(u'\t');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input = FuzzInput::Bytes(data, size);

    const QList<QString> pieces = FuzzInput::Pieces(input, 500);
    QList<RecordIndexEntry> entries;
    QList<RecordIndexEntry> expected;
    for (qsizetype i = 0; i + 4 < pieces.size(); i += 5) {
        const RecordIndexEntry entry{pieces[i], ProjectFormat::IsTrueText(pieces[i + 1]),
                                     RecordIndexText::ClampLevel(ProjectFormat::LeadingWholeNumber(pieces[i + 2])),
                                     pieces[i + 3], pieces[i + 4]};
        if (IsWritableField(entry.IDTag) && IsWritableField(entry.Colour)) {
            entries.append(entry);
            RecordIndexEntry read = entry;
            read.Title = RecordIndexText::StoredTitle(entry.Title);
            expected.append(read);
        }
    }
    const QByteArray stored = Stored(entries);
    Check(ReadStored(stored) == expected, "the entries read are not the entries written");
    if (!entries.isEmpty()) {
        QList<RecordIndexEntry> rest;
        for (const RecordIndexEntry& entry : std::as_const(expected)) {
            if (entry.IDTag != expected.front().IDTag) {
                rest.append(entry);
            }
        }
        const QString removed = RecordIndexText::RemoveEntries(QString::fromUtf8(stored), {expected.front().IDTag});
        Check(ReadStored(RecordIndexText::StoredUtf8(removed.toUtf8())) == rest,
              "removing an entry changed the others");
    }

    // A title read from a hand-made text may hold TABs and blanks at its ends, which the writer does not keep.
    QList<RecordIndexEntry> found = ReadStored(input);
    const QByteArray rewritten = Stored(found);
    for (RecordIndexEntry& entry : found) {
        entry.Title = RecordIndexText::StoredTitle(entry.Title);
    }
    Check(ReadStored(rewritten) == found, "entries read from a text do not survive being written again");
    return 0;
}
