#pragma once

#include <QDateTime>
#include <QString>
#include <filesystem>
#include <optional>

// A file's modification time read and set as the file system keeps it: at full precision and never through a local
// date and time. The file information's own dates lose the sub-millisecond part, cannot be set for some times before
// 1970, and take a file dated exactly at the epoch for one without a date, whose seconds then come back shifted by
// the zone's offset of that day.
namespace FileTimes {

// Nothing when the file cannot be reached.
std::optional<std::filesystem::file_time_type> Modified(const QString& path);

// False, with the reason in error, when the time cannot be set.
bool SetModified(const QString& path, std::filesystem::file_time_type time, QString* error = nullptr);

// Dates target as source is dated, as a copy that keeps its date; true when it did. A time that cannot be read or set
// leaves target as it is.
bool CopyModified(const QString& source, const QString& target);

// The modification time for showing, in the user's zone; invalid when the file cannot be reached.
QDateTime ModifiedForDisplay(const QString& path);

} // namespace FileTimes
