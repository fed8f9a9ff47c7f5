#include "RtfWriter.h"

#include "FontFamilies.h"
#include "StyledText.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// An output buffer that grows by doubling and is written through a raw pointer; QByteArray::append per character
// costs a detach check each time.
class Output
{
public:
    explicit Output(qsizetype expected) { m_bytes.resize(std::max<qsizetype>(expected, 256)); }

    void Reserve(qsizetype extra)
    {
        if (m_size + extra > m_bytes.size()) {
            m_bytes.resize(std::max(m_bytes.size() * 2, m_size + extra));
        }
    }
    // Callers reserve first.
    void Put(char c) { m_bytes.data()[m_size++] = c; }
    void Put(const char* text, qsizetype length)
    {
        std::memcpy(m_bytes.data() + m_size, text, static_cast<size_t>(length));
        m_size += length;
    }
    void Put(const char* text) { Put(text, static_cast<qsizetype>(std::strlen(text))); }
    void PutNumber(long value)
    {
        char digits[24];
        int count = 0;
        const bool negative = value < 0;
        unsigned long magnitude =
            negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (negative) {
            Put('-');
        }
        while (count > 0) {
            Put(digits[--count]);
        }
    }
    // A control word with a number, e.g. "\fs24".
    void PutWord(const char* word, long value)
    {
        Reserve(32);
        Put(word);
        PutNumber(value);
    }

    QByteArray Take()
    {
        m_bytes.truncate(m_size);
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
    qsizetype m_size = 0;
};

int HalfPoints(double size)
{
    if (!std::isfinite(size)) {
        return 24;
    }
    return static_cast<int>(std::clamp(std::round(size * 2.0), 1.0, 32767.0));
}

// Writes text characters: ASCII as is (with \ { } escaped), breaks and tabs as control words, the rest as \uN?.
// needsDelimiter tells whether the last thing written was a control word that a following letter, digit or blank
// would extend.
void PutText(Output& out, const QString& text, bool& needsDelimiter)
{
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype count = text.size();
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t c = units[i];
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '{' && c != '}') {
            // A stretch of plain ASCII at once.
            qsizetype end = i + 1;
            while (end < count && units[end] >= 0x20 && units[end] < 0x7F && units[end] != '\\' && units[end] != '{' &&
                   units[end] != '}') {
                ++end;
            }
            out.Reserve(end - i + 1);
            if (needsDelimiter) {
                out.Put(' ');
                needsDelimiter = false;
            }
            for (qsizetype k = i; k < end; ++k) {
                out.Put(static_cast<char>(units[k]));
            }
            i = end - 1;
            continue;
        }
        out.Reserve(16);
        switch (c) {
        case '\\':
        case '{':
        case '}':
            out.Put('\\');
            out.Put(static_cast<char>(c));
            needsDelimiter = false;
            break;
        case '\t':
            out.Put("\\tab");
            needsDelimiter = true;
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
            out.Put("\\par\n");
            needsDelimiter = false;
            break;
        default:
            out.Put("\\u");
            out.PutNumber(static_cast<int16_t>(c));
            out.Put('?');
            needsDelimiter = false;
            break;
        }
    }
}

// Font names end at ";" in the font table, so besides \ { } the ";" is escaped (as a hex escape), and every
// character that is not printable ASCII goes as \uN?.
void PutFontName(Output& out, const QString& fontName)
{
    // A name taken from the font database may carry its foundry tag, which names no font elsewhere.
    const QString name = FontFamilies::WithoutFoundry(fontName);
    out.Reserve(name.size() * 10 + 2);
    out.Put(' ');
    for (const QChar qc : name) {
        const char16_t c = qc.unicode();
        if (c == ';') {
            out.Put("\\'3b");
        } else if (c == '\\' || c == '{' || c == '}') {
            out.Put('\\');
            out.Put(static_cast<char>(c));
        } else if (c >= 0x20 && c < 0x7F) {
            out.Put(static_cast<char>(c));
        } else {
            out.Put("\\u");
            out.PutNumber(static_cast<int16_t>(c));
            out.Put('?');
        }
    }
}

template <typename T> int IndexIn(QList<T>& table, const T& value, int& lastHit)
{
    if (lastHit >= 0 && table.at(lastHit) == value) {
        return lastHit;
    }
    lastHit = static_cast<int>(table.indexOf(value));
    if (lastHit < 0) {
        table.append(value);
        lastHit = static_cast<int>(table.size() - 1);
    }
    return lastHit;
}

struct RunCodes
{
    int font;
    int colour; // index into the colour table, counting its leading "auto" entry
};

} // namespace

QByteArray RtfWriter::Write(const StyledText& text)
{
    const QList<StyleRun>& runs = text.Runs();

    QList<QString> fonts;
    QList<QRgb> colours;
    QList<RunCodes> codes;
    codes.reserve(runs.size());
    int lastFont = -1;
    int lastColour = -1;
    for (const StyleRun& run : runs) {
        const int font = IndexIn(fonts, run.fontName, lastFont);
        const int colour = IndexIn(colours, StyleRun::NormalColour(run.colour).rgb(), lastColour);
        codes.append({font, colour + 1});
    }

    Output out(text.Length() + 64 * (runs.size() + 4));
    out.Reserve(64);
    out.Put("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i) {
        out.PutWord("{\\f", i);
        out.Put("\\fnil");
        PutFontName(out, fonts.at(i));
        out.Put(";}");
    }
    out.Reserve(32);
    out.Put("}\n{\\colortbl;");
    for (const QRgb rgb : colours) {
        out.PutWord("\\red", qRed(rgb));
        out.PutWord("\\green", qGreen(rgb));
        out.PutWord("\\blue", qBlue(rgb));
        out.Reserve(2);
        out.Put(';');
    }
    out.Reserve(8);
    out.Put("}\n");

    // Per run only the attributes that change; the first run sets font, size and colour, and bold, italic and
    // underline start off.
    int font = -1;
    int halfPoints = -1;
    int colour = -1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool needsDelimiter = false;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const StyleRun& run = runs.at(i);
        const RunCodes& code = codes.at(i);
        const int runHalfPoints = HalfPoints(run.size);
        if (code.font != font) {
            out.PutWord("\\f", code.font);
            font = code.font;
            needsDelimiter = true;
        }
        if (runHalfPoints != halfPoints) {
            out.PutWord("\\fs", runHalfPoints);
            halfPoints = runHalfPoints;
            needsDelimiter = true;
        }
        out.Reserve(32);
        if (run.bold != bold) {
            out.Put(run.bold ? "\\b" : "\\b0");
            bold = run.bold;
            needsDelimiter = true;
        }
        if (run.italic != italic) {
            out.Put(run.italic ? "\\i" : "\\i0");
            italic = run.italic;
            needsDelimiter = true;
        }
        if (run.underline != underline) {
            out.Put(run.underline ? "\\ul" : "\\ulnone");
            underline = run.underline;
            needsDelimiter = true;
        }
        if (code.colour != colour) {
            out.PutWord("\\cf", code.colour);
            colour = code.colour;
            needsDelimiter = true;
        }
        PutText(out, run.text, needsDelimiter);
    }
    // "}" ends a last control word as well as a blank would.
    out.Reserve(2);
    out.Put('}');
    return out.Take();
}
