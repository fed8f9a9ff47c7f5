#include "store/RecordIndexText.h"

#include "core/MyLog.h"
#include "store/ProjectFormat.h"

#include <algorithm>
#include <array>

namespace RecordIndexText {
namespace {
// Entries logged one by one per reading; beyond this only their number, so that a damaged index cannot flood the log.
constexpr int MaxLoggedProblems = 10;
// How much of a skipped or malformed piece the log shows.
constexpr qsizetype LoggedExcerpt = 80;

// One entry as found in the text: its five fields and where it starts and ends.
struct FoundEntry
{
    qsizetype Start = 0;
    qsizetype End = 0;
    std::array<QStringView, 5> Fields;
};

// Reads the entry that starts at start, each of the first four fields taking at least one character and then
// everything up to the next TAB, the title everything up to the next two TABs: the first fit, in one pass over the
// characters. No entry crosses a line break. Returns false when none starts here; lineBreak is then the position of
// the line break in the way, or -1 when the text ended first.
bool ReadEntryAt(QStringView text, qsizetype start, FoundEntry& found, qsizetype& lineBreak)
{
    const qsizetype size = text.size();
    qsizetype at = start;
    const auto blocked = [&](qsizetype position) {
        lineBreak = position;
        return false;
    };
    for (int field = 0; field < 4; ++field) {
        const qsizetype begin = at;
        if (at >= size) {
            return blocked(-1);
        }
        // The first character may be a TAB itself: an empty field swallows the next one, as it always has.
        if (text[at] == u'\n') {
            return blocked(at);
        }
        for (++at; at < size && text[at] != u'\t'; ++at) {
            if (text[at] == u'\n') {
                return blocked(at);
            }
        }
        if (at >= size) {
            return blocked(-1);
        }
        found.Fields[field] = text.sliced(begin, at - begin);
        ++at;
    }
    const qsizetype titleBegin = at;
    for (; at + 1 < size && !(text[at] == u'\t' && text[at + 1] == u'\t'); ++at) {
        if (text[at] == u'\n') {
            return blocked(at);
        }
    }
    if (at + 1 >= size) {
        return at < size && text[at] == u'\n' ? blocked(at) : blocked(-1);
    }
    found.Fields[4] = text.sliced(titleBegin, at - titleBegin);
    found.Start = start;
    found.End = at + 2;
    return true;
}

// Hands every entry of the text, in order, to onEntry, and every piece of text that is no entry (or an entry whose
// fields ran together because one was empty) to onProblem. Linear in the length of the text, whatever it holds.
template <typename OnEntry, typename OnProblem>
void ScanEntries(QStringView text, OnEntry&& onEntry, OnProblem&& onProblem)
{
    qsizetype position = 0;
    while (position < text.size()) {
        FoundEntry found;
        qsizetype lineBreak = -1;
        if (!ReadEntryAt(text, position, found, lineBreak)) {
            // No entry can start anywhere before the line break either: each would run into it as well.
            const qsizetype end = lineBreak < 0 ? text.size() : lineBreak + 1;
            onProblem(position, text.sliced(position, end - position), false);
            position = end;
            continue;
        }
        const bool fieldsRanTogether = std::any_of(found.Fields.cbegin(), found.Fields.cend(), [](QStringView field) {
            return field.contains(u'\t');
        });
        if (fieldsRanTogether) {
            onProblem(found.Start, text.sliced(found.Start, found.End - found.Start), true);
        }
        onEntry(found);
        position = found.End;
    }
}

RecordIndexEntry EntryFrom(const FoundEntry& found)
{
    RecordIndexEntry entry;
    entry.IDTag = found.Fields[0].toString();
    entry.Completed = ProjectFormat::IsTrueText(found.Fields[1].toString());
    entry.Level = ClampLevel(ProjectFormat::LeadingWholeNumber(found.Fields[2].toString()));
    entry.Colour = found.Fields[3].toString();
    entry.Title = found.Fields[4].toString();
    return entry;
}
} // namespace

int ClampLevel(qint64 level)
{
    return static_cast<int>(std::clamp<qint64>(level, 0, MaxLevel));
}

QString StoredTitle(const QString& title)
{
    QString stored = title;
    for (QChar& c : stored) {
        switch (c.unicode()) {
        case u'\t':
        case u'\n':
        case u'\r':
        case u'\v':
        case u'\f':
        case 0x0085:
        case 0x2028:
        case 0x2029:
            c = QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
    return stored.trimmed();
}

QString Indentation(int level)
{
    return QString(3 * ClampLevel(level), QLatin1Char(' '));
}

QList<RecordIndexEntry> Parse(const QString& text)
{
    QList<RecordIndexEntry> entries;
    int problems = 0;
    ScanEntries(
        text, [&entries](const FoundEntry& found) { entries.append(EntryFrom(found)); },
        [&problems](qsizetype position, QStringView piece, bool kept) {
            // Blank space between entries is no damage worth a line.
            if (!kept && piece.trimmed().isEmpty()) {
                return;
            }
            if (++problems > MaxLoggedProblems) {
                return;
            }
            MyLog::WriteEntry(QStringLiteral("Error"),
                              QStringLiteral("RecordIndexText.Parse: Malformed record index entry at character %1 %2: "
                                             "\"%3\"")
                                  .arg(position)
                                  .arg(kept ? QStringLiteral("(read with its fields run together)")
                                            : QStringLiteral("(skipped)"))
                                  .arg(piece.left(LoggedExcerpt).toString()),
                              false);
        });
    if (problems > MaxLoggedProblems) {
        MyLog::WriteEntry(QStringLiteral("Error"),
                          QStringLiteral("RecordIndexText.Parse: %1 more malformed record index entries.")
                              .arg(problems - MaxLoggedProblems),
                          false);
    }
    return entries;
}

QString EntryText(const RecordIndexEntry& entry)
{
    const QChar tab(u'\t');
    return entry.IDTag + tab + ProjectFormat::BooleanText(entry.Completed) + tab +
           QString::number(ClampLevel(entry.Level)) + tab + entry.Colour + tab + StoredTitle(entry.Title) + tab + tab;
}

QString Write(const QList<RecordIndexEntry>& entries)
{
    QString text;
    for (const RecordIndexEntry& entry : entries) {
        text += EntryText(entry);
    }
    return text;
}

QString RemoveEntries(const QString& text, const QSet<QString>& IDTags)
{
    QString result;
    result.reserve(text.size());
    qsizetype kept = 0;
    ScanEntries(
        text,
        [&](const FoundEntry& found) {
            if (!IDTags.contains(found.Fields[0].toString())) {
                return;
            }
            result += QStringView(text).mid(kept, found.Start - kept);
            kept = found.End;
        },
        [](qsizetype, QStringView, bool) {});
    result += QStringView(text).mid(kept);
    return result;
}
} // namespace RecordIndexText
