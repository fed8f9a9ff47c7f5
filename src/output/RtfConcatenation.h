#pragma once

#include <QByteArray>
#include <QList>

class StyledText;

// The RTF of many styled texts one after the other, built part by part so that the whole text never has to be held
// as styled text at once: each part is written as RTF, its font and colour numbers are mapped onto tables shared by
// all parts, and only its body is kept. The result reads as the parts' runs in order, with their styles.
class RtfConcatenation
{
public:
    void Append(const StyledText& part);
    // The whole RTF document; the concatenation is empty afterwards.
    QByteArray Take();
    // The same document in two pieces, its tables and its body, so that a large body is not copied to be joined.
    QList<QByteArray> TakePieces();
    // The body made so far, handed out so that a long document need not be held: the document is then the tables
    // (TakePieces' first piece) followed by every piece handed out and, last, the second piece of TakePieces.
    QByteArray TakeBodySoFar();

private:
    QList<QByteArray> m_fonts;   // font table entries as written, "\fnil Name;"
    QList<QByteArray> m_colours; // colour table entries as written, "\redR\greenG\blueB;"
    QByteArray m_body;
    bool m_hasBody = false; // a part has been appended, whether or not its body was handed out
};
