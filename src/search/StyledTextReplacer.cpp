#include "StyledTextReplacer.h"

namespace {

// Walks the runs of a text forward through character positions, so that a whole replacement costs one pass.
class RunWalker
{
public:
    explicit RunWalker(const StyledText& text) : m_text(text) {}

    // Appends the characters [from, to) with their styles to target; calls must move forward.
    void AppendRange(StyledText& target, qsizetype from, qsizetype to)
    {
        while (from < to && Seek(from)) {
            const StyleRun& run = m_text.Run(m_run);
            const qsizetype end = std::min(to, m_runStart + run.text.size());
            StyleRun piece = run;
            piece.text = run.text.mid(from - m_runStart, end - from);
            target.AppendRun(std::move(piece));
            from = end;
        }
    }

    // The style of the character at position, or of the last character when position is the end.
    StyleRun StyleAt(qsizetype position)
    {
        if (m_text.IsEmpty()) {
            return StyleRun();
        }
        if (!Seek(position)) {
            return m_text.Run(m_text.RunCount() - 1);
        }
        return m_text.Run(m_run);
    }

private:
    // Makes the current run the one holding position; false past the end.
    bool Seek(qsizetype position)
    {
        while (m_run < m_text.RunCount() && position >= m_runStart + m_text.Run(m_run).text.size()) {
            m_runStart += m_text.Run(m_run).text.size();
            ++m_run;
        }
        return m_run < m_text.RunCount();
    }

    const StyledText& m_text;
    qsizetype m_run = 0;
    qsizetype m_runStart = 0;
};

} // namespace

StyledTextReplacer::StyledTextReplacer(const SearchPattern& pattern, const QString& replacement)
    : m_pattern(pattern), m_replacement(replacement)
{
}

bool StyledTextReplacer::Finds(const QString& plainText) const
{
    // An invalid match is the engine giving up; Replace meets the same and reports it.
    const QRegularExpressionMatch match = m_pattern.Expression().match(plainText);
    return match.hasMatch() || !match.isValid();
}

StyledText StyledTextReplacer::Replace(const StyledText& text, int& replacements) const
{
    replacements = 0;
    const QString plain = text.PlainText();
    // The engine steps past an empty match by one character, so patterns such as "x*", "^" or "\b" end.
    QRegularExpressionMatchIterator matches = m_pattern.Expression().globalMatch(plain);
    if (!matches.hasNext()) {
        // A first attempt that found nothing is valid; an invalid one means the engine gave up.
        if (!matches.isValid()) {
            replacements = EngineGaveUp;
        }
        return text;
    }
    StyledText result;
    RunWalker walker(text);
    qsizetype position = 0;
    bool lastWasEmptyAtEnd = false;
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        lastWasEmptyAtEnd = match.capturedLength() == 0 && match.capturedEnd() == plain.size();
        walker.AppendRange(result, position, match.capturedStart());
        StyleRun inserted = walker.StyleAt(match.capturedStart());
        inserted.text = m_pattern.Replacement(m_replacement, match);
        result.AppendRun(std::move(inserted));
        position = match.capturedEnd();
        ++replacements;
    }
    // The iterator ends on an invalid match both when the engine gave up and when it stepped past an empty match at
    // the end of the text; only the first is a failure.
    if (!matches.isValid() && !lastWasEmptyAtEnd) {
        replacements = EngineGaveUp;
        return text;
    }
    walker.AppendRange(result, position, plain.size());
    return result;
}
