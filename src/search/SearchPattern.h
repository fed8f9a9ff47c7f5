#pragma once

#include <QRegularExpression>
#include <QString>

// What a search looks for: a keyword, matched literally, or a regular expression, with the options of the search
// sheets. Quantifiers are lazy (they match as few characters as they can); letters match in any case unless asked
// otherwise; word characters, word boundaries and letter case follow Unicode, so that "Ärger" is a whole word.
class SearchPattern
{
public:
    SearchPattern(const QString& query, bool regularExpression, bool caseSensitive, bool wholeWord);

    // False for a regular expression the engine rejects and for an empty query, which finds nothing.
    bool IsUsable() const;
    // Why the engine rejects the regular expression; empty when it accepts it.
    QString RejectionReason() const;
    const QRegularExpression& Expression() const { return m_expression; }
    bool IsRegularExpression() const { return m_regularExpression; }
    // The query as typed: the keyword itself, or the regular expression before the program's additions.
    const QString& Query() const { return m_query; }

    // The text that takes the place of one match. A keyword search inserts the replacement exactly as typed. A
    // regular-expression search puts in the n-th subexpression for \1 to \9 (nothing when it took no part) and one
    // backslash for \\; every other character, a backslash before anything else included, stays as typed.
    QString Replacement(const QString& replacement, const QRegularExpressionMatch& match) const;

    // The most steps the engine may take in one attempt to match at one place. A pattern that backtracks
    // catastrophically needs more, and the engine then gives up with an error instead of holding the window for
    // minutes; ordinary patterns stay far below it even on long records.
    static int MatchBudget();
    // Replaces the budget for patterns made afterwards; 0 or less restores the program's own.
    static void SetMatchBudget(int steps);

    // True when the engine gave up on the match (its step budget, its stack) rather than answering: not a "no match".
    static bool EngineGaveUp(const QRegularExpressionMatch& match);

private:
    QRegularExpression m_expression;
    QString m_query;
    QString m_rejectionReason;
    bool m_regularExpression = false;
    bool m_empty = true;
};
