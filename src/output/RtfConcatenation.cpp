#include "RtfConcatenation.h"

#include "platform/RtfWriter.h"
#include "platform/StyledText.h"

#include <QByteArrayView>
#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr QByteArrayView FontTable = "{\\fonttbl";
constexpr QByteArrayView ColourTable = "}\n{\\colortbl;";

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int IndexOf(QList<QByteArray>& table, const QByteArray& entry)
{
    const qsizetype found = table.indexOf(entry);
    if (found >= 0) {
        return static_cast<int>(found);
    }
    table.append(entry);
    return static_cast<int>(table.size() - 1);
}

} // namespace

void RtfConcatenation::Append(const StyledText& part)
{
    if (part.IsEmpty()) {
        return;
    }
    // The writer's own layout: {\rtf1...\deff0{\fonttbl{\f0\fnil Name;}...}\n{\colortbl;\red..\green..\blue..;...}\n
    // body }. Font names have their ";" escaped, so ";}" ends a font entry.
    const QByteArray rtf = RtfWriter::Write(part);
    QList<int> fontMap;
    qsizetype at = rtf.indexOf(FontTable) + FontTable.size();
    const qsizetype colourStart = rtf.indexOf(ColourTable, at);
    while (at < colourStart && rtf.at(at) == '{') {
        const qsizetype nameStart = rtf.indexOf("\\fnil", at);
        const qsizetype end = rtf.indexOf(";}", nameStart);
        fontMap.append(IndexOf(m_fonts, rtf.mid(nameStart, end + 1 - nameStart)));
        at = end + 2;
    }
    QList<int> colourMap;
    at = colourStart + ColourTable.size();
    const qsizetype bodyStart = rtf.indexOf("}\n", at) + 2;
    while (at < bodyStart - 2) {
        const qsizetype end = rtf.indexOf(';', at);
        colourMap.append(IndexOf(m_colours, rtf.mid(at, end + 1 - at)));
        at = end + 1;
    }

    // Each part's writer starts from plain text; \plain gives it that start after the part before.
    if (m_hasBody) {
        m_body += "\\plain";
    }
    m_hasBody = true;
    const qsizetype bodyEnd = rtf.size() - 1; // the closing brace
    const char* data = rtf.constData();
    qsizetype i = bodyStart;
    while (i < bodyEnd) {
        // Text up to the next control word or symbol goes over as it is.
        const void* found = std::memchr(data + i, '\\', static_cast<size_t>(bodyEnd - i));
        const qsizetype slash = found != nullptr ? static_cast<const char*>(found) - data : bodyEnd;
        m_body.append(data + i, slash - i);
        i = slash;
        if (i >= bodyEnd) {
            break;
        }
        if (i + 1 >= bodyEnd || !IsLetter(data[i + 1])) {
            // A control symbol such as \\ or \{.
            const qsizetype length = std::min<qsizetype>(2, bodyEnd - i);
            m_body.append(data + i, length);
            i += length;
            continue;
        }
        qsizetype wordEnd = i + 1;
        while (wordEnd < bodyEnd && IsLetter(data[wordEnd])) {
            ++wordEnd;
        }
        qsizetype numberEnd = wordEnd;
        if (numberEnd < bodyEnd && data[numberEnd] == '-') {
            ++numberEnd;
        }
        while (numberEnd < bodyEnd && data[numberEnd] >= '0' && data[numberEnd] <= '9') {
            ++numberEnd;
        }
        const QByteArrayView word(data + i + 1, wordEnd - i - 1);
        const int number = QByteArrayView(data + wordEnd, numberEnd - wordEnd).toInt();
        if (word == "f" && number >= 0 && number < fontMap.size()) {
            m_body += "\\f" + QByteArray::number(fontMap.at(number));
        } else if (word == "cf" && number >= 1 && number <= colourMap.size()) {
            m_body += "\\cf" + QByteArray::number(colourMap.at(number - 1) + 1);
        } else {
            m_body.append(data + i, numberEnd - i);
        }
        i = numberEnd;
    }
}

QByteArray RtfConcatenation::TakeBodySoFar()
{
    return std::exchange(m_body, QByteArray());
}

QList<QByteArray> RtfConcatenation::TakePieces()
{
    QByteArray header("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        header += "{\\f" + QByteArray::number(i) + m_fonts.at(i) + '}';
    }
    header += ColourTable.toByteArray();
    for (const QByteArray& colour : std::as_const(m_colours)) {
        header += colour;
    }
    header += "}\n";
    QByteArray body = std::move(m_body);
    body += '}';
    *this = RtfConcatenation();
    return {header, body};
}

QByteArray RtfConcatenation::Take()
{
    const QList<QByteArray> pieces = TakePieces();
    return pieces.at(0) + pieces.at(1);
}
