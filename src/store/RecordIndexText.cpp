#include "store/RecordIndexText.h"

#include "core/MyLog.h"
#include "store/ProjectFormat.h"

#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <limits>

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

// Hands every entry of the text, in order, to onEntry, and every piece of text that is no entry to onProblem. An
// entry is four fields, each followed by a TAB and none of them empty, then the title up to the two TABs in a row
// that end the entry: nothing that is written holds a TAB inside a field, and a TAB inside a title read from another
// source leaves the entry unambiguous. After a damaged piece the reading goes on behind the next two TABs in a row,
// where the next entry begins. Each character is looked at a bounded number of times, whatever the text holds.
template <typename OnEntry, typename OnProblem>
void ScanEntries(QStringView text, OnEntry&& onEntry, OnProblem&& onProblem)
{
    const qsizetype size = text.size();
    qsizetype position = 0;
    while (position < size) {
        // No entry begins with a TAB: a run of them is stray.
        if (text[position] == u'\t') {
            qsizetype end = position;
            while (end < size && text[end] == u'\t') {
                ++end;
            }
            onProblem(position, text.sliced(position, end - position));
            position = end;
            continue;
        }
        FoundEntry found;
        int count = 0;
        qsizetype at = position;
        while (count < 4) {
            const qsizetype tab = text.indexOf(u'\t', at);
            if (tab < 0) {
                break;
            }
            found.Fields[count++] = text.sliced(at, tab - at);
            at = tab + 1;
        }
        const qsizetype titleEnd = count < 4 ? -1 : text.indexOf(u"\t\t", at);
        if (titleEnd < 0) {
            // An unfinished entry at the end.
            onProblem(position, text.sliced(position));
            return;
        }
        const bool complete = !found.Fields[0].isEmpty() && !found.Fields[1].isEmpty() && !found.Fields[2].isEmpty() &&
                              !found.Fields[3].isEmpty();
        if (complete) {
            found.Start = position;
            found.End = titleEnd + 2;
            found.Fields[4] = text.sliced(at, titleEnd - at);
            onEntry(found);
            position = found.End;
            continue;
        }
        const qsizetype end = text.indexOf(u"\t\t", position);
        const qsizetype next = end < 0 ? size : end + 2;
        onProblem(position, text.sliced(position, next - position));
        position = next;
    }
}

// colours: the texts that entries share rather than each holding its own copy (the palette's colours).
RecordIndexEntry EntryFrom(const FoundEntry& found, const QStringList& colours)
{
    RecordIndexEntry entry;
    entry.IDTag = found.Fields[0].toString();
    entry.Completed = ProjectFormat::IsTrueText(found.Fields[1]);
    entry.Level = ClampLevel(ProjectFormat::LeadingWholeNumber(found.Fields[2]));
    const qsizetype colour = colours.indexOf(found.Fields[3]);
    entry.Colour = colour >= 0 ? colours.at(colour) : found.Fields[3].toString();
    entry.Title = found.Fields[4].toString();
    return entry;
}

// Where the text of entries goes: a text as kept in memory, or the UTF-8 bytes that the project file stores, made
// piece by piece so that a long index is never held twice. Both get the same characters.
struct TextSink
{
    QString& text;
    void Append(QStringView piece) { text.append(piece); }
    void Append(QLatin1String piece) { text.append(piece); }
};

struct Utf8Sink
{
    QByteArray& bytes;
    QStringEncoder encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    void Append(QStringView piece)
    {
        // The encoder writes U+FFFD for half a surrogate pair where the text's own conversion writes '?', so a piece
        // with surrogates (rare in an index) is converted as the whole text would be. No pair spans two pieces.
        if (std::any_of(piece.begin(), piece.end(), [](QChar c) { return c.isSurrogate(); })) {
            bytes.append(piece.toUtf8());
            return;
        }
        const qsizetype at = bytes.size();
        bytes.resize(at + encoder.requiredSpace(piece.size()));
        char* end = encoder.appendToBuffer(bytes.data() + at, piece);
        bytes.truncate(end - bytes.constData());
    }
    void Append(QLatin1String piece) { bytes.append(piece.data(), piece.size()); }
};

