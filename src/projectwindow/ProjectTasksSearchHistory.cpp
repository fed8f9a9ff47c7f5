/*
 * Keeps a project's search history in memory as a list and stores it as one text. The first read
 * fills the window's KnownSearchHistory, and later reads are answered from there.
 * KeepSearchHistory replaces the list and marks it unsaved; the mark goes only after a store
 * succeeded, so a failed write stays due.
 */
#include "ProjectTasksSearchHistory.h"

#include "core/MyLog.h"
#include "projectwindow/WProjectView.h"
#include "store/ProjectInfoRow.h"

#include <QDateTime>

namespace ProjectTasks {

namespace {

// Entries must not hold a tab themselves, or one entry would come back from the file as two.
const QChar Separator = u'\t';

void LogError(const QString& task, bool show)
{
    MyLog::WriteEntry(QStringLiteral("Error"),
                      QStringLiteral("ProjectTasks.SearchHistory: Error in project file; cannot %1.").arg(task), show);
}

} // namespace

bool SearchHistoryEntries(WProjectView& window, QStringList& entries)
{
    if (!window.KnownSearchHistory) {
        QString history;
        if (!ProjectInfoRow::ReadSearchHistory(window.ProjectDatabase, history)) {
            LogError(QStringLiteral("read data from table 'ProjectInfo'"), true);
            return false;
        }
        // The empty text holds no entry.
        window.KnownSearchHistory = history.isEmpty() ? QStringList() : history.split(Separator);
    }
    entries = *window.KnownSearchHistory;
    return true;
}

void KeepSearchHistory(WProjectView& window, QStringList entries)
{
    window.KnownSearchHistory = std::move(entries);
    window.SearchHistoryUnsaved = true;
}

std::optional<QString> UnsavedSearchHistory(const WProjectView& window)
{
    // The list is tested as well as the flag, because it is dereferenced below.
    if (!window.SearchHistoryUnsaved || !window.KnownSearchHistory) {
        return std::nullopt;
    }
    // The reverse of the split on reading: "a" and "b" become "a", a tab and "b".
    return window.KnownSearchHistory->join(Separator);
}

void SearchHistorySaved(WProjectView& window)
{
    window.SearchHistoryUnsaved = false;
}

bool SaveSearchHistory(WProjectView& window)
{
    const std::optional<QString> history = UnsavedSearchHistory(window);
    if (!history) {
        return true;
    }
    if (!ProjectInfoRow::WriteSearchHistory(window.ProjectDatabase, *history, QDateTime::currentDateTime())) {
        // Written as the window closes, when nobody may be there to answer a message.
        LogError(QStringLiteral("write data to table 'ProjectInfo'"), false);
        return false;
    }
    SearchHistorySaved(window);
    return true;
}

} // namespace ProjectTasks
