#include "store/RecordIndexText.h"

#include "core/MyLog.h"
#include "store/ProjectFormat.h"

#include <QStringDecoder>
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

// One entry as found in the text: its five fields and where it starts and ends. View is QStringView for a text in
// memory and QByteArrayView for the UTF-8 bytes the project file stores.
template <typename View> struct FoundEntry
{
    qsizetype Start = 0;
    qsizetype End = 0;
    std::array<View, 5> Fields;
};

// The separators, in either kind of text. In UTF-8 a TAB byte is always the character TAB, never part of another, so
// both kinds split the same text at the same characters.
bool IsTab(QChar c)
{
    return c == u'\t';
}
bool IsTab(char c)
{
    return c == '\t';
}
qsizetype IndexOfTab(QStringView text, qsizetype from)
{
    return text.indexOf(u'\t', from);
}
qsizetype IndexOfTab(QByteArrayView text, qsizetype from)
{
    return text.indexOf('\t', from);
}
qsizetype IndexOfEntryEnd(QStringView text, qsizetype from)
{
    return text.indexOf(u"\t\t", from);
}
qsizetype IndexOfEntryEnd(QByteArrayView text, qsizetype from)
{
    return text.indexOf(QByteArrayView("\t\t"), from);
}

// Hands every entry of the text, in order, to onEntry, and every piece of text that is no entry to onProblem. An
// entry is four fields, each followed by a TAB and none of them empty, then the title up to the two TABs in a row
// that end the entry: nothing that is written holds a TAB inside a field, and a TAB inside a title read from another
// source leaves the entry unambiguous. After a damaged piece the reading goes on behind the next two TABs in a row,
// where the next entry begins. Each character is looked at a bounded number of times, whatever the text holds.
template <typename View, typename OnEntry, typename OnProblem>
void ScanEntries(View text, OnEntry&& onEntry, OnProblem&& onProblem)
{
    const qsizetype size = text.size();
    qsizetype position = 0;
    while (position < size) {
        // No entry begins with a TAB: a run of them is stray.
        if (IsTab(text[position])) {
            qsizetype end = position;
            while (end < size && IsTab(text[end])) {
                ++end;
            }
            onProblem(position, text.sliced(position, end - position));
            position = end;
            continue;
        }
        FoundEntry<View> found;
        int count = 0;
        qsizetype at = position;
        while (count < 4) {
            const qsizetype tab = IndexOfTab(text, at);
            if (tab < 0) {
                break;
            }
            found.Fields[count++] = text.sliced(at, tab - at);
            at = tab + 1;
        }
        const qsizetype titleEnd = count < 4 ? -1 : IndexOfEntryEnd(text, at);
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
        const qsizetype end = IndexOfEntryEnd(text, position);
        const qsizetype next = end < 0 ? size : end + 2;
        onProblem(position, text.sliced(position, next - position));
        position = next;
    }
}

constexpr QByteArrayView ByteOrderMark("\xEF\xBB\xBF");

// A piece of the UTF-8 text as characters. QString::fromUtf8 drops a byte-order mark at the start of what it converts,
// which is right for a whole text but not for a piece inside one: there the mark is a character like any other.
QString PieceText(QByteArrayView piece)
{
    if (!piece.startsWith(ByteOrderMark)) {
        return QString::fromUtf8(piece);
    }
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(piece);
}

// A field as text: a view of a text in memory as it is; UTF-8 converted on its own, which gives the same characters as
// converting the whole text, since a field always ends before a TAB and begins behind one or at the start.
QString FieldText(QStringView field)
{
    return field.toString();
}
QString FieldText(QByteArrayView field)
{
    return PieceText(field);
}

// Hands use a short field as text, without a string of its own for a field of plain ASCII (as the completed mark,
// the level and the colour of every entry written by the program are), and returns what use returns.
template <typename Use> auto WithFieldText(QStringView field, Use&& use)
{
    return use(field);
}
template <typename Use> auto WithFieldText(QByteArrayView field, Use&& use)
{
    constexpr qsizetype ShortField = 32;
    if (field.size() <= ShortField &&
        std::all_of(field.begin(), field.end(), [](char c) { return static_cast<uchar>(c) < 0x80; })) {
        std::array<char16_t, ShortField> characters;
        std::copy(field.begin(), field.end(), characters.begin());
        return use(QStringView(characters.data(), field.size()));
    }
    const QString text = PieceText(field);
    return use(QStringView(text));
}

