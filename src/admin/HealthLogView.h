#pragma once

#include <QColor>
#include <QList>
#include <QString>

// What the health report's log viewer shows of a log file: only the lines that carry a level marker ("| Info",
// "| Warning", "| Error", in any letter case), the level word of each highlighted in its level's colour, and the
// counts of the summary line. A plain value, built without a window.
namespace HealthLogView {

struct Highlight
{
    int start = 0;
    int length = 0;
    QColor colour;
};

struct View
{
    // The shown lines, each closed by "\n".
    QString text;
    // In the order they are applied: where ranges overlap, the later one wins.
    QList<Highlight> highlights;
    int entries = 0;
    int warnings = 0;
    int errors = 0;
};

// The level word begins behind the 19-character date-time and " | " of every log line.
inline constexpr int LevelColumn = 22;

View Build(const QString& logText);

// "Total entries:  120 | Warnings:  3 | Errors:  1" with the English texts (each text ends in a blank of its own).
QString Summary(const View& view);

} // namespace HealthLogView
