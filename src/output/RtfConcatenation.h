#pragma once

#include "platform/RtfOutput.h"

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QString>

class StyledText;
struct StyleRun;

// The RTF of many styled texts one after the other, built part by part so that the whole text never has to be held
// as styled text at once: each run is written as it comes, with font and colour numbers in tables shared by all
// parts, and only the body is kept. The result reads as the parts' runs in order, with their styles.
class RtfConcatenation
{
public:
    // Appends a whole part: its runs, then EndPart.
    void Append(const StyledText& part);
    // Appends a run to the current part, which it starts when there is none. Runs within a part join as they would
    // in one styled text; each part starts from plain text, with all its attributes written again.
    void AppendRun(const StyleRun& run);
    // Ends the current part, if there is one: the next run starts a new one.
    void EndPart();

    // The whole RTF document; the concatenation is empty afterwards.
    QByteArray Take();
    // The same document in two pieces, its tables and its body, so that a large body is not copied to be joined.
    QList<QByteArray> TakePieces();
    // The body made so far, handed out so that a long document need not be held: the document is then the tables
    // (TakePieces' first piece) followed by every piece handed out and, last, the second piece of TakePieces.
    QByteArray TakeBodySoFar();

private:
    int FontNumber(const QString& fontName);
    int ColourNumber(QRgb rgb);

    // Fonts are numbered by their table entry: two names that are written alike (one with a foundry tag) share one.
    QList<QString> m_fontNames; // every font name met, with the number of its entry
    QList<int> m_fontNumbers;
    int m_lastFontName = -1;   // index into m_fontNames of the last name looked up
    QList<QByteArray> m_fonts; // font table entries as written, "\fnil Name;"
    QList<QRgb> m_colours;     // colour table entries, after the leading "auto" entry
    int m_lastColour = -1;
    RtfOutput m_body;
    bool m_hasBody = false;  // a part has been appended, whether or not its body was handed out
    bool m_partOpen = false; // the last run appended belongs to the current part
};
