#include "RecordIndexSort.h"

#include "RecordIndexText.h"

#include <algorithm>

namespace RecordIndexSort {

namespace {

bool TitleBefore(const QString& left, const QString& right)
{
    const int folded = QString::compare(left, right, Qt::CaseInsensitive);
    if (folded != 0) {
        return folded < 0;
    }
    return QString::compare(left, right, Qt::CaseSensitive) < 0;
}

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
            entries, [](const RecordIndexEntry& entry) { return entry.Title.trimmed(); }, &TitleBefore);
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
