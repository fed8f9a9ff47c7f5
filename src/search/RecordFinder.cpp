#include "RecordFinder.h"

#include "SearchPattern.h"
#include "platform/RtfReader.h"
#include "store/DataRows.h"
#include "store/ProjectInfoRow.h"
#include "store/RecordIndexText.h"
#include "store/SearchedRow.h"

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

    // text is asked for only when the stored text is not empty.
    template <typename Text> bool Matches(bool empty, const Text& text, bool& gaveUp)
    {
        if (!empty) {
            return ::Matches(m_pattern, text(), gaveUp);
        }
        if (!m_emptyAsked) {
            m_emptyMatches = ::Matches(m_pattern, QString(), m_emptyGaveUp);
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
        StoredTextMatcher storedText(pattern);
        const DataRows::PassResult pass = DataRows::ForEachSearchedRow(database, [&](const SearchedRow& row) {
            // The short stored texts are tried before the record text, whose conversion is the cost of the search;
            // which area matches first makes no difference to the result.
            const bool hit =
                (areas.Attachments && storedText.Matches(
                                          row.AttachmentsEmpty(), [&row] { return row.Attachments(); }, gaveUp)) ||
                (areas.Hyperlinks && storedText.Matches(
                                         row.HyperlinksEmpty(), [&row] { return row.Hyperlinks(); }, gaveUp)) ||
                (areas.Texts && Matches(pattern, RtfReader::ReadPlainText(row.Text()), gaveUp));
            if (gaveUp) {
                return false;
            }
            if (hit) {
                const QString IDTag = row.IDTag();
                if (!found.contains(IDTag)) {
                    found.insert(IDTag);
                    result.IDTags.append(IDTag);
                }
            }
            return true;
        });
        if (gaveUp) {
            result.Status = Outcome::PatternGaveUp;
            return result;
        }
        if (pass == DataRows::PassResult::Unreadable) {
            result.Status = Outcome::DataUnreadable;
            return result;
        }
    }

    if (areas.Titles) {
        QString recordIndex;
        if (!ProjectInfoRow::ReadRecordIndex(database, recordIndex)) {
            result.Status = Outcome::IndexUnreadable;
            return result;
        }
        for (const RecordIndexEntry& entry : RecordIndexText::Parse(recordIndex)) {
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
