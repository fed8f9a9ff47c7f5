#pragma once

#include "StyleRun.h"

#include <QByteArray>
#include <QRgb>
#include <QString>
#include <QStringView>

// RTF as our writer makes it, written into one growing buffer: table entries, numbered control words and style runs.
// Both the writer of one styled text and the concatenation of many write through it, so that their bytes agree.
//
// Runs are written one after the other with the font and colour numbers their document gives them; each run writes
// only the attributes that differ from the run before. Runs written one after the other read as their joined text
// in a styled text: a run of the same style as the one before continues its text (a CR at the end of one and a LF at
// the start of the next are one line end, as they would be in one run).
class RtfOutput
{
public:
    explicit RtfOutput(qsizetype expected = 256);

    // Plain control text, written as it is.
    void Put(const char* text);
    // A control word with a number, e.g. "\fs24".
    void PutWord(const char* word, long value);
    // A font table entry without its braces and number: "\fnil Name;".
    void PutFontEntry(const QString& fontName);
    // A colour table entry: "\redR\greenG\blueB;".
    void PutColourEntry(QRgb rgb);

    // The next run starts a body: it writes its font, size and colour, and bold, italic and underline start off.
    void StartBody();
    // One run of the body; fontNumber and colourNumber are the entries of its font and its colour in the document's
    // tables (the colour counting the table's leading "auto" entry). An empty run writes nothing.
    void PutRun(const StyleRun& run, int fontNumber, int colourNumber);

    qsizetype Size() const { return m_size; }
    // The bytes written. The output is empty afterwards, with room for nextExpected bytes (an output taken piece by
    // piece needs about as much again); the next run continues the style of the last one.
    QByteArray Take(qsizetype nextExpected = 0);

private:
    void Reserve(qsizetype extra)
    {
        if (m_size + extra > m_bytes.size()) {
            Grow(extra);
        }
    }
    void Grow(qsizetype extra);
    // Callers reserve first.
    void PutByte(char c) { m_bytes.data()[m_size++] = c; }
    void PutBytes(const char* text, qsizetype length);
    void PutNumber(long value);
    void PutText(QStringView text);

    QByteArray m_bytes; // grows by doubling and is written through a raw pointer, without a detach check per byte
    qsizetype m_size = 0;

    // The style of the last run written, which decides the control words of the next.
    bool m_started = false; // false: the next run writes all it sets, as at the start of a body
    int m_fontNumber = -1;
    int m_halfPoints = 0;
    QRgb m_colour = 0;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    bool m_needsDelimiter = false; // the last thing written was a control word that a letter, digit or blank extends
    bool m_endedWithCr = false;    // the last run's text ended with a CR, already written as a line end
};
