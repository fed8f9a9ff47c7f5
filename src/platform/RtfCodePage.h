#pragma once

#include <QtGlobal>

// The 8-bit code pages in which RTF writes \'hh escapes and raw bytes: Windows-1252 and Mac Roman. Any other code
// page is read as Windows-1252, the most common by far; modern writers add \uN for everything beyond it anyway.
class RtfCodePage
{
public:
    static constexpr int Windows1252 = 1252;
    static constexpr int MacRoman = 10000;

    // The code page that a font's \fcharsetN selects; 0 when the font uses the document's code page.
    static int ForCharset(int charset);
    static char16_t Decode(int codePage, unsigned char byte);
};
