/*
 * Builds styled runs and texts from plain arguments and turns a text back into readable lines.
 * Styled fills one run, Of appends such runs in the order given, and Describe prints what the text
 * then holds.
 */
#include "StyledTextFixtures.h"

#include <QStringList>

StyleRun Styled(const QString& text, const QString& font, double size, bool bold, bool italic, bool underline,
                QColor colour)
{
    StyleRun run;
    run.text = text;
    run.fontName = font;
    run.size = size;
    run.bold = bold;
    run.italic = italic;
    run.underline = underline;
    run.colour = colour;
    return run;
}

StyledText Of(std::initializer_list<StyleRun> runs)
{
    StyledText text;
    for (const StyleRun& run : runs) {
        text.AppendRun(run);
    }
    return text;
}

QString Describe(const StyledText& text)
{
    QStringList lines;
    for (const StyleRun& run : text.Runs()) {
        // Newlines inside a run are escaped, which keeps one line per run. A bold 12-point run
        // reads "[Hi] Helvetica 12B #000000".
        lines << QStringLiteral("[%1] %2 %3%4%5%6 %7")
                     .arg(QString(run.text).replace(QLatin1Char('\n'), QLatin1String("\\n")), run.fontName)
                     .arg(run.size)
                     .arg(run.bold ? QStringLiteral("B") : QString(), run.italic ? QStringLiteral("I") : QString(),
                          run.underline ? QStringLiteral("U") : QString())
                     .arg(run.colour.name());
    }
    return lines.join(QLatin1Char('\n'));
}
