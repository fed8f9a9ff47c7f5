/*
 * Puts a project's stored record index in the order of a chosen scheme. Two dialogs come first,
 * then the index is read, parsed, sorted and written back through the window's database
 * connection, and last the list and the search result are brought into line. A dialog, the read or
 * the store can end the call with false, and the list is not touched until the store has
 * succeeded.
 */
#include "ProjectTasksSortRecordIndex.h"

#include "WSortRecordIndex.h"
#include "core/MyLog.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "dialogs/WGenericTwoButtonDialogue.h"
#include "projectwindow/ProjectTasksRecordIndexFill.h"
#include "projectwindow/ProjectTasksSearchResults.h"
#include "projectwindow/WProjectView.h"
#include "store/ProjectFile.h"
#include "store/RecordIndexSort.h"
#include "store/RecordIndexText.h"

#include <QDateTime>

namespace ProjectTasks {

bool SortRecordIndex(WProjectView& window)
{
    // A settings map without the flag counts as cancelled.
    const QVariantMap settings = WSortRecordIndex::Instance()->ShowMe(window);
    if (!settings.value(QStringLiteral("SuccessFlag"), false).toBool()) {
        return false;
    }
    const QString scheme = settings.value(QStringLiteral("SortScheme")).toString();
    // An unknown scheme name ends the call before the user is asked to confirm.
    if (!RecordIndexSort::IsScheme(scheme)) {
        return false;
    }
    const QString answer = WGenericTwoButtonDialogue::Instance()->ShowMe(
        &window, SayProject::WindowConfirmSortingIndexHeadline(), SayProject::WindowConfirmSortingIndexMessage(),
        Say1::Proceed(), Say1::Cancel());
    // Only "Proceed" sorts: the order that is given up cannot be had back.
    if (answer != QLatin1String("1")) {
        return false;
    }

    // Taken after both dialogs, as is the index below, so the sort works on what the project holds
    // now.
    const QDateTime now = QDateTime::currentDateTime();
    ProjectFile::ProjectInfo info;
    if (!ProjectFile::ReadProjectInfo(window.ProjectDatabase, info)) {
        MyLog::WriteEntry(QStringLiteral("Error"),
                          QStringLiteral("ProjectTasks.SortRecordIndex: Error in project file; cannot read data from "
                                         "table 'ProjectInfo'."),
                          true);
        return false;
    }
    const QList<RecordIndexEntry> sorted = RecordIndexSort::Sorted(RecordIndexText::Parse(info.RecordIndex), scheme);
    // A failed store leaves the file as it was; the list, which mirrors the file, is then left untouched too.
    if (!ProjectFile::StoreRecordIndex(window.ProjectDatabase, RecordIndexText::Write(sorted), now)) {
        MyLog::WriteEntry(QStringLiteral("Error"),
                          QStringLiteral("ProjectTasks.SortRecordIndex: Error in project file; cannot write data to "
                                         "table 'ProjectInfo'."),
                          true);
        return false;
    }
    GetRecordIndex(window, false);
    ClearSearchResults(window);
    return true;
}

} // namespace ProjectTasks
