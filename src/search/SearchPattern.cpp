#include "SearchPattern.h"

#include "ProjectTasksEscapeSearchString.h"

namespace {

constexpr int ProgramMatchBudget = 1000000;

int& CurrentMatchBudget()
{
    static int budget = ProgramMatchBudget;
    return budget;
}

} // namespace

SearchPattern::SearchPattern(const QString& query, bool regularExpression, bool caseSensitive, bool wholeWord)
    : m_query(query), m_regularExpression(regularExpression), m_empty(query.isEmpty())
{
    QString pattern = regularExpression ? query : ProjectTasks::EscapeSearchString(query);
    if (!regularExpression && wholeWord) {
        // "Not inside a word" on both sides rather than \b: a keyword that begins or ends with punctuation, such as
        // "(draft)", still needs no word character next to its parentheses to count as a whole word.
        pattern = QStringLiteral("(?<!\\w)(?:") + pattern + QStringLiteral(")(?!\\w)");
    }
    QRegularExpression::PatternOptions options =
        QRegularExpression::InvertedGreedinessOption | QRegularExpression::UseUnicodePropertiesOption;
    if (!caseSensitive) {
        options |= QRegularExpression::CaseInsensitiveOption;
    }
    // The step budget goes in as the engine's own start-of-pattern setting: the platform's matcher offers no other
    // way to lower the limit. The user's pattern is checked on its own, so that a rejection speaks of what was typed.
    const QRegularExpression typed(pattern, options);
    if (!typed.isValid()) {
        m_rejectionReason = typed.errorString();
        m_expression = typed;
        return;
    }
    m_expression = QRegularExpression(QStringLiteral("(*LIMIT_MATCH=%1)").arg(CurrentMatchBudget()) + pattern, options);
}

QString SearchPattern::RejectionReason() const
{
    return m_rejectionReason;
}

int SearchPattern::MatchBudget()
{
    return CurrentMatchBudget();
}

void SearchPattern::SetMatchBudget(int steps)
{
    CurrentMatchBudget() = steps > 0 ? steps : ProgramMatchBudget;
}

bool SearchPattern::EngineGaveUp(const QRegularExpressionMatch& match)
{
    // The platform marks a match invalid when the engine ended with an error; a valid expression that simply found
    // nothing gives a valid match without a hit.
    return !match.isValid() && match.regularExpression().isValid();
}

bool SearchPattern::IsUsable() const
{
    return !m_empty && m_expression.isValid();
}

QString SearchPattern::Replacement(const QString& replacement, const QRegularExpressionMatch& match) const
{
    if (!m_regularExpression) {
        return replacement;
    }
    QString text;
    text.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement.at(i);
        const QChar next = i + 1 < replacement.size() ? replacement.at(i + 1) : QChar();
        if (c == u'\\' && next >= u'1' && next <= u'9') {
            text += match.captured(next.unicode() - u'0');
            ++i;
        } else if (c == u'\\' && next == u'\\') {
            text += u'\\';
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}