// colours: the texts that entries share rather than each holding its own copy (the palette's colours).
template <typename View> RecordIndexEntry EntryFrom(const FoundEntry<View>& found, const QStringList& colours)
{
    RecordIndexEntry entry;
    entry.IDTag = FieldText(found.Fields[0]);
    entry.Completed = WithFieldText(found.Fields[1], [](QStringView text) { return ProjectFormat::IsTrueText(text); });
    entry.Level = WithFieldText(found.Fields[2],
                                [](QStringView text) { return ClampLevel(ProjectFormat::LeadingWholeNumber(text)); });
    entry.Colour = WithFieldText(found.Fields[3], [&colours](QStringView text) {
        const qsizetype colour = colours.indexOf(text);
        return colour >= 0 ? colours.at(colour) : text.toString();
    });
    entry.Title = FieldText(found.Fields[4]);
    return entry;
}

// How much of a skipped piece the log shows, as text.
QString Excerpt(QStringView piece)
{
    return piece.left(LoggedExcerpt).toString();
}
QString Excerpt(QByteArrayView piece)
{
    // A character takes at most four bytes (and then counts twice), so these bytes hold the excerpt's characters
    // whole; the piece begins at a character of its own.
    return PieceText(piece.first(std::min(piece.size(), 4 * LoggedExcerpt + 4))).left(LoggedExcerpt);
}

// Counts the characters of a text up to a byte position, for the log: positions are counted as in the text
// converted as a whole. Positions come in ascending order and always lie before a TAB or at the end, so the count
// goes on from the last one, converting the bytes between in pieces that each end before a plain ASCII byte (where
// a conversion in pieces and one of the whole text agree).
class CharacterCounter
{
public:
    explicit CharacterCounter(QByteArrayView text) : m_text(text) {}

    qsizetype At(qsizetype position)
    {
        constexpr qsizetype PieceBytes = 64 * 1024;
        while (m_counted < position) {
            qsizetype end = std::min(position, m_counted + PieceBytes);
            while (end < position && static_cast<uchar>(m_text[end]) >= 0x80) {
                ++end;
            }
            m_characters += PieceText(m_text.sliced(m_counted, end - m_counted)).size();
            m_counted = end;
        }
        return m_characters;
    }

private:
    QByteArrayView m_text;
    qsizetype m_counted = 0;
    qsizetype m_characters = 0;
};

struct SameCounter
{
    static qsizetype At(qsizetype position) { return position; }
};
CharacterCounter CounterFor(QByteArrayView text)
{
    return CharacterCounter(text);
}
SameCounter CounterFor(QStringView)
{
    return {};
}

template <typename View> void ReadEntriesOf(View text, const std::function<void(RecordIndexEntry&&)>& onEntry)
{
    const QStringList colours = ProjectFormat::RecordColours();
    auto counter = CounterFor(text);
    int problems = 0;
    ScanEntries(
        text, [&onEntry, &colours](const FoundEntry<View>& found) { onEntry(EntryFrom(found, colours)); },
        [&problems, &counter](qsizetype position, View piece) {
            if (++problems > MaxLoggedProblems) {
                return;
            }
            MyLog::WriteEntry(QStringLiteral("Error"),
                              QStringLiteral("RecordIndexText.Parse: Malformed record index entry skipped at character "
                                             "%1: \"%2\"")
                                  .arg(counter.At(position))
                                  .arg(Excerpt(piece)),
                              false);
        });
    if (problems > MaxLoggedProblems) {
        MyLog::WriteEntry(QStringLiteral("Error"),
                          QStringLiteral("RecordIndexText.Parse: %1 more malformed record index entries.")
                              .arg(problems - MaxLoggedProblems),
                          false);
    }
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

bool IsReplacedInTitle(QChar c)
{
    return c == u'\t' || ProjectFormat::IsLineBreak(c);
}

template <typename Sink> void AppendStoredTitle(Sink& sink, QStringView title)
{
    // Every character that is replaced is white space itself, so trimming first removes the same characters as
    // replacing first would.
    const QStringView trimmed = title.trimmed();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        if (IsReplacedInTitle(trimmed[i])) {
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
    ReadEntriesOf(QStringView(text), onEntry);
}

void ReadEntriesUtf8(QByteArrayView utf8, const std::function<void(RecordIndexEntry&&)>& onEntry)
{
    // As QString::fromUtf8 does with the whole text: a byte-order mark at its very start is no character of it.
    ReadEntriesOf(utf8.startsWith(ByteOrderMark) ? utf8.sliced(ByteOrderMark.size()) : utf8, onEntry);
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

QByteArray StoredUtf8(const QByteArray& utf8)
{
    return utf8.startsWith(ByteOrderMark) ? ByteOrderMark.toByteArray() + utf8 : utf8;
}

QString RemoveEntries(const QString& text, const QSet<QString>& IDTags)
{
    QString result;
    result.reserve(text.size());
    qsizetype kept = 0;
    ScanEntries(
        QStringView(text),
        [&](const FoundEntry<QStringView>& found) {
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
