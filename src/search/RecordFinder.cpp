#include "RecordFinder.h"

#include "SearchPattern.h"
#include "platform/RtfReader.h"
#include "platform/Statement.h"
#include "store/RecordIndexText.h"

#include <QSet>

namespace {

// gaveUp becomes true when the engine could not answer; that counts as no match here, and the caller ends the search.
bool Matches(const QRegularExpression& pattern, const QString& text, bool& gaveUp)
{
    const QRegularExpressionMatch match = pattern.match(text);
    if (SearchPattern::EngineGaveUp(match)) {
        gaveUp = true;
        return false;
    }
    return match.hasMatch();
}

// Most records list no attachments and no hyperlinks. The pattern gives the same answer for every empty text, so it
// is asked once rather than once per record, and an empty column is not converted at all.
class StoredTextMatcher
{
public:
    explicit StoredTextMatcher(const QRegularExpression& pattern) : m_pattern(pattern) {}

    bool Matches(const Statement& select, int column, bool& gaveUp)
    {
        if (!select.ColumnBytesInPlace(column).isEmpty()) {
            return ::Matches(m_pattern, select.ColumnText(column), gaveUp);
        }
        if (!m_emptyAsked) {
            m_emptyMatches = ::Matches(m_pattern, select.ColumnText(column), m_emptyGaveUp);
            m_emptyAsked = true;
        }
        gaveUp = gaveUp || m_emptyGaveUp;
        return m_emptyMatches;
    }

private:
    const QRegularExpression& m_pattern;
    bool m_emptyAsked = false;
    bool m_emptyMatches = false;
    bool m_emptyGaveUp = false;
};

} // namespace

RecordFinder::Result RecordFinder::Find(Database& database, const QRegularExpression& pattern, const Areas& areas)
{
    Result result;
    QSet<QString> found;
    bool gaveUp = false;

    if (areas.Texts || areas.Attachments || areas.Hyperlinks) {
        Statement select(database, QStringLiteral("SELECT IDTag, Text, Attachments, Hyperlinks FROM Data"));
        if (!select.IsValid()) {
            result.Status = Outcome::DataUnreadable;
            return result;
        }
        StoredTextMatcher storedText(pattern);
        Statement::StepResult step;
        while ((step = select.Step()) == Statement::StepResult::Row) {
            // The short stored texts are tried before the record text, whose conversion is the cost of the search;
            // which area matches first makes no difference to the result.
            const bool hit =
                (areas.Attachments && storedText.Matches(select, 2, gaveUp)) ||
                (areas.Hyperlinks && storedText.Matches(select, 3, gaveUp)) ||
                (areas.Texts && Matches(pattern, RtfReader::ReadPlainText(select.ColumnBytesInPlace(1)), gaveUp));
            if (gaveUp) {
                result.Status = Outcome::PatternGaveUp;
                return result;
            }
            if (hit) {
                const QString IDTag = select.ColumnText(0);
                if (!found.contains(IDTag)) {
                    found.insert(IDTag);
                    result.IDTags.append(IDTag);
                }
            }
        }
        if (step == Statement::StepResult::Error) {
            result.Status = Outcome::DataUnreadable;
            return result;
        }
    }

    if (areas.Titles) {
        Statement select(database, QStringLiteral("SELECT RecordIndex FROM ProjectInfo"));
        if (!select.IsValid() || select.Step() != Statement::StepResult::Row) {
            result.Status = Outcome::IndexUnreadable;
            return result;
        }
        for (const RecordIndexEntry& entry : RecordIndexText::Parse(select.ColumnText(0))) {
            if (!found.contains(entry.IDTag) && Matches(pattern, entry.Title, gaveUp)) {
                found.insert(entry.IDTag);
                result.IDTags.append(entry.IDTag);
            }
            if (gaveUp) {
                result.Status = Outcome::PatternGaveUp;
                return result;
            }
        }
    }
    return result;
}
