/*
 * Writes runs into one RTF body as they arrive, while the font and colour tables grow beside it.
 * The tables must precede the body in the document but are complete only after the last run, so
 * TakePieces writes them at the end and then resets the object.
 */
#include "RtfConcatenation.h"

#include "platform/StyledText.h"

#include <utility>

void RtfConcatenation::Append(const StyledText& part)
{
    for (const StyleRun& run : part.Runs()) {
        AppendRun(run);
    }
    EndPart();
}

void RtfConcatenation::AppendRun(const StyleRun& run)
{
    // An empty run opens no part and adds no font or colour to the tables.
    if (run.text.isEmpty()) {
        return;
    }
    if (!m_partOpen) {
        // Each part's runs start from plain text; \plain gives them that start after the part before.
        if (m_hasBody) {
            m_body.Put("\\plain");
        }
        m_body.StartBody();
        m_hasBody = true;
        m_partOpen = true;
    }
    m_body.PutRun(run, FontNumber(run.fontName), ColourNumber(StyleRun::NormalColour(run.colour).rgb()));
}

void RtfConcatenation::EndPart()
{
    m_partOpen = false;
}

int RtfConcatenation::FontNumber(const QString& fontName)
{
    if (m_lastFontName >= 0 && m_fontNames.at(m_lastFontName) == fontName) {
        return m_fontNumbers.at(m_lastFontName);
    }
    m_lastFontName = static_cast<int>(m_fontNames.indexOf(fontName));
    if (m_lastFontName >= 0) {
        return m_fontNumbers.at(m_lastFontName);
    }
    RtfOutput written;
    written.PutFontEntry(fontName);
    const QByteArray entry = written.Take();
    // A new name may be written like an earlier one: if the second name yields entry 0 again,
    // m_fontNumbers becomes 0, 0 and m_fonts keeps one entry.
    qsizetype number = m_fonts.indexOf(entry);
    if (number < 0) {
        m_fonts.append(entry);
        number = m_fonts.size() - 1;
    }
    m_fontNames.append(fontName);
    m_fontNumbers.append(static_cast<int>(number));
    m_lastFontName = static_cast<int>(m_fontNames.size() - 1);
    return static_cast<int>(number);
}

int RtfConcatenation::ColourNumber(QRgb rgb)
{
    if (m_lastColour < 0 || m_colours.at(m_lastColour) != rgb) {
        m_lastColour = static_cast<int>(m_colours.indexOf(rgb));
        if (m_lastColour < 0) {
            m_colours.append(rgb);
            m_lastColour = static_cast<int>(m_colours.size() - 1);
        }
    }
    // The first colour, at index 0, is therefore number 1.
    return m_lastColour + 1; // after the table's leading "auto" entry
}

QByteArray RtfConcatenation::TakeBodySoFar()
{
    // Only the bytes leave; tables and part state stay, so numbers in handed-out pieces remain
    // valid and later runs continue the document.
    return m_body.Take(m_body.Size());
}

QList<QByteArray> RtfConcatenation::TakePieces()
{
    RtfOutput header;
    header.Put("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        header.PutWord("{\\f", static_cast<long>(i));
        header.Put(m_fonts.at(i).constData());
        header.Put("}");
    }
    header.Put("}\n{\\colortbl;");
    for (const QRgb colour : std::as_const(m_colours)) {
        header.PutColourEntry(colour);
    }
    header.Put("}\n");
    // Closes the group that the header opens with {\rtf1, so the pieces form a document only when
    // joined in order.
    m_body.Put("}");
    QList<QByteArray> pieces{header.Take(), m_body.Take()};
    *this = RtfConcatenation();
    return pieces;
}

QByteArray RtfConcatenation::Take()
{
    const QList<QByteArray> pieces = TakePieces();
    return pieces.at(0) + pieces.at(1);
}
