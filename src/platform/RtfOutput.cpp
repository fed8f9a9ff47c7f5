#include "RtfOutput.h"

#include "FontFamilies.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

int HalfPoints(double size)
{
    if (!std::isfinite(size)) {
        return 24;
    }
    return static_cast<int>(std::clamp(std::round(size * 2.0), 1.0, 32767.0));
}

inline bool IsPlainUnit(char16_t c)
{
    return c >= 0x20 && c < 0x7F && c != '\\' && c != '{' && c != '}';
}

} // namespace

RtfOutput::RtfOutput(qsizetype expected)
{
    m_bytes.resize(std::max<qsizetype>(expected, 256));
}

void RtfOutput::Grow(qsizetype extra)
{
    m_bytes.resize(std::max({m_bytes.size() * 2, m_size + extra, qsizetype(256)}));
}

void RtfOutput::PutBytes(const char* text, qsizetype length)
{
    std::memcpy(m_bytes.data() + m_size, text, static_cast<size_t>(length));
    m_size += length;
}

void RtfOutput::Put(const char* text)
{
    const auto length = static_cast<qsizetype>(std::strlen(text));
    Reserve(length);
    PutBytes(text, length);
}

void RtfOutput::PutNumber(long value)
{
    char digits[24];
    int count = 0;
    const bool negative = value < 0;
    unsigned long magnitude = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) {
        PutByte('-');
    }
    while (count > 0) {
        PutByte(digits[--count]);
    }
}

void RtfOutput::PutWord(const char* word, long value)
{
    const auto length = static_cast<qsizetype>(std::strlen(word));
    Reserve(length + 24);
    PutBytes(word, length);
    PutNumber(value);
}

// Font names end at ";" in the font table, so besides \ { } the ";" is escaped (as a hex escape), and every
// character that is not printable ASCII goes as \uN?.
void RtfOutput::PutFontEntry(const QString& fontName)
{
    // A name taken from the font database may carry its foundry tag, which names no font elsewhere.
    const QString name = FontFamilies::WithoutFoundry(fontName);
    Reserve(name.size() * 10 + 8);
    PutBytes("\\fnil ", 6);
    for (const QChar qc : name) {
        const char16_t c = qc.unicode();
        if (c == ';') {
            PutBytes("\\'3b", 4);
        } else if (c == '\\' || c == '{' || c == '}') {
            PutByte('\\');
            PutByte(static_cast<char>(c));
        } else if (c >= 0x20 && c < 0x7F) {
            PutByte(static_cast<char>(c));
        } else {
            PutBytes("\\u", 2);
            PutNumber(static_cast<int16_t>(c));
            PutByte('?');
        }
    }
    PutByte(';');
}

void RtfOutput::PutColourEntry(QRgb rgb)
{
    PutWord("\\red", qRed(rgb));
    PutWord("\\green", qGreen(rgb));
    PutWord("\\blue", qBlue(rgb));
    Reserve(1);
    PutByte(';');
}

void RtfOutput::StartBody()
{
    m_started = false;
    m_bold = m_italic = m_underline = false;
    m_needsDelimiter = false;
    m_endedWithCr = false;
}

void RtfOutput::PutRun(const StyleRun& run, int fontNumber, int colourNumber)
{
    if (run.text.isEmpty()) {
        return;
    }
    const QRgb colour = StyleRun::NormalColour(run.colour).rgb();
    QStringView text = run.text;
    // The size as it is written: two sizes that round to one half point are one size in the file.
    const int halfPoints = HalfPoints(run.size);
    const bool sameStyle = m_started && halfPoints == m_halfPoints && run.bold == m_bold && run.italic == m_italic &&
                           run.underline == m_underline && colour == m_colour && fontNumber == m_fontNumber;
    if (sameStyle) {
        if (m_endedWithCr && text.front() == u'\n') {
            text = text.sliced(1); // the second half of a CR LF already written
        }
    } else {
        // Only the attributes that change; a body's first run sets font, size and colour.
        if (!m_started || fontNumber != m_fontNumber) {
            PutWord("\\f", fontNumber);
            m_fontNumber = fontNumber;
            m_needsDelimiter = true;
        }
        if (!m_started || halfPoints != m_halfPoints) {
            PutWord("\\fs", halfPoints);
            m_halfPoints = halfPoints;
            m_needsDelimiter = true;
        }
        if (run.bold != m_bold) {
            Put(run.bold ? "\\b" : "\\b0");
            m_bold = run.bold;
            m_needsDelimiter = true;
        }
        if (run.italic != m_italic) {
            Put(run.italic ? "\\i" : "\\i0");
            m_italic = run.italic;
            m_needsDelimiter = true;
        }
        if (run.underline != m_underline) {
            Put(run.underline ? "\\ul" : "\\ulnone");
            m_underline = run.underline;
            m_needsDelimiter = true;
        }
        if (!m_started || colour != m_colour) {
            PutWord("\\cf", colourNumber);
            m_colour = colour;
            m_needsDelimiter = true;
        }
        m_started = true;
    }
    m_endedWithCr = run.text.back() == u'\r';
    PutText(text);
}

// Writes text characters: ASCII as is (with \ { } escaped), breaks and tabs as control words, the rest as \uN?.
void RtfOutput::PutText(QStringView text)
{
    const char16_t* units = text.utf16();
    const qsizetype count = text.size();
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t c = units[i];
        if (IsPlainUnit(c)) {
            // A stretch of plain ASCII at once.
            qsizetype end = i + 1;
            while (end < count && IsPlainUnit(units[end])) {
                ++end;
            }
            Reserve(end - i + 1);
            if (m_needsDelimiter) {
                PutByte(' ');
                m_needsDelimiter = false;
            }
            char* target = m_bytes.data() + m_size;
            for (qsizetype k = i; k < end; ++k) {
                *target++ = static_cast<char>(units[k]);
            }
            m_size += end - i;
            i = end - 1;
            continue;
        }
        Reserve(16);
        switch (c) {
        case '\\':
        case '{':
        case '}':
            PutByte('\\');
            PutByte(static_cast<char>(c));
            m_needsDelimiter = false;
            break;
        case '\t':
            PutBytes("\\tab", 4);
            m_needsDelimiter = true;
            break;
        case '\r':
            // CR LF and a lone CR are one paragraph break each, as a text file's line ends are.
            if (i + 1 < count && units[i + 1] == '\n') {
                ++i;
            }
            [[fallthrough]];
        case '\n':
        case 0x2028:
        case 0x2029:
            // The line end in the file is only for people who read the RTF; readers ignore it.
            PutBytes("\\par\n", 5);
            m_needsDelimiter = false;
            break;
        default:
            PutBytes("\\u", 2);
            PutNumber(static_cast<int16_t>(c));
            PutByte('?');
            m_needsDelimiter = false;
            break;
        }
    }
}

QByteArray RtfOutput::Take(qsizetype nextExpected)
{
    m_bytes.truncate(m_size);
    m_size = 0;
    return std::exchange(m_bytes, nextExpected > 0 ? QByteArray(nextExpected, Qt::Uninitialized) : QByteArray());
}