bool IsReplacedInTitle(char16_t c)
{
    switch (c) {
    case u'\t':
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

template <typename Sink> void AppendStoredTitle(Sink& sink, QStringView title)
{
    // Every character that is replaced is white space itself, so trimming first removes the same characters as
    // replacing first would.
    const QStringView trimmed = title.trimmed();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        if (IsReplacedInTitle(trimmed[i].unicode())) {
            sink.Append(trimmed.sliced(kept, i - kept));
            sink.Append(QLatin1String(" "));
            kept = i + 1;
        }
    }
    sink.Append(trimmed.sliced(kept));
}

template <typename Sink>
void AppendEntry(Sink& sink, QStringView IDTag, bool completed, qint64 level, QStringView colour, QStringView title)
{
    const QLatin1String tab("\t");
    sink.Append(IDTag);
    sink.Append(tab);
    sink.Append(ProjectFormat::BooleanText(completed));
    sink.Append(tab);
    // The level's digits, written without a string of their own.
    std::array<char, 12> digits;
    auto digit = digits.end();
    for (int rest = ClampLevel(level);;) {
        *--digit = static_cast<char>('0' + rest % 10);
        rest /= 10;
        if (rest == 0) {
            break;
        }
    }
    sink.Append(QLatin1String(digit, digits.end()));
    sink.Append(tab);
    sink.Append(colour);
    sink.Append(tab);
    AppendStoredTitle(sink, title);
    sink.Append(QLatin1String("\t\t"));
}

qsizetype IndentationWidth(int level)
{
    return 3 * static_cast<qsizetype>(std::clamp(level, 0, MaxLevel));
}
} // namespace

int ClampLevel(qint64 level)
{
    return static_cast<int>(std::clamp<qint64>(level, 0, std::numeric_limits<int>::max()));
}

QString StoredTitle(const QString& title)
{
    QString stored;
    TextSink sink{stored};
    AppendStoredTitle(sink, title);
    return stored;
}

QString Indentation(int level)
{
    return QString(IndentationWidth(level), QLatin1Char(' '));
}

QString IndentedTitle(int level, const QString& title)
{
    const qsizetype indentation = IndentationWidth(level);
    if (indentation == 0) {
        return title;
    }
    QString text;
    text.reserve(indentation + title.size());
    text.fill(QLatin1Char(' '), indentation);
    text.append(title);
    return text;
}

QList<RecordIndexEntry> Parse(const QString& text)
{
    QList<RecordIndexEntry> entries;
    ReadEntries(text, [&entries](RecordIndexEntry&& entry) { entries.append(std::move(entry)); });
    return entries;
}

void ReadEntries(const QString& text, const std::function<void(RecordIndexEntry&&)>& onEntry)
{
    const QStringList colours = ProjectFormat::RecordColours();
    int problems = 0;
    ScanEntries(
        text, [&onEntry, &colours](const FoundEntry& found) { onEntry(EntryFrom(found, colours)); },
        [&problems](qsizetype position, QStringView piece) {
            if (++problems > MaxLoggedProblems) {
                return;
            }
            MyLog::WriteEntry(QStringLiteral("Error"),
                              QStringLiteral("RecordIndexText.Parse: Malformed record index entry skipped at character "
                                             "%1: \"%2\"")
                                  .arg(position)
                                  .arg(piece.left(LoggedExcerpt).toString()),
                              false);
        });
    if (problems > MaxLoggedProblems) {
        MyLog::WriteEntry(QStringLiteral("Error"),
                          QStringLiteral("RecordIndexText.Parse: %1 more malformed record index entries.")
                              .arg(problems - MaxLoggedProblems),
                          false);
    }
}

QString EntryText(const RecordIndexEntry& entry)
{
    QString text;
    TextSink sink{text};
    AppendEntry(sink, entry.IDTag, entry.Completed, entry.Level, entry.Colour, entry.Title);
    return text;
}

QString Write(const QList<RecordIndexEntry>& entries)
{
    QString text;
    TextSink sink{text};
    for (const RecordIndexEntry& entry : entries) {
        AppendEntry(sink, entry.IDTag, entry.Completed, entry.Level, entry.Colour, entry.Title);
    }
    return text;
}

void AppendEntryUtf8(QByteArray& bytes, QStringView IDTag, bool completed, qint64 level, QStringView colour,
                     QStringView title)
{
    Utf8Sink sink{bytes};
    AppendEntry(sink, IDTag, completed, level, colour, title);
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
        [](qsizetype, QStringView) {});
    result += QStringView(text).mid(kept);
    return result;
}
} // namespace RecordIndexText
