#pragma once

#include "StyledText.h"

#include <QByteArray>
#include <QString>

// Reads RTF as our own writer makes it and as common word processors and editors write it: text with font, size,
// bold, italic, underline and colour; breaks, tabs and the special characters; \'hh and raw bytes in the code page
// of the document or of the font (two-byte ones included) and \uN with \ucN. The text is always valid UTF-16: a
// surrogate half without its partner or a byte that is no character of its code page reads as U+FFFD. Everything else
// (paragraph layout, pictures, objects, headers, footers, metadata, ignorable destinations, field instructions) is left
// out; a field shows its result.
//
// Any input is safe: the reader keeps its own group stack (no recursion), ignores what is nested deeper than
// MaximumDepth, clamps numbers, skips \bin data only as far as the input goes, reads truncated or unbalanced input as
// far as it goes and stops at the end of the outermost group. Data that does not begin with "{\rtf" is taken as
// UTF-8 plain text, so that nothing stored is lost.
class RtfReader
{
public:
    static constexpr int MaximumDepth = 256;

    static StyledText Read(const QByteArray& rtf);
    // The same text as Read(rtf).PlainText(), without building the style runs.
    static QString ReadPlainText(const QByteArray& rtf);
};
