#pragma once

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The small text formats inside a project file's columns: Booleans, date-times, record keys, the hyperlinks text and
// the attachments listing.
namespace ProjectFormat {
// A record key is always this long; code relies on it (the first 49 characters of a hyperlink entry are its id).
inline constexpr int IDTagLength = 49;

// The BinaryData value of a record without attachments.
QByteArray NoAttachments();
bool IsNoAttachments(const QByteArray& binaryData);

// "TRUE" or "FALSE"; reading compares with "TRUE" regardless of letter case.
QString BooleanText(bool value);
bool IsTrueText(QStringView text);

// The 19-character SQL form of a local date-time, "YYYY-MM-DD HH:MM:SS".
QString SqlDateTime(const QDateTime& moment);

// A colour as colour text: red, green and blue in decimal without leading zeros, joined by "|", as "0|194|144".
QString ColourText(const QColor& colour);
// The seven record colours by their position in the record colour menu; the first is that of every new record.
QStringList RecordColours();

// A stamp brought to exactly 49 characters: longer ones are cut, shorter ones filled up with "0".
QString IDTagFromStamp(const QString& stamp);
// A new key for a record or hyperlink: creation date-time, " ... ", random and microsecond digits, 49 characters.
QString NewIDTag();

// The leading decimal number of a text as a whole number (blanks before it and a sign allowed, a fraction cut off,
// anything after it ignored); 0 when the text does not begin with a number. Never throws.
qint64 LeadingWholeNumber(QStringView text);

// One hyperlink: its 49-character id, the URL and the description.
struct HyperlinkEntry
{
    QString LinkID;
    QString URL;
    QString Title;
};

// The Hyperlinks column: each row tag followed by VT (character 11); the empty text for none.
QString HyperlinksText(const QStringList& rowTags);
// Splits the column at VT, drops the piece behind the last VT and splits each entry at TAB into exactly three fields
// (missing ones empty, extra ones dropped).
QList<HyperlinkEntry> ParseHyperlinks(const QString& text);
// The row tag of a loaded entry: id, TAB, URL, and TAB, description only when there is a description.
QString HyperlinkRowTag(const HyperlinkEntry& entry);

// One packed file as the Attachments column lists it.
struct AttachmentFile
{
    QString Name;
    qint64 Size = 0;
};

// Per file its size in bytes, TAB, its name, TAB, TAB. A name may hold any character but NUL, a line break too
// (a file system allows it), and is read back whole.
QString AttachmentsListing(const QList<AttachmentFile>& files);
QList<AttachmentFile> ParseAttachmentsListing(const QString& listing);
// True for a character that ends a line: LF, CR, VT, FF, NEL and the line and paragraph separators.
bool IsLineBreak(QChar c);
// The text with every line break replaced by a blank, for a list that shows one item per line.
QString OnOneLine(const QString& text);
// An attachment's size in MB (bytes / 1,048,576) with two decimals in the user's locale; a file that is not empty
// shows at least 0.01, so that it never reads as empty.
QString AttachmentSizeText(qint64 size);
// The text of a row of the attachment list: AttachmentSizeText, " MB | ", the name.
QString AttachmentRowText(qint64 size, const QString& name);
} // namespace ProjectFormat
