#include "RtfReader.h"

#include "RtfCodePage.h"
#include "RtfKeyword.h"

#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

enum class Destination : quint8
{
    Text,
    Skip,
    FontTable,
    ColourTable,
};

// What a group saves and restores.
struct GroupState
{
    int font = -1; // -1: the document's default font (\deff)
    int halfPoints = 24;
    int colour = 0;
    int unicodeSkip = 1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hidden = false;
    Destination destination = Destination::Text;
};

// The part of the state that decides a style run.
struct RunKey
{
    int font = -1;
    int halfPoints = 24;
    int colour = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const RunKey&) const = default;
};

struct FontEntry
{
    QString name;
    int codePage = 0; // 0: the document's
};

constexpr int MaximumUnicodeSkip = 16;
constexpr char16_t Replacement = 0xFFFD;
constexpr int MaximumHalfPoints = 32767;

inline bool IsLetter(unsigned char c)
{
    // Setting bit 5 makes upper case lower and maps no other byte onto a letter.
    return static_cast<unsigned char>((c | 0x20) - 'a') < 26;
}

inline bool IsDigit(unsigned char c)
{
    return static_cast<unsigned char>(c - '0') < 10;
}

inline int HexValue(unsigned char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Printable ASCII that stands for itself, read in stretches. A table, because most bytes of a document pass this test.
constexpr std::array<bool, 256> PlainBytes = [] {
    std::array<bool, 256> table{};
    for (int c = 0x20; c < 0x7F; ++c) {
        table[static_cast<size_t>(c)] = c != '\\' && c != '{' && c != '}';
    }
    return table;
}();

inline bool IsPlainByte(unsigned char c)
{
    return PlainBytes[c];
}

// The end of a stretch of plain bytes that begins at p: the first byte that is not plain, or end. Most of a document's
// bytes are in such stretches; SSE2 (always there on x86-64) tests sixteen at a time.
inline const unsigned char* PlainEnd(const unsigned char* p, const unsigned char* end)
{
#if defined(__SSE2__)
    const __m128i belowSpace = _mm_set1_epi8(0x1F);
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i openBrace = _mm_set1_epi8('{');
    const __m128i closeBrace = _mm_set1_epi8('}');
    const __m128i del = _mm_set1_epi8(0x7F);
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // As signed bytes, 0x20 to 0x7F are the ones above 0x1F; bytes from 0x80 up are negative.
        const int printable = _mm_movemask_epi8(_mm_cmpgt_epi8(bytes, belowSpace));
        const __m128i special =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, backslash), _mm_cmpeq_epi8(bytes, del)),
                         _mm_or_si128(_mm_cmpeq_epi8(bytes, openBrace), _mm_cmpeq_epi8(bytes, closeBrace)));
        const unsigned other =
            (~static_cast<unsigned>(printable) | static_cast<unsigned>(_mm_movemask_epi8(special))) & 0xFFFFu;
        if (other != 0) {
            return p + std::countr_zero(other);
        }
        p += 16;
    }
#endif
    while (p < end && IsPlainByte(*p)) {
        ++p;
    }
    return p;
}

// Copies length bytes below 0x80, which are their own UTF-16 units. It may read on up to fromEnd and write on up to
// toEnd: most stretches are short, and their last sixteen bytes are copied in one go where the bytes and the room
// after them allow it, which writes units beyond the stretch that later text overwrites.
inline void WidenAscii(const unsigned char* from, qsizetype length, const unsigned char* fromEnd, char16_t* to,
                       const char16_t* toEnd)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const auto widen16 = [&](qsizetype at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at + 8), _mm_unpackhi_epi8(bytes, zero));
    };
    for (; length - i >= 16; i += 16) {
        widen16(i);
    }
    if (i < length && fromEnd - (from + i) >= 16 && toEnd - (to + i) >= 16) {
        widen16(i);
        return;
    }
#else
    Q_UNUSED(fromEnd);
    Q_UNUSED(toEnd);
#endif
    for (; i < length; ++i) {
        to[i] = from[i];
    }
}

