#include "KeywordSieve.h"

#include "ProjectTasksEscapeSearchString.h"
#include "SearchPattern.h"

#include <algorithm>

namespace {

// Bit 63 marks an asked character, so a keyword may be at most 63 characters long for the sieve to work.
constexpr quint64 KnownMask = quint64(1) << 63;
constexpr qsizetype MaxKeywordLength = 63;
constexpr size_t UnitCount = 0x10000;

} // namespace

KeywordSieve::KeywordSieve(const SearchPattern& pattern)
{
    const QString& keyword = pattern.Query();
    if (pattern.IsRegularExpression() || !pattern.IsUsable() || keyword.isEmpty() ||
        keyword.size() > MaxKeywordLength) {
        return;
    }
    for (qsizetype i = 0; i < keyword.size(); ++i) {
        const QChar c = keyword.at(i);
        if (c.isSurrogate()) {
            m_characters.clear();
            return;
        }
        const quint64 position = quint64(1) << i;
        auto known = std::find_if(m_characters.begin(), m_characters.end(), [c](const KeywordCharacter& character) {
            return character.Alone.pattern() == ProjectTasks::EscapeSearchString(QString(c));
        });
        if (known != m_characters.end()) {
            known->Positions |= position;
        } else {
            m_characters.append({QRegularExpression(ProjectTasks::EscapeSearchString(QString(c)),
                                                    pattern.Expression().patternOptions()),
                                 position});
        }
    }
    m_lastPosition = quint64(1) << (keyword.size() - 1);
    m_positions.assign(UnitCount, 0);
    m_active = true;
}

quint64 KeywordSieve::PositionsMatchedBy(char16_t c) const
{
    quint64 positions = KnownMask;
    const QString text{QChar(c)};
    for (const KeywordCharacter& character : m_characters) {
        const QRegularExpressionMatch match = character.Alone.match(text, 0, QRegularExpression::NormalMatch,
                                                                    QRegularExpression::AnchorAtOffsetMatchOption);
        if (match.hasMatch() && match.capturedLength() == 1) {
            positions |= character.Positions;
        }
    }
    return positions;
}

bool KeywordSieve::MayMatch(QStringView text)
{
    if (!m_active) {
        return true;
    }
    // The keyword's positions matched so far by the characters just before, one bit each (a shift-and search). A text
    // beyond the plane, or with a broken surrogate pair, is let through at its first surrogate.
    quint64* const table = m_positions.data();
    const quint64 lastPosition = m_lastPosition;
    quint64 state = 0;
    for (const QChar character : text) {
        const char16_t c = character.unicode();
        quint64 positions = table[c];
        if (positions == 0) {
            // Never noted for a surrogate, so that every one comes back here.
            if (QChar::isSurrogate(c)) {
                return true;
            }
            positions = PositionsMatchedBy(c);
            table[c] = positions;
        }
        state = ((state << 1) | 1) & positions;
        if ((state & lastPosition) != 0) {
            return true;
        }
    }
    return false;
}
