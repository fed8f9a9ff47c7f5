#pragma once

#include <QByteArray>
#include <QString>

// A code page in which RTF writes \'hh escapes and raw bytes: the Windows ANSI code pages (the single-byte ones and
// the double-byte ones of Japanese, Chinese and Korean), the DOS code pages and Mac Roman. The C library's iconv does
// the decoding, so no code page is tabled here; a code page that iconv does not know is read as Windows-1252, the
// most common by far.
class RtfCodePage
{
public:
    static constexpr int Windows1252 = 1252;
    static constexpr int MacRoman = 10000;

    // The code page that a font's \fcharsetN selects; 0 when the font uses the document's code page.
    static int ForCharset(int charset);
    // The decoder of a code page, made once per run and shared by all threads.
    static const RtfCodePage& Of(int codePage);

    // The character of a byte that is no lead byte; U+FFFD where the code page leaves the byte undefined.
    char16_t Decode(unsigned char byte) const { return m_single[byte]; }
    // Whether the byte begins a two-byte character.
    bool IsLeadByte(unsigned char byte) const { return m_lead[byte]; }
    // The text of a lead byte and the byte after it; U+FFFD when the two are no character of the code page.
    QString DecodePair(unsigned char lead, unsigned char trail) const;

private:
    RtfCodePage(int number, QByteArray iconvName);
    bool Fill();

    int m_number;
    QByteArray m_iconvName;
    char16_t m_single[256];
    bool m_lead[256];
};