// One pass over the bytes with an explicit group stack. Styled: build style runs; otherwise only the text.
template <bool Styled> class Parser
{
public:
    // start: the offset of the opening brace.
    Parser(const QByteArray& rtf, qsizetype start)
        : m_p(reinterpret_cast<const unsigned char*>(rtf.constData()) + start),
          m_end(reinterpret_cast<const unsigned char*>(rtf.constData()) + rtf.size())
    {
        // Every unit of text comes from at least one byte of the input in all but odd cases (a two-byte character
        // that decodes to more units than its bytes), so one buffer of the input's size nearly always holds it.
        m_text.resize(rtf.size());
        m_out = Begin();
        m_outEnd = m_out + m_text.size();
    }

    void Run()
    {
        Parse();
        m_text.truncate(Written());
    }

    // The text is gathered in one buffer with the positions where the style changes; each run's text is copied out
    // once at the end, so no run's text grows piece by piece.
    StyledText TakeStyled()
    {
        StyledText result;
        QString fontName;
        int fontNameOf = INT_MIN;
        for (size_t i = 0; i < m_segments.size(); ++i) {
            const Segment& segment = m_segments[i];
            const qsizetype end = i + 1 < m_segments.size() ? m_segments[i + 1].start : m_text.size();
            if (end == segment.start) {
                continue;
            }
            const RunKey& key = segment.key;
            const int font = key.font < 0 ? m_defaultFont : key.font;
            if (font != fontNameOf) {
                const auto entry = m_fonts.constFind(font);
                fontName = entry != m_fonts.constEnd() ? entry->name : QString();
                fontNameOf = font;
            }
            StyleRun run;
            run.text = m_text.mid(segment.start, end - segment.start);
            run.fontName = fontName;
            run.size = key.halfPoints / 2.0;
            run.bold = key.bold;
            run.italic = key.italic;
            run.underline = key.underline;
            // Colour 0 is "auto" in the usual tables (an entry without components); auto and unknown colours are
            // black, the colour of text on the editor's white page.
            if (key.colour >= 0 && static_cast<size_t>(key.colour) < m_colours.size() &&
                m_colours[static_cast<size_t>(key.colour)].isValid()) {
                run.colour = m_colours[static_cast<size_t>(key.colour)];
            }
            result.AppendRun(std::move(run));
        }
        return result;
    }

    QString TakePlain()
    {
        // The buffer was sized for the whole input; RTF full of markup leaves most of it unused.
        if (m_text.capacity() > 2 * m_text.size() + 64) {
            m_text.squeeze();
        }
        return std::move(m_text);
    }

private:
    void Parse()
    {
        while (m_p < m_end) {
            const unsigned char c = *m_p;
            switch (c) {
            case '{':
                ++m_p;
                OpenGroup();
                break;
            case '}':
                ++m_p;
                if (!CloseGroup()) {
                    return;
                }
                break;
            case '\\':
                ++m_p;
                Control();
                break;
            case '\r':
            case '\n':
                ++m_p;
                break;
            case '\t':
                ++m_p;
                EmitUnit(u'\t');
                break;
            default:
                if (IsPlainByte(c)) {
                    Stretch();
                } else {
                    ++m_p;
                    if (c >= 0x80) {
                        EmitByte(c);
                    } else if (m_pendingSkip > 0) {
                        // Other control bytes carry nothing, but still count as a fallback character.
                        --m_pendingSkip;
                    }
                }
                break;
            }
        }
        FlushPending();
    }

    // Beyond MaximumDepth only the braces are counted, so that the reader finds its way back out of the group that
    // was too deep.
    void SkipTooDeep()
    {
        int depth = 1;
        while (depth > 0 && m_p < m_end) {
            const unsigned char c = *m_p++;
            if (c == '{') {
                ++depth;
            } else if (c == '}') {
                --depth;
            } else if (c == '\\' && m_p < m_end) {
                ++m_p; // an escaped brace is no brace
            }
        }
    }

    void OpenGroup()
    {
        FlushPending();
        m_pendingSkip = 0;
        m_starred = false;
        if (m_stack.size() >= RtfReader::MaximumDepth) {
            SkipTooDeep();
            return;
        }
        m_stack.push_back(m_state);
    }

    // False when the outermost group has ended.
    bool CloseGroup()
    {
        FlushPending();
        m_pendingSkip = 0;
        m_starred = false;
        if (m_state.destination == Destination::FontTable) {
            FinishFontEntry();
        }
        if (m_stack.empty()) {
            return false;
        }
        m_state = m_stack.back();
        m_stack.pop_back();
        return !m_stack.empty();
    }

    // A stretch of printable ASCII.
    void Stretch()
    {
        m_starred = false;
        const unsigned char* start = m_p;
        const unsigned char* p = PlainEnd(start + 1, m_end);
        m_p = p;
        qsizetype length = p - start;
        if (m_pendingSkip > 0) {
            const qsizetype skipped = std::min<qsizetype>(m_pendingSkip, length);
            m_pendingSkip -= static_cast<int>(skipped);
            start += skipped;
            length -= skipped;
        }
        if (length == 0) {
            return;
        }
        if (m_leadByte >= 0) {
            // The second byte of a two-byte character may be a printable ASCII byte.
            EmitByte(*start);
            ++start;
            if (--length == 0) {
                return;
            }
        }
        FlushPending();
        const char* text = reinterpret_cast<const char*>(start);
        switch (m_state.destination) {
        case Destination::Text:
            if (!m_state.hidden) {
                StartRun();
                Room(length);
                WidenAscii(start, length, m_end, m_out, m_outEnd);
                m_out += length;
            }
            break;
        case Destination::FontTable:
            for (qsizetype i = 0; i < length; ++i) {
                if (text[i] == ';') {
                    FinishFontEntry();
                } else {
                    // Plain text needs each font's code page but never its name.
                    if constexpr (Styled) {
                        m_fontName.append(QLatin1Char(text[i]));
                    }
                    m_fontEntryOpen = true;
                }
            }
            break;
        case Destination::ColourTable:
            // Plain text has no colours.
            if constexpr (Styled) {
                for (qsizetype i = 0; i < length; ++i) {
                    if (text[i] == ';') {
                        m_colours.push_back(m_colourSet ? QColor(m_red, m_green, m_blue) : QColor());
                        m_red = m_green = m_blue = 0;
                        m_colourSet = false;
                    }
                }
            }
            break;
        case Destination::Skip:
            break;
        }
    }

    void EmitUnit(char16_t unit)
    {
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        EmitChecked(unit);
    }

    // Surrogate halves only ever reach the text as a pair: a half without its partner becomes U+FFFD, so that the
    // text always has a valid UTF-8 form.
    void EmitChecked(char16_t unit)
    {
        FlushLeadByte();
        if (QChar::isHighSurrogate(unit)) {
            FlushHighSurrogate();
            m_highSurrogate = unit;
            return;
        }
        if (QChar::isLowSurrogate(unit)) {
            if (m_highSurrogate != 0) {
                Put(m_highSurrogate);
                m_highSurrogate = 0;
                Put(unit);
            } else {
                Put(Replacement);
            }
            return;
        }
        FlushHighSurrogate();
        Put(unit);
    }

    // A byte of the current code page, from \'hh or raw; the first byte of a two-byte character waits for its second.
    void EmitByte(unsigned char byte)
    {
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        const RtfCodePage& page = Page();
        if (m_leadByte >= 0) {
            const unsigned char lead = static_cast<unsigned char>(m_leadByte);
            m_leadByte = -1;
            for (const QChar unit : page.DecodePair(lead, byte)) {
                EmitChecked(unit.unicode());
            }
            return;
        }
        if (page.IsLeadByte(byte)) {
            FlushHighSurrogate();
            m_leadByte = byte;
            return;
        }
        EmitChecked(page.Decode(byte));
    }

    void FlushLeadByte()
    {
        if (m_leadByte >= 0) {
            m_leadByte = -1;
            Put(Replacement);
        }
    }

    void FlushHighSurrogate()
    {
        if (m_highSurrogate != 0) {
            m_highSurrogate = 0;
            Put(Replacement);
        }
    }

    void FlushPending()
    {
        FlushLeadByte();
        FlushHighSurrogate();
    }

    void Put(char16_t unit)
    {
        switch (m_state.destination) {
        case Destination::Text:
            if (!m_state.hidden) {
                StartRun();
                Room(1);
                *m_out++ = unit;
            }
            break;
        case Destination::FontTable:
            if constexpr (Styled) {
                m_fontName.append(QChar(unit));
            }
            m_fontEntryOpen = true;
            break;
        case Destination::ColourTable:
        case Destination::Skip:
            break;
        }
    }

    // Before text is written: in styled text, a new run begins where the style changed.
    void StartRun()
    {
        if constexpr (Styled) {
            const RunKey key{m_state.font, m_state.halfPoints, m_state.colour,
                             m_state.bold, m_state.italic,     m_state.underline};
            if (m_segments.empty() || !(key == m_segments.back().key)) {
                m_segments.push_back(Segment{Written(), key});
            }
        }
    }

    char16_t* Begin() { return reinterpret_cast<char16_t*>(m_text.data()); }

    qsizetype Written() const { return m_out - reinterpret_cast<const char16_t*>(m_text.constData()); }

    // Makes room for the next units of text.
    void Room(qsizetype units)
    {
        if (m_outEnd - m_out < units) {
            const qsizetype written = Written();
            m_text.resize(std::max(2 * m_text.size(), written + units));
            m_out = Begin() + written;
            m_outEnd = Begin() + m_text.size();
        }
    }

    void FinishFontEntry()
    {
        if (m_fontEntryOpen) {
            if constexpr (Styled) {
                m_fonts.insert(m_fontIndex, FontEntry{m_fontName.trimmed(), m_fontCodePage});
            } else if (m_fontCodePage != 0) {
                m_fonts.insert(m_fontIndex, FontEntry{QString(), m_fontCodePage});
            } else {
                // A font without a code page of its own reads as the document's, exactly as a font that is not
                // listed: plain text keeps only the fonts that have one, so that the usual table allocates nothing.
                m_fonts.remove(m_fontIndex);
            }
        }
        m_fontEntryOpen = false;
        m_fontName.clear();
    }

    const RtfCodePage& Page()
    {
        const int number = CodePage();
        if (m_page == nullptr || number != m_pageNumber) {
            m_page = &RtfCodePage::Of(number);
            m_pageNumber = number;
        }
        return *m_page;
    }

    int CodePage() const
    {
        if (m_state.destination == Destination::FontTable) {
            return m_fontCodePage != 0 ? m_fontCodePage : m_documentCodePage;
        }
        const auto font = m_fonts.constFind(m_state.font < 0 ? m_defaultFont : m_state.font);
        return font != m_fonts.constEnd() && font->codePage != 0 ? font->codePage : m_documentCodePage;
    }

    // After a backslash.
    void Control()
    {
        const unsigned char* p = m_p;
        if (p >= m_end) {
            return;
        }
        const unsigned char first = *p;
        if (!IsLetter(first)) {
            m_p = p + 1;
            Symbol(first);
            return;
        }
        // Control words are at most 32 letters; a longer one is read whole and ignored.
        const unsigned char* nameStart = p;
        std::uint64_t lastLetters = 0;
        do {
            lastLetters = RtfKeyword::AddLetter(lastLetters, *p);
            ++p;
        } while (p < m_end && IsLetter(*p));
        const qsizetype nameLength = p - nameStart;
        bool negative = false;
        if (p + 1 < m_end && *p == '-' && IsDigit(p[1])) {
            negative = true;
            ++p;
        }
        bool hasParameter = false;
        qint64 value = 0;
        while (p < m_end && IsDigit(*p)) {
            hasParameter = true;
            if (value <= INT_MAX) {
                value = value * 10 + (*p - '0');
            }
            ++p;
        }
        if (p < m_end && *p == ' ') {
            ++p;
        }
        m_p = p;
        const int parameter = static_cast<int>(std::min<qint64>(value, INT_MAX)) * (negative ? -1 : 1);
        const RtfKeyword::Id id = nameLength > 32
                                      ? RtfKeyword::Unknown
                                      : RtfKeyword::Find(std::string_view(reinterpret_cast<const char*>(nameStart),
                                                                          static_cast<size_t>(nameLength)),
                                                         lastLetters);
        Word(id, hasParameter, parameter);
    }

    void Symbol(unsigned char c)
    {
        if (c != '*') {
            m_starred = false;
        }
        switch (c) {
        case '\\':
        case '{':
        case '}':
            if (m_leadByte >= 0) {
                EmitByte(c); // the second byte of a two-byte character, escaped
            } else {
                EmitUnit(c);
            }
            break;
        case '\'': {
            int byte = 0;
            int digits = 0;
            while (digits < 2 && m_p < m_end && HexValue(*m_p) >= 0) {
                byte = byte * 16 + HexValue(*m_p);
                ++m_p;
                ++digits;
            }
            if (digits > 0) {
                EmitByte(static_cast<unsigned char>(byte));
            }
            break;
        }
        case '~':
            EmitUnit(u'\u00A0');
            break;
        case '_':
            EmitUnit(u'\u2011');
            break;
        case '*':
            // The group is skipped unless the word after the star names a destination that is read.
            if (m_state.destination != Destination::Skip) {
                m_destinationBeforeStar = m_state.destination;
                m_starred = true;
            }
            m_state.destination = Destination::Skip;
            break;
        case '\r':
        case '\n':
            EmitUnit(u'\n');
            break;
        case '\t':
            EmitUnit(u'\t');
            break;
        default:
            // "\-" (optional hyphen) and the rest show nothing, but a fallback counts them.
            if (m_pendingSkip > 0) {
                --m_pendingSkip;
            }
            break;
        }
    }

    void Word(RtfKeyword::Id id, bool hasParameter, int parameter)
    {
        const bool on = !hasParameter || parameter != 0;
        if (m_starred) {
            m_starred = false;
            if (id == RtfKeyword::FieldResult) {
                // Some writers mark the result of a field as ignorable; it is still the field's visible text.
                m_state.destination = m_destinationBeforeStar;
            }
            return;
        }
        if (m_pendingSkip > 0) {
            // Part of the fallback after \uN.
            --m_pendingSkip;
            if (id == RtfKeyword::Binary) {
                SkipBinary(parameter);
            }
            return;
        }
        switch (id) {
        case RtfKeyword::Unknown:
        case RtfKeyword::Rtf:
        case RtfKeyword::FieldResult:
            break;
        case RtfKeyword::SkipDestination:
            m_state.destination = Destination::Skip;
            break;
        case RtfKeyword::Ansi:
        case RtfKeyword::Pc:
        case RtfKeyword::Pca:
            m_documentCodePage = id == RtfKeyword::Ansi ? RtfCodePage::Windows1252 : id == RtfKeyword::Pc ? 437 : 850;
            break;
        case RtfKeyword::Mac:
            m_documentCodePage = RtfCodePage::MacRoman;
            break;
        case RtfKeyword::AnsiCodePage:
            if (hasParameter && parameter > 0) {
                m_documentCodePage = parameter;
            }
            break;
        case RtfKeyword::DefaultFont:
            m_defaultFont = parameter;
            break;
        case RtfKeyword::FontTable:
            m_state.destination = Destination::FontTable;
            break;
        case RtfKeyword::ColourTable:
            m_state.destination = Destination::ColourTable;
            m_red = m_green = m_blue = 0;
            m_colourSet = false;
            break;
        case RtfKeyword::FontCharset:
            if (m_state.destination == Destination::FontTable) {
                m_fontCodePage = RtfCodePage::ForCharset(parameter);
            }
            break;
        case RtfKeyword::FontCodePage:
            if (m_state.destination == Destination::FontTable && parameter > 0) {
                m_fontCodePage = parameter;
            }
            break;
        case RtfKeyword::Red:
        case RtfKeyword::Green:
        case RtfKeyword::Blue:
            if (m_state.destination == Destination::ColourTable) {
                const int component = std::clamp(parameter, 0, 255);
                (id == RtfKeyword::Red ? m_red : id == RtfKeyword::Green ? m_green : m_blue) = component;
                m_colourSet = true;
            }
            break;
        case RtfKeyword::Plain:
            m_state.font = -1;
            m_state.halfPoints = 24;
            m_state.colour = 0;
            m_state.bold = m_state.italic = m_state.underline = m_state.hidden = false;
            break;
        case RtfKeyword::Font:
            if (m_state.destination == Destination::FontTable) {
                FinishFontEntry();
                m_fontIndex = parameter;
                m_fontCodePage = 0;
                m_fontEntryOpen = true;
            } else {
                m_state.font = parameter;
            }
            break;
        case RtfKeyword::FontSize:
            if (parameter > 0) {
                m_state.halfPoints = std::min(parameter, MaximumHalfPoints);
            }
            break;
        case RtfKeyword::Bold:
            m_state.bold = on;
            break;
        case RtfKeyword::Italic:
            m_state.italic = on;
            break;
        case RtfKeyword::Underline:
            m_state.underline = on;
            break;
        case RtfKeyword::UnderlineNone:
            m_state.underline = false;
            break;
        case RtfKeyword::Hidden:
            m_state.hidden = on;
            break;
        case RtfKeyword::ColourForeground:
            m_state.colour = std::max(parameter, 0);
            break;
        case RtfKeyword::UnicodeSkip:
            m_state.unicodeSkip = std::clamp(parameter, 0, MaximumUnicodeSkip);
            break;
        case RtfKeyword::Unicode:
            if (hasParameter) {
                // Signed 16-bit by convention; anything outside 16 bits is not a character.
                const int unit = parameter < 0 ? parameter + 65536 : parameter;
                EmitUnit(unit >= 0 && unit <= 0xFFFF ? static_cast<char16_t>(unit) : u'\uFFFD');
                m_pendingSkip = m_state.unicodeSkip;
            }
            break;
        case RtfKeyword::Binary:
            SkipBinary(parameter);
            break;
        case RtfKeyword::Paragraph:
        case RtfKeyword::Line:
        case RtfKeyword::Row:
            EmitUnit(u'\n');
            break;
        case RtfKeyword::Tab:
        case RtfKeyword::Cell:
            EmitUnit(u'\t');
            break;
        case RtfKeyword::EmDash:
            EmitUnit(u'\u2014');
            break;
        case RtfKeyword::EnDash:
            EmitUnit(u'\u2013');
            break;
        case RtfKeyword::EmSpace:
            EmitUnit(u'\u2003');
            break;
        case RtfKeyword::EnSpace:
            EmitUnit(u'\u2002');
            break;
        case RtfKeyword::QuarterEmSpace:
            EmitUnit(u'\u2005');
            break;
        case RtfKeyword::Bullet:
            EmitUnit(u'\u2022');
            break;
        case RtfKeyword::LeftQuote:
            EmitUnit(u'\u2018');
            break;
        case RtfKeyword::RightQuote:
            EmitUnit(u'\u2019');
            break;
        case RtfKeyword::LeftDoubleQuote:
            EmitUnit(u'\u201C');
            break;
        case RtfKeyword::RightDoubleQuote:
            EmitUnit(u'\u201D');
            break;
        case RtfKeyword::ZeroWidthJoiner:
            EmitUnit(u'\u200D');
            break;
        case RtfKeyword::ZeroWidthNonJoiner:
            EmitUnit(u'\u200C');
            break;
        }
    }

    // \binN: N raw bytes follow, never more than the input holds.
    void SkipBinary(int count) { m_p += std::clamp<qint64>(count, 0, m_end - m_p); }

    const unsigned char* m_p;
    const unsigned char* const m_end;
    // Most documents nest only a few groups deep: those levels need no allocation.
    QVarLengthArray<GroupState, 32> m_stack;
    GroupState m_state;
    int m_pendingSkip = 0;        // fallback characters of the last \uN still to skip
    int m_leadByte = -1;          // the first byte of a two-byte character, waiting for its second
    char16_t m_highSurrogate = 0; // waiting for its low half
    bool m_starred = false;       // the last control was \*
    Destination m_destinationBeforeStar = Destination::Text;
    const RtfCodePage* m_page = nullptr;
    int m_pageNumber = 0;

    int m_documentCodePage = RtfCodePage::Windows1252;
    int m_defaultFont = 0;
    QHash<int, FontEntry> m_fonts;
    int m_fontIndex = 0;
    int m_fontCodePage = 0;
    QString m_fontName;
    bool m_fontEntryOpen = false;

    std::vector<QColor> m_colours;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_colourSet = false;

    struct Segment
    {
        qsizetype start;
        RunKey key;
    };
    QString m_text; // the text up to m_out, then room for more up to m_outEnd
    char16_t* m_out;
    char16_t* m_outEnd;
    std::vector<Segment> m_segments; // only when Styled
};

// Where the RTF begins (leading white space is allowed), or -1 when the data is not RTF.
qsizetype RtfStart(const QByteArray& data)
{
    qsizetype i = 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n')) {
        ++i;
    }
    return QByteArrayView(data).sliced(i).startsWith("{\\rtf") ? i : -1;
}

} // namespace

StyledText RtfReader::Read(const QByteArray& rtf)
{
    const qsizetype start = RtfStart(rtf);
    if (start < 0) {
        StyledText text;
        StyleRun run;
        run.text = QString::fromUtf8(rtf);
        text.AppendRun(std::move(run));
        return text;
    }
    Parser<true> parser(rtf, start);
    parser.Run();
    return parser.TakeStyled();
}

QString RtfReader::ReadPlainText(const QByteArray& rtf)
{
    const qsizetype start = RtfStart(rtf);
    if (start < 0) {
        return QString::fromUtf8(rtf);
    }
    Parser<false> parser(rtf, start);
    parser.Run();
    return parser.TakePlain();
}
