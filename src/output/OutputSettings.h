#pragma once

#include <QColor>
#include <QString>

class StyledText;

// The configuration that shapes every output of records: the separator line above each record, and the one font,
// size and colour of plain-text output.
struct OutputSettings
{
    QString SeparatorLine;
    QString ExportFont;
    double ExportFontSize = 11;
    QColor ExportTextColour;

    // From the application's configuration ("DefaultRecordSeparatorLine", "DefaultExportFont",
    // "DefaultExportFontSize", "DefaultExportTextColour").
    static OutputSettings FromConfiguration();

    // The plain text of text, in the plain-text font, size and colour throughout (no bold, italic or underline).
    StyledText PlainTextOf(const StyledText& text) const;
};
