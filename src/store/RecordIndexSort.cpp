#include "RecordIndexSort.h"

#include "RecordIndexText.h"

#include <QCollator>
#include <algorithm>

namespace RecordIndexSort {

namespace {

// Titles in the order of the user's language ("Ärger" before "Zebra"), letter case counting only between titles
// that are otherwise equal, and code points last, so that the order is total.
class TitleOrder
{
public:
    TitleOrder()
    {
        m_folded.setCaseSensitivity(Qt::CaseInsensitive);
        m_cased.setCaseSensitivity(Qt::CaseSensitive);
    }

    bool operator()(const QString& left, const QString& right) const
    {
        int order = m_folded.compare(left, right);
        if (order == 0) {
            order = m_cased.compare(left, right);
        }
        if (order == 0) {
            order = QString::compare(left, right, Qt::CaseSensitive);
        }
        return order < 0;
    }

private:
    QCollator m_folded;
    QCollator m_cased;
};

// Sorts entries stably by the key that keyOf gives each one.
template <typename KeyOf, typename Before>
QList<RecordIndexEntry> SortedBy(const QList<RecordIndexEntry>& entries, KeyOf keyOf, Before before)
{
    QList<QPair<QString, RecordIndexEntry>> keyed;
    keyed.reserve(entries.size());
    for (const RecordIndexEntry& entry : entries) {
        keyed.append({keyOf(entry), entry});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&before](const auto& left, const auto& right) { return before(left.first, right.first); });
    QList<RecordIndexEntry> result;
    result.reserve(keyed.size());
    for (const auto& pair : keyed) {
        result.append(pair.second);
    }
    return result;
}

} // namespace

bool IsScheme(const QString& scheme)
{
    return scheme == ABCAscending || scheme == ABCDescending || scheme == AdditionDateAscending ||
           scheme == AdditionDateDescending;
}

QList<RecordIndexEntry> Sorted(const QList<RecordIndexEntry>& entries, const QString& scheme)
{
    QList<RecordIndexEntry> result;
    if (scheme == ABCAscending || scheme == ABCDescending) {
        // The key is the entry's own title, so an entry can never be paired with another entry's title.
        result = SortedBy(
            entries, [](const RecordIndexEntry& entry) { return entry.Title.trimmed(); }, TitleOrder());
    } else if (scheme == AdditionDateAscending || scheme == AdditionDateDescending) {
        result = SortedBy(
            entries, [](const RecordIndexEntry& entry) { return RecordIndexText::EntryText(entry); },
            [](const QString& left, const QString& right) { return left < right; });
    } else {
        return entries;
    }
    if (scheme == ABCDescending || scheme == AdditionDateDescending) {
        std::reverse(result.begin(), result.end());
    }
    return result;
}

} // namespace RecordIndexSort
