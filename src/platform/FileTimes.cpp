/*
 * Reads and sets modification times through the error-code forms of std::filesystem, so that a
 * file system failure comes back as nullopt or false instead of an exception. CopyModified hands
 * the value from Modified to SetModified unconverted; only ModifiedForDisplay reduces it to
 * milliseconds.
 */
#include "FileTimes.h"

#include <QFileInfo>
#include <chrono>
#include <system_error>

namespace FileTimes {

namespace {
std::filesystem::path FilesystemPath(const QString& path)
{
    return QFileInfo(path).filesystemAbsoluteFilePath();
}
} // namespace

std::optional<std::filesystem::file_time_type> Modified(const QString& path)
{
    std::error_code failed;
    const auto time = std::filesystem::last_write_time(FilesystemPath(path), failed);
    if (failed) {
        return std::nullopt;
    }
    return time;
}

bool SetModified(const QString& path, std::filesystem::file_time_type time, QString* error)
{
    std::error_code failed;
    std::filesystem::last_write_time(FilesystemPath(path), time, failed);
    if (failed) {
        if (error != nullptr) {
            *error = QString::fromStdString(failed.message());
        }
        return false;
    }
    return true;
}

bool CopyModified(const QString& source, const QString& target)
{
    const auto time = Modified(source);
    return time && SetModified(target, *time);
}

QDateTime ModifiedForDisplay(const QString& path)
{
    const auto time = Modified(path);
    if (!time) {
        return QDateTime();
    }
    // The file clock's epoch may differ from the system clock's, hence to_sys. floor rounds
    // towards the past before 1970 too: -0.5 ms becomes -1, where a plain cast would give 0.
    const auto sinceEpoch =
        std::chrono::floor<std::chrono::milliseconds>(std::chrono::file_clock::to_sys(*time).time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(sinceEpoch.count());
}

} // namespace FileTimes
