#pragma once

#include <QString>

// The keys of the options dictionary (UserSettings) that an output option sheet returns and the print, export and
// view tasks read.
namespace OutputOptionKeys {

inline const QString OutputFormat = QStringLiteral("OutputFormat"); // "txt" or "rtf"
inline const QString ShowHeadlines = QStringLiteral("ShowHeadlines");
inline const QString IncludeAttachments = QStringLiteral("IncludeAttachments");
inline const QString IncludeHyperlinks = QStringLiteral("IncludeHyperlinks");
inline const QString SuccessFlag = QStringLiteral("SuccessFlag");

inline const QString FormatText = QStringLiteral("txt");
inline const QString FormatRtf = QStringLiteral("rtf");

} // namespace OutputOptionKeys
