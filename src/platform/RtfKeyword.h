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

    static Id Find(std::string_view word);
};
