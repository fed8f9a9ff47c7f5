#include "store/RecordIndexText.h"

#include "store/ProjectFormat.h"

#include <QRegularExpression>
#include <limits>

namespace RecordIndexText {
namespace {
const QRegularExpression& EntryPattern()
{
    static const QRegularExpression pattern(QStringLiteral("(.+)\\x09(.+)\\x09(.+)\\x09(.+)\\x09(.*)\\x09\\x09"),
                                            QRegularExpression::InvertedGreedinessOption);
    return pattern;
}

RecordIndexEntry EntryFromMatch(const QRegularExpressionMatch& match)
{
    RecordIndexEntry entry;
    entry.IDTag = match.captured(1);
    entry.Completed = ProjectFormat::IsTrueText(match.captured(2));
    entry.Level = ClampLevel(ProjectFormat::LeadingWholeNumber(match.captured(3)));
    entry.Colour = match.captured(4);
    entry.Title = match.captured(5);
    return entry;
}
} // namespace

int ClampLevel(qint64 level)
{
    return static_cast<int>(std::clamp<qint64>(level, 0, std::numeric_limits<int>::max()));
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
    return QString(3 * std::clamp(level, 0, MaxLevel), QLatin1Char(' '));
}

QList<RecordIndexEntry> Parse(const QString& text)
{
    QList<RecordIndexEntry> entries;
    for (auto it = EntryPattern().globalMatch(text); it.hasNext();) {
        entries.append(EntryFromMatch(it.next()));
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
    for (auto it = EntryPattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (!IDTags.contains(match.captured(1))) {
            continue;
        }
        result += QStringView(text).mid(kept, match.capturedStart(0) - kept);
        kept = match.capturedEnd(0);
    }
    result += QStringView(text).mid(kept);
    return result;
}
} // namespace RecordIndexText
