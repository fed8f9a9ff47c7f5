#include "RtfWriter.h"

#include "FontFamilies.h"
#include "RtfOutput.h"
#include "StyledText.h"

#include <QList>
#include <QString>

namespace {

template <typename T> int IndexIn(QList<T>& table, const T& value, int& lastHit)
{
    if (lastHit >= 0 && table.at(lastHit) == value) {
        return lastHit;
    }
    lastHit = static_cast<int>(table.indexOf(value));
    if (lastHit < 0) {
        table.append(value);
        lastHit = static_cast<int>(table.size() - 1);
    }
    return lastHit;
}

struct RunCodes
{
    int font;
    int colour; // index into the colour table, counting its leading "auto" entry
};

} // namespace

QByteArray RtfWriter::Write(const StyledText& text)
{
    const QList<StyleRun>& runs = text.Runs();

    QList<QString> fonts;
    QList<QRgb> colours;
    QList<RunCodes> codes;
    codes.reserve(runs.size());
    int lastFont = -1;
    int lastColour = -1;
    for (const StyleRun& run : runs) {
        // Keyed by the name as written: two names that are written alike ("A" and "A [x]") are one font, or the
        // text would read back with the runs of both joined and be written otherwise the next time.
        const int font = IndexIn(fonts, FontFamilies::WithoutFoundry(run.fontName), lastFont);
        const int colour = IndexIn(colours, StyleRun::NormalColour(run.colour).rgb(), lastColour);
        codes.append({font, colour + 1});
    }

    RtfOutput out(text.Length() + 64 * (runs.size() + 4));
    out.Put("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i) {
        out.PutWord("{\\f", i);
        out.PutFontEntry(fonts.at(i));
        out.Put("}");
    }
    out.Put("}\n{\\colortbl;");
    for (const QRgb rgb : colours) {
        out.PutColourEntry(rgb);
    }
    out.Put("}\n");

    out.StartBody();
    for (qsizetype i = 0; i < runs.size(); ++i) {
        out.PutRun(runs.at(i), codes.at(i).font, codes.at(i).colour);
    }
    // "}" ends a last control word as well as a blank would.
    out.Put("}");
    return out.Take();
}
