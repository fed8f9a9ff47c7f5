#pragma once

#include "SearchPattern.h"
#include "platform/StyledText.h"

// Replaces the matches of a search pattern in a styled text. Matches are found in the whole plain text, so that a
// match may cross a change of style and word boundaries are judged on the words as the reader sees them; each match
// is then replaced at its place in the runs, its replacement taking the style of the match's first character (for
// an empty match, of the character after it, or at the end of the one before it). All other text keeps its runs.
class StyledTextReplacer
{
public:
    // pattern must be usable.
    StyledTextReplacer(const SearchPattern& pattern, const QString& replacement);

    // What replacements receives when the engine gave up on the pattern somewhere in the text.
    static constexpr int EngineGaveUp = -1;

    // True when Replace of a styled text whose PlainText is plainText would replace anything or give up: the pattern
    // matches somewhere in it, or the engine gave up looking.
    bool Finds(const QString& plainText) const;

    // The text with every match replaced; replacements receives their number (0: the text comes back unchanged), or
    // EngineGaveUp, with the text unchanged, when not every match could be found.
    StyledText Replace(const StyledText& text, int& replacements) const;

private:
    SearchPattern m_pattern;
    QString m_replacement;
};
