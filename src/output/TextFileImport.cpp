#include "TextFileImport.h"

#include "platform/RtfCodePage.h"
#include "platform/StyledText.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace TextFileImport {

namespace {

bool Matches(const QRegularExpression& pattern, const QString& fileName)
{
    return pattern.match(fileName).hasMatch();
}

// Compiled once: a folder of thousands of files asks about every name.
QRegularExpression NamePattern(const QString& pattern)
{
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

QString Windows1252(const QByteArray& bytes)
{
    const RtfCodePage& codePage = RtfCodePage::Of(RtfCodePage::Windows1252);
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const unsigned char code = static_cast<unsigned char>(byte);
        const char16_t decoded = codePage.Decode(code);
        // 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in the code page; the control character of the same
        // number keeps the byte instead of a replacement mark.
        text.append(decoded == 0xFFFD ? QChar(code) : QChar(decoded));
    }
    return text;
}

// Every surrogate half without its partner becomes U+FFFD: stored, it would make the text invalid UTF-16.
void ReplaceLoneSurrogates(QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            text[i] = QChar::ReplacementCharacter;
        }
    }
}

} // namespace

bool IsRtfName(const QString& fileName)
{
    static const QRegularExpression pattern = NamePattern(QStringLiteral("\\.rtf$"));
    return Matches(pattern, fileName);
}

bool IsFolderTextName(const QString& fileName)
{
    static const QRegularExpression pattern = NamePattern(
        QStringLiteral("(\\.txt$)|(\\.asc$)|(\\.ascii$)|(\\.bas$)|(\\.c$)|(\\.class$)|(\\.cp$)|(\\.cpp$)|"
                       "(\\.h$)|(\\.hp$)|(\\.hpp$)|(\\.i3$)|(\\.java$)|(\\.m2$)|(\\.m3$)|(\\.mak$)|(\\.text$)"));
    return Matches(pattern, fileName);
}

bool IsFolderRtfName(const QString& fileName)
{
    static const QRegularExpression pattern = NamePattern(QStringLiteral("(\\.rtf$)"));
    return Matches(pattern, fileName);
}

QString DecodeText(const QByteArray& bytes)
{
    QString text;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                             QStringConverter::Flag::Stateless);
        text = utf16.decode(bytes.mid(2));
        ReplaceLoneSurrogates(text);
    } else {
        const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        text = utf8.decode(body);
        if (utf8.hasError()) {
            text = Windows1252(body);
        }
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

ReadStatus Read(const QString& path, bool asRtf, StyledText& text)
{
    const QFileInfo info(path);
    // A FIFO or device would block the read or never end; a link is followed to what it names.
    if (!info.isFile()) {
        return ReadStatus::NotRegularFile;
    }
    if (info.size() > MaximumSize) {
        return ReadStatus::TooLarge;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return ReadStatus::Unreadable;
    }
    // Read one byte beyond the limit, so that a file that grew since it was measured is still refused.
    const QByteArray bytes = file.read(MaximumSize + 1);
    if (file.error() != QFileDevice::NoError) {
        return ReadStatus::Unreadable;
    }
    if (bytes.size() > MaximumSize) {
        return ReadStatus::TooLarge;
    }
    if (asRtf) {
        text = StyledText::FromRtf(bytes);
    } else {
        text = StyledText();
        text.SetText(DecodeText(bytes));
    }
    return ReadStatus::Read;
}

QByteArray StoredRtf(const StyledText& text)
{
    // An empty text would carry no font, so that what the user types into it later would be stored without one.
    return text.PlainText().isEmpty() ? DataRows::NewRecordRtf().toLatin1() : text.Rtf();
}

ReadStatus ReadForRecord(const QString& path, bool asRtf, QByteArray& storedRtf)
{
    StyledText text;
    const ReadStatus status = Read(path, asRtf, text);
    if (status != ReadStatus::Read) {
        return status;
    }
    storedRtf = StoredRtf(text);
    return storedRtf.size() > MaximumSize ? ReadStatus::TooLarge : ReadStatus::Read;
}

QString ReasonText(ReadStatus status)
{
    switch (status) {
    case ReadStatus::Read:
        return QString();
    case ReadStatus::NotRegularFile:
        return QStringLiteral("is not a regular file");
    case ReadStatus::TooLarge:
        return QStringLiteral("is larger than %1 bytes").arg(MaximumSize);
    case ReadStatus::Unreadable:
        break;
    }
    return QStringLiteral("cannot be read");
}

} // namespace TextFileImport
