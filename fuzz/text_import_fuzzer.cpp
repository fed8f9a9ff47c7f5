// The decoding of an imported text file. The input's text (UTF-8, invalid bytes made U+FFFD) is written as another
// program writes a text file — UTF-8 with and without a byte-order mark, UTF-16 in either byte order with one, and
// Windows-1252 where the text fits it — and the import reads the same text back, its line ends made LF. The input
// itself, read as a file, decodes without a half of a surrogate pair.
#include "FuzzInput.h"
#include "output/TextFileImport.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        FuzzInput::Fail("fuzz_text_import", what);
    }
}

QString WithLineFeeds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// The text with a byte-order mark in front (Qt's UTF-8 encoder writes none).
QByteArray Encoded(QStringEncoder::Encoding encoding, const QString& text)
{
    if (encoding == QStringEncoder::Utf8) {
        return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
    }
    QStringEncoder encoder(encoding, QStringEncoder::Flag::Stateless | QStringEncoder::Flag::WriteBom);
    return encoder.encode(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input = FuzzInput::Bytes(data, size);
    Check(TextFileImport::DecodeText(input).isValidUtf16(), "a file decoded to half a surrogate pair");

    const QString text = FuzzInput::Text(input);
    const QString expected = WithLineFeeds(text);
    Check(TextFileImport::DecodeText(Encoded(QStringEncoder::Utf8, text)) == expected, "UTF-8 with a mark");
    Check(TextFileImport::DecodeText(Encoded(QStringEncoder::Utf16LE, text)) == expected, "UTF-16 LE");
    Check(TextFileImport::DecodeText(Encoded(QStringEncoder::Utf16BE, text)) == expected, "UTF-16 BE");
    // Without a mark, a text that begins with U+FEFF cannot be told from one written with a mark.
    if (!text.startsWith(QChar(0xFEFF))) {
        Check(TextFileImport::DecodeText(text.toUtf8()) == expected, "UTF-8 without a mark");
    }
    // Where Windows-1252 and Latin-1 agree. Bytes that happen to be valid UTF-8, or to begin as a byte-order mark does,
    // are read as what they then look like, as they must be.
    const bool fitsWindows1252 = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF);
    });
    if (fitsWindows1252) {
        const QByteArray legacy = text.toLatin1();
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        utf8.decode(legacy);
        const bool looksMarked =
            legacy.startsWith("\xFF\xFE") || legacy.startsWith("\xFE\xFF") || legacy.startsWith("\xEF\xBB\xBF");
        if (utf8.hasError() && !looksMarked) {
            Check(TextFileImport::DecodeText(legacy) == expected, "Windows-1252");
        }
    }
    return 0;
}
