#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringView>
#include <vector>

class SearchPattern;

// Tells cheaply whether a text can hold a match of a keyword search at all. A keyword matches one character of the
// text per character of its own, each one a character that the engine takes for it (in any letter case unless the
// case counts), so a text without the keyword's characters in a row holds no match, whatever the whole-word rule
// adds. Which characters stand for which is asked of the engine itself, once per character met, so that the answer
// follows the engine's own Unicode case rules. A text that may hold a match is left to the engine, which has the
// final word; so is every text when the search is a regular expression, and every text or keyword that leaves the
// Basic Multilingual Plane.
class KeywordSieve
{
public:
    // A sieve that lets every text through.
    KeywordSieve() = default;
    explicit KeywordSieve(const SearchPattern& pattern);

    // False only when the text cannot hold a match.
    bool MayMatch(QStringView text);

private:
    struct KeywordCharacter
    {
        QRegularExpression Alone; // the character on its own, as the search's pattern would match it
        quint64 Positions = 0;    // bit i set: the keyword's character i is this one
    };

    // The keyword positions whose character c matches, with KnownMask set.
    quint64 PositionsMatchedBy(char16_t c) const;

    QList<KeywordCharacter> m_characters;
    // Per UTF-16 unit, the keyword positions it matches; KnownMask is set once it has been asked.
    std::vector<quint64> m_positions;
    quint64 m_lastPosition = 0;
    bool m_active = false;
};
