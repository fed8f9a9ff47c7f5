#include "SearchPattern.h"

#include "ProjectTasksEscapeSearchString.h"

SearchPattern::SearchPattern(const QString& query, bool regularExpression, bool caseSensitive, bool wholeWord)
    : m_regularExpression(regularExpression), m_empty(query.isEmpty())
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
    m_expression = QRegularExpression(pattern, options);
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
