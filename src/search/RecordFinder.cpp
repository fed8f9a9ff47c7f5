#include "RecordFinder.h"

#include "KeywordSieve.h"
#include "SearchPattern.h"
#include "platform/RtfReader.h"
#include "store/DataRows.h"
#include "store/SearchedRow.h"

#include <QSet>

namespace {

// The pattern, asked only about texts that the sieve lets through: a keyword search asks the engine (which allocates
// on every call) only about the few texts that hold the keyword's characters.
class TextMatcher
{
public:
    TextMatcher(const QRegularExpression& pattern, KeywordSieve sieve) : m_pattern(pattern), m_sieve(std::move(sieve))
    {
    }

    // gaveUp becomes true when the engine could not answer; that counts as no match here, and the caller ends the
    // search.
    bool Matches(const QString& text, bool& gaveUp)
    {
        if (!m_sieve.MayMatch(text)) {
            return false;
        }
        const QRegularExpressionMatch match = m_pattern.match(text);
        if (SearchPattern::EngineGaveUp(match)) {
            gaveUp = true;
            return false;
        }
        return match.hasMatch();
    }

private:
    const QRegularExpression& m_pattern;
    KeywordSieve m_sieve;
};

// Most records list no attachments and no hyperlinks. The pattern gives the same answer for every empty text, so it
// is asked once rather than once per record, and an empty column is not converted at all.
class StoredTextMatcher
{
public:
    explicit StoredTextMatcher(TextMatcher& matcher) : m_matcher(matcher) {}

    // text is asked for only when the stored text is not empty.
    template <typename Text> bool Matches(bool empty, const Text& text, bool& gaveUp)
    {
        if (!empty) {
            return m_matcher.Matches(text(), gaveUp);
        }
        if (!m_emptyAsked) {
            m_emptyMatches = m_matcher.Matches(QString(), m_emptyGaveUp);
            m_emptyAsked = true;
        }
        gaveUp = gaveUp || m_emptyGaveUp;
        return m_emptyMatches;
    }

private:
    TextMatcher& m_matcher;
    bool m_emptyAsked = false;
    bool m_emptyMatches = false;
    bool m_emptyGaveUp = false;
};

// The records found in their text, attachments or hyperlinks, into result and found; areas.Titles is not looked at.
void FindInRows(Database& database, TextMatcher& matcher, const RecordFinder::Areas& areas,
                RecordFinder::Result& result, QSet<QString>& found)
{
    if (!areas.Texts && !areas.Attachments && !areas.Hyperlinks) {
        return;
    }
    bool gaveUp = false;
    StoredTextMatcher storedText(matcher);
    const DataRows::PassResult pass = DataRows::ForEachSearchedRow(database, [&](const SearchedRow& row) {
        // The short stored texts are tried before the record text, whose conversion is the cost of the search;
        // which area matches first makes no difference to the result.
        const bool hit =
            (areas.Attachments && storedText.Matches(
                                      row.AttachmentsEmpty(), [&row] { return row.Attachments(); }, gaveUp)) ||
            (areas.Hyperlinks && storedText.Matches(
                                     row.HyperlinksEmpty(), [&row] { return row.Hyperlinks(); }, gaveUp)) ||
            (areas.Texts && matcher.Matches(RtfReader::ReadPlainText(row.Text()), gaveUp));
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
        result.Status = RecordFinder::Outcome::PatternGaveUp;
    } else if (pass == DataRows::PassResult::Unreadable) {
        result.Status = RecordFinder::Outcome::DataUnreadable;
    }
}

// Appends the records not found yet whose title matches, in the order given. IDTagOf and TitleOf give an element's
// IDTag and title.
template <typename Titles, typename IDTagOf, typename TitleOf>
void FindInTitles(TextMatcher& matcher, const Titles& titles, IDTagOf IDTagOfTitle, TitleOf textOfTitle,
                  RecordFinder::Result& result, QSet<QString>& found)
{
    bool gaveUp = false;
    for (const auto& title : titles) {
        const QString& IDTag = IDTagOfTitle(title);
        if (!found.contains(IDTag) && matcher.Matches(textOfTitle(title), gaveUp)) {
            found.insert(IDTag);
            result.IDTags.append(IDTag);
        }
        if (gaveUp) {
            result.Status = RecordFinder::Outcome::PatternGaveUp;
            return;
        }
    }
}

} // namespace

RecordFinder::Result RecordFinder::Find(Database& database, const SearchPattern& pattern, const Areas& areas,
                                        const QList<Title>& titles)
{
    Result result;
    QSet<QString> found;
    TextMatcher matcher(pattern.Expression(), KeywordSieve(pattern));
    FindInRows(database, matcher, areas, result, found);
    if (result.Status == Outcome::Searched && areas.Titles) {
        FindInTitles(
            matcher, titles, [](const Title& title) -> const QString& { return title.IDTag; },
            [](const Title& title) -> const QString& { return title.Text; }, result, found);
    }
    return result;
}
