#pragma once

#include "store/RecordIndexEntry.h"

#include <QList>
#include <QString>

// The orders into which a project's record index can be put. Each entry keeps all its fields; levels are not changed
// and the outline is not respected.
namespace RecordIndexSort {
// The four scheme values of the sort options dictionary.
inline const QString ABCAscending = QStringLiteral("ABCAscending");
inline const QString ABCDescending = QStringLiteral("ABCDescending");
inline const QString AdditionDateAscending = QStringLiteral("AdditionDateAscending");
inline const QString AdditionDateDescending = QStringLiteral("AdditionDateDescending");

bool IsScheme(const QString& scheme);

// The entries in the order of scheme. Titles compare without regard to case (then with it, so that the order is
// total), the empty title first; the date order is that of each entry's whole stored text, which begins with the
// creation date-time of its IDTag. Equal keys keep their stored order, and a descending scheme is the exact reversal
// of its ascending one. An unknown scheme leaves the order as it is.
QList<RecordIndexEntry> Sorted(const QList<RecordIndexEntry>& entries, const QString& scheme);
} // namespace RecordIndexSort
