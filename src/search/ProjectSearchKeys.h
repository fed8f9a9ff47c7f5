#pragma once

#include <QString>

// The keys of a project window's search state, and the values they take. ProjectSearch holds the parameters of the
// project search and of search and replace (written by the search sheets the moment the user changes them);
// ProjectData "LastSearchFoundRecords" holds the number of rows the last project search marked.
namespace ProjectSearchKeys {

inline const QString QuickSearch = QStringLiteral("QuickSearch");
inline const QString SearchType = QStringLiteral("SearchType");
inline const QString CaseSensitive = QStringLiteral("CaseSensitive");
inline const QString WholeWord = QStringLiteral("WholeWord");
inline const QString SelectRecords = QStringLiteral("SelectRecords");
inline const QString FilterIndex = QStringLiteral("FilterIndex");
inline const QString FilterRecordContents = QStringLiteral("FilterRecordContents");
inline const QString FilterAttachments = QStringLiteral("FilterAttachments");
inline const QString FilterHyperlinks = QStringLiteral("FilterHyperlinks");
inline const QString ReplacementTarget = QStringLiteral("ReplacementTarget");

// "SearchType" values.
inline const QString TypeString = QStringLiteral("String");
inline const QString TypeRegEx = QStringLiteral("RegEx");

// "ReplacementTarget" values.
inline const QString TargetCurrent = QStringLiteral("current");
inline const QString TargetMarked = QStringLiteral("marked");
inline const QString TargetAll = QStringLiteral("all");

// The ProjectData key of the found count.
inline const QString LastSearchFoundRecords = QStringLiteral("LastSearchFoundRecords");

} // namespace ProjectSearchKeys
