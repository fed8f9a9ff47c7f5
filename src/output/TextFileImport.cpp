#include "TextFileImport.h"

#include "platform/FileCopy.h"
#include "platform/RtfCodePage.h"
#include "platform/StyledText.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <optional>
#include <unistd.h>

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

// Whether the name ends in one of the extensions (any letter case), decided on ASCII alone: a folder holds thousands
// of names, and a pattern match for each costs more than reading a small file. Empty when the end of the name holds
// a character beyond ASCII or a control character; there only the pattern decides alike, as it lets a letter match
// its Unicode case partners (the Kelvin sign for "k", the long s for "s") and "$" match before a final line end.
template <std::size_t Count>
std::optional<bool> EndsWithAscii(const QString& fileName, const std::array<QLatin1String, Count>& extensions)
{
    qsizetype longest = 0;
    for (const QLatin1String& extension : extensions) {
        longest = std::max(longest, extension.size());
    }
    const QStringView tail = QStringView(fileName).right(longest);
    for (const QChar c : tail) {
        if (c.unicode() >= 0x80 || c.unicode() < 0x20) {
            return std::nullopt;
        }
    }
    for (const QLatin1String& extension : extensions) {
        if (tail.endsWith(extension, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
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
    static constexpr std::array<QLatin1String, 17> Extensions = {
        QLatin1String(".txt"),  QLatin1String(".asc"),   QLatin1String(".ascii"), QLatin1String(".bas"),
        QLatin1String(".c"),    QLatin1String(".class"), QLatin1String(".cp"),    QLatin1String(".cpp"),
        QLatin1String(".h"),    QLatin1String(".hp"),    QLatin1String(".hpp"),   QLatin1String(".i3"),
        QLatin1String(".java"), QLatin1String(".m2"),    QLatin1String(".m3"),    QLatin1String(".mak"),
        QLatin1String(".text")};
    if (const std::optional<bool> ends = EndsWithAscii(fileName, Extensions)) {
        return *ends;
    }
    static const QRegularExpression pattern = NamePattern(
        QStringLiteral("(\\.txt$)|(\\.asc$)|(\\.ascii$)|(\\.bas$)|(\\.c$)|(\\.class$)|(\\.cp$)|(\\.cpp$)|"
                       "(\\.h$)|(\\.hp$)|(\\.hpp$)|(\\.i3$)|(\\.java$)|(\\.m2$)|(\\.m3$)|(\\.mak$)|(\\.text$)"));
    return Matches(pattern, fileName);
}

bool IsFolderRtfName(const QString& fileName)
{
    static constexpr std::array<QLatin1String, 1> Extensions = {QLatin1String(".rtf")};
    if (const std::optional<bool> ends = EndsWithAscii(fileName, Extensions)) {
        return *ends;
    }
    static const QRegularExpression pattern = NamePattern(QStringLiteral("(\\.rtf$)"));
    return Matches(pattern, fileName);
}

QString DecodeText(const QByteArray& bytes)
{
    QString text;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // The mark that tells the byte order is taken off here; a further one is a character of the text.
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                             QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        text = utf16.decode(bytes.mid(2));
        ReplaceLoneSurrogates(text);
    } else {
        const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
        QStringDecoder utf8(QStringConverter::Utf8,
                            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        text = utf8.decode(body);
        if (utf8.hasError()) {
            text = Windows1252(body);
        }
    }
    // Most files have no CR at all, and one scan for it costs far less than the search for CR LF.
    if (text.contains(u'\r')) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
    }
    return text;
}

ReadStatus Read(const QString& path, bool asRtf, StyledText& text)
{
    // A FIFO or device would block the read or never end; what is opened is checked, and a link is followed to what
    // it names.
    bool notRegular = false;
    qint64 size = 0;
    const int descriptor = FileCopy::OpenRegularFile(path, nullptr, &notRegular, &size);
    if (descriptor < 0) {
        // A link that leads nowhere or in a loop names no regular file either; only a file that is one but cannot
        // be opened is unreadable.
        return notRegular || !QFileInfo(path).isFile() ? ReadStatus::NotRegularFile : ReadStatus::Unreadable;
    }
    QFile file;
    // Unbuffered: the bytes go straight into the text's buffer, which is as large as the file.
    if (!file.open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return ReadStatus::Unreadable;
    }
    if (size > MaximumSize) {
        return ReadStatus::TooLarge;
    }
    // One byte beyond the measured size shows a file that grew since it was measured; only then is the rest read,
    // up to one byte beyond the limit, so that it is still refused when it grew too large.
    QByteArray bytes(size + 1, Qt::Uninitialized);
    qint64 got = file.read(bytes.data(), bytes.size());
    if (got == bytes.size()) {
        bytes.resize(MaximumSize + 1);
        const qint64 rest = file.read(bytes.data() + got, bytes.size() - got);
        got = rest < 0 ? rest : got + rest;
    }
    if (got < 0 || file.error() != QFileDevice::NoError) {
        return ReadStatus::Unreadable;
    }
    bytes.truncate(got);
    if (bytes.size() > MaximumSize) {
        return ReadStatus::TooLarge;
    }
    if (asRtf) {
        text = StyledText::FromRtf(bytes);
    } else {
        // Plain text has no style of its own: it takes the one a new record begins with.
        text = StyledText();
        text.SetText(DecodeText(bytes));
        text.SetStyle(0, text.Length(), DataRows::NewRecordStyle());
    }
    return ReadStatus::Read;
}

QByteArray StoredRtf(const StyledText& text)
{
    // An empty text would carry no font, so that what the user types into it later would be stored without one.
    if (text.PlainText().isEmpty()) {
        return DataRows::NewRecordRtf().toLatin1();
    }
    // A run without a font (RTF without a font table) would show in whatever font the viewer happens to use.
    StyledText stored = text;
    stored.FillMissingFont(DataRows::NewRecordStyle().fontName);
    return stored.Rtf();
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
        return QStringLiteral("is larger than %1 MB").arg(MaximumSize / (1024 * 1024));
    case ReadStatus::Unreadable:
        break;
    }
    return QStringLiteral("cannot be read");
}

} // namespace TextFileImport
