/*
 * Converts values to and from the text kept in a project's columns, and formats sizes for display.
 * Writers and parsers come in pairs that must agree on their separators: HyperlinksText with
 * ParseHyperlinks on VT and TAB, AttachmentsListing with ParseAttachmentsListing on TABs. The
 * functions keep no state, so they can be called in any order; changing a separator on one side
 * makes stored projects unreadable to the other.
 */
#include "store/ProjectFormat.h"

#include "core/MyStaticBasisTools.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace ProjectFormat {
namespace {
constexpr QChar Tab(u'\t');
constexpr QChar VerticalTab(u'\v');
} // namespace

QByteArray NoAttachments()
{
    return QByteArrayLiteral("None");
}

bool IsNoAttachments(const QByteArray& binaryData)
{
    // Compares exact bytes, so an empty value or "none" in small letters does not count as the
    // marker.
    return binaryData == NoAttachments();
}

QString BooleanText(bool value)
{
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

bool IsTrueText(QStringView text)
{
    return text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

QString SqlDateTime(const QDateTime& moment)
{
    // Converts to local time first, so a UTC moment is stored as the local clock shows it;
    // fractions of a second are dropped.
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString ColourText(const QColor& colour)
{
    // Colours held in another model, such as HSV, are converted before the channels are read; the
    // alpha channel is lost.
    const QColor rgb = colour.toRgb();
    return QStringLiteral("%1|%2|%3").arg(rgb.red()).arg(rgb.green()).arg(rgb.blue());
}

QStringList RecordColours()
{
    return {QStringLiteral("0|0|0"),     QStringLiteral("255|0|0"),   QStringLiteral("255|100|0"),
            QStringLiteral("0|194|144"), QStringLiteral("22|62|255"), QStringLiteral("255|0|255"),
            QStringLiteral("96|96|96")};
}

QString IDTagFromStamp(const QString& stamp)
{
    if (stamp.size() >= IDTagLength) {
        return stamp.left(IDTagLength);
    }
    // A stamp of 45 characters gains four zeros at its end.
    return stamp + QString(IDTagLength - stamp.size(), QLatin1Char('0'));
}

QString NewIDTag()
{
    return IDTagFromStamp(MyStaticBasisTools::UniqueStamp(false, false, true));
}

qint64 LeadingWholeNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == Tab)) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    constexpr qint64 limit = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        const int digit = text[i].unicode() - u'0';
        // A number too large for 64 bits stays at the largest one rather than wrapping round.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return negative ? -value : value;
}

QString HyperlinksText(const QStringList& rowTags)
{
    QString text;
    for (const QString& rowTag : rowTags) {
        text += rowTag;
        text += VerticalTab;
    }
    return text;
}

QList<HyperlinkEntry> ParseHyperlinks(const QString& text)
{
    QList<HyperlinkEntry> entries;
    QStringList pieces = text.split(VerticalTab);
    // Each entry ends with VT, so the split leaves one piece too many; for an empty text that is
    // the sole piece, and the list comes out empty.
    pieces.removeLast();
    for (const QString& piece : std::as_const(pieces)) {
        const QStringList fields = piece.split(Tab);
        // value() yields an empty string for a missing field, so an entry without a title is read
        // without an index check.
        entries.append({fields.value(0), fields.value(1), fields.value(2)});
    }
    return entries;
}

QString HyperlinkRowTag(const HyperlinkEntry& entry)
{
    QString rowTag = entry.LinkID + Tab + entry.URL;
    if (!entry.Title.isEmpty()) {
        rowTag += Tab + entry.Title;
    }
    return rowTag;
}

QString AttachmentsListing(const QList<AttachmentFile>& files)
{
    QString listing;
    for (const AttachmentFile& file : files) {
        // Two files give 12, TAB, a.txt, TAB, TAB, 7, TAB, b, TAB, TAB.
        listing += QString::number(file.Size) + Tab + file.Name + Tab + Tab;
    }
    return listing;
}

QList<AttachmentFile> ParseAttachmentsListing(const QString& listing)
{
    // "." takes line breaks too: without it a name holding one would not be read, and the entries behind it would be
    // read from the wrong places.
    static const QRegularExpression piece(QStringLiteral("(.+)\\x09(.+)\\x09\\x09"),
                                          QRegularExpression::InvertedGreedinessOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    QList<AttachmentFile> files;
    for (auto it = piece.globalMatch(listing); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        files.append({match.captured(2), LeadingWholeNumber(match.captured(1))});
    }
    return files;
}

bool IsLineBreak(QChar c)
{
    switch (c.unicode()) {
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

QString OnOneLine(const QString& text)
{
    QString line = text;
    // Replaces one for one, so the length stays and CR LF becomes two blanks.
    std::replace_if(line.begin(), line.end(), IsLineBreak, QChar(u' '));
    return line;
}

QString AttachmentSizeText(qint64 size)
{
    constexpr double Smallest = 0.01;
    double megabytes = static_cast<double>(size) / 1024.0 / 1024.0;
    // 300 bytes would round to 0.00 and are raised to 0.01; 1,572,864 bytes give 1.50, and an
    // empty file keeps 0.00.
    if (size > 0 && megabytes < Smallest) {
        megabytes = Smallest;
    }
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(megabytes, 'f', 2);
}

QString AttachmentRowText(qint64 size, const QString& name)
{
    return AttachmentSizeText(size) + QStringLiteral(" MB | ") + name;
}
} // namespace ProjectFormat
