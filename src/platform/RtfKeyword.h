#pragma once

#include <cstdint>
#include <string_view>

// The RTF control words that the reader acts on. Every other word is Unknown and ignored; the destinations whose
// content is never text are one id, SkipDestination.
class RtfKeyword
{
public:
    enum Id : std::uint8_t
    {
        Unknown,
        SkipDestination,
        // document and tables
        Rtf,
        Ansi,
        Mac,
        Pc,
        Pca,
        AnsiCodePage,
        DefaultFont,
        FontTable,
        ColourTable,
        FontCharset,
        FontCodePage,
        Red,
        Green,
        Blue,
        // character state
        Plain,
        Font,
        FontSize,
        Bold,
        Italic,
        Underline,
        UnderlineNone,
        Hidden,
        ColourForeground,
        UnicodeSkip,
        Unicode,
        Binary,
        FieldResult,
        // text
        Paragraph,
        Line,
        Tab,
        Cell,
        Row,
        EmDash,
        EnDash,
        EmSpace,
        EnSpace,
        QuarterEmSpace,
        Bullet,
        LeftQuote,
        RightQuote,
        LeftDoubleQuote,
        RightDoubleQuote,
        ZeroWidthJoiner,
        ZeroWidthNonJoiner,
    };

    // Words are found by their last eight letters, one byte each, the last in the lowest byte: the reader builds that
    // number with AddLetter while it reads the word, so that finding it takes no second pass over its letters.
    static constexpr std::uint64_t AddLetter(std::uint64_t lastLetters, unsigned char letter)
    {
        return lastLetters << 8 | letter;
    }

    static Id Find(std::string_view word);
    // The same, with the word's last letters already gathered by AddLetter.
    static Id Find(std::string_view word, std::uint64_t lastLetters);
};
