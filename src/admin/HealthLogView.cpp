/*
 * Filters raw log text down to the lines that carry a level marker and works out colour ranges and
 * counts for them. Build makes one pass over the lines, adding each kept line and its highlights
 * to the view together, then counts over the finished text. Summary only formats the counts that
 * Build left in the view.
 */
#include "HealthLogView.h"

#include "WSoftwareHealthReport.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>

namespace HealthLogView {

namespace {

struct LevelMarker
{
    QLatin1String marker;
    // Covers the word without the leading "| ": the marker "| Warning" has 9 characters, its
    // highlight 7.
    int highlightLength;
    QColor colour;
};

const std::array<LevelMarker, 3>& LevelMarkers()
{
    static const std::array<LevelMarker, 3> markers{{
        {QLatin1String("| Info"), 4, QColor(0, 153, 114)},
        {QLatin1String("| Warning"), 7, QColor(255, 112, 112)},
        {QLatin1String("| Error"), 5, QColor(255, 0, 0)},
    }};
    return markers;
}

int CountMatches(const QString& text, const QString& pattern)
{
    // Multiline lets ^ and $ match at every line, so "^.+$" yields one match per non-empty line,
    // even with the inverted greediness.
    const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption |
                                                     QRegularExpression::MultilineOption |
                                                     QRegularExpression::InvertedGreedinessOption);
    int count = 0;
    QRegularExpressionMatchIterator matches = expression.globalMatch(text);
    while (matches.hasNext()) {
        matches.next();
        ++count;
    }
    return count;
}

} // namespace

View Build(const QString& logText)
{
    View view;
    QStringList lines = logText.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        // Highlights are offsets into the whole shown text, so this is taken before the line is
        // appended.
        const int position = static_cast<int>(view.text.size());
        QList<Highlight> lineHighlights;
        bool holdsMarker = false;
        for (const LevelMarker& level : LevelMarkers()) {
            if (line.contains(level.marker, Qt::CaseInsensitive)) {
                holdsMarker = true;
                // A line shorter than the log format has no level word to colour; it is still shown.
                const int start = position + LevelColumn;
                // Cut at the line's end: with 24 characters, "| Warning" gives 22 to 24, not 22 to
                // 29; with 10, the end lies before the start and nothing is added.
                const int end = std::min<int>(start + level.highlightLength, position + static_cast<int>(line.size()));
                if (end > start) {
                    lineHighlights.append(Highlight{start, end - start, level.colour});
                }
            }
        }
        // This also drops the empty piece that split leaves after a final line feed.
        if (!holdsMarker) {
            continue;
        }
        view.text += line + QLatin1Char('\n');
        view.highlights += lineHighlights;
    }
    view.entries = CountMatches(view.text, QStringLiteral("^.+$"));
    // The bar is expected behind the word here, not before it, so a line ending in "| Warning" is
    // shown and counted as an entry but not as a warning.
    view.warnings = CountMatches(view.text, QStringLiteral("Warning \\|"));
    view.errors = CountMatches(view.text, QStringLiteral("Error \\|"));
    return view;
}

QString Summary(const View& view)
{
    return WSoftwareHealthReport::SayLSummary1() + QLatin1Char(' ') + QString::number(view.entries) +
           QStringLiteral(" | ") + WSoftwareHealthReport::SayLSummary2() + QLatin1Char(' ') +
           QString::number(view.warnings) + QStringLiteral(" | ") + WSoftwareHealthReport::SayLSummary3() +
           QLatin1Char(' ') + QString::number(view.errors);
}

} // namespace HealthLogView
