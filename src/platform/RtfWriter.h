#pragma once

#include <QByteArray>

class StyledText;

// Writes a styled text as RTF: 7-bit ASCII that begins "{\rtf1\ansi\ansicpg1252", with a font table, a colour table
// and per run the control words of its six attributes. Every character beyond ASCII is written as \uN? (surrogate
// pairs as two), so the output reads the same in any reader, whatever its code page.
class RtfWriter
{
public:
    static QByteArray Write(const StyledText& text);
};
