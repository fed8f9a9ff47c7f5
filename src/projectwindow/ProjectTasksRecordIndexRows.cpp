/*
 * Holds the steps that operations on the record index list share: keeping the shown record's
 * stored position true to its row, and checking and reporting writes to the project file. The
 * shown record is known by its key in ProjectData, and its position is derived from that key again
 * after rows change. BeginRowChange and EndRowChange therefore belong in pairs around such a
 * change.
 */
#include "ProjectTasksRecordIndexRows.h"

#include "ProjectTasksRecordIndexMoves.h"
#include "core/MyLog.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "dialogs/WGenericOneButtonDialogue.h"
#include "projectwindow/WProjectView.h"
#include "store/ProjectFileSaving.h"

#include <QFileInfo>

namespace ProjectTasks {

namespace {
const QString KeyPosition = QStringLiteral("CurrentRecordIndexPosition");
} // namespace

void BeginRowChange(WProjectView& window)
{
    window.LBRecordIndex->BeginRowChange();
}

void EndRowChange(WProjectView& window)
{
    // Corrected before the list is released, so that a selection handler run by the next call
    // already reads the new position.
    FollowShownRecord(window);
    window.LBRecordIndex->EndRowChange();
}

void FollowShownRecord(WProjectView& window)
{
    const int position = window.ProjectData.value(KeyPosition, -1).toInt();
    if (position < 0) {
        return;
    }
    // The key decides, not the old number: a shown record moved from row 3 to row 2 turns the
    // position from 3 into 2.
    const QString shown = window.ProjectData.value(QStringLiteral("CurrentRecordIDTag")).toString();
    window.ProjectData.insert(KeyPosition, window.LBRecordIndex->RowOfIDTag(shown, position));
}

void RestoreShownSelection(WProjectView& window)
{
    FollowShownRecord(window);
    window.LBRecordIndex->SelectOnlyQuietly(window.ProjectData.value(KeyPosition, -1).toInt());
    window.UpdateGUI();
    UpdateNavigationButtons(window);
}

bool ProjectFileIsThere(WProjectView& window, const QString& operation)
{
    const QString path = window.ProjectDatabase.Path();
    // A database without a path passes, as there is no file to look for.
    if (path.isEmpty() || QFileInfo::exists(path)) {
        return true;
    }
    MyLog::WriteEntry(QStringLiteral("Error"),
                      operation + QStringLiteral(": The project file %1 cannot be found any more; nothing is written.")
                                      .arg(QFileInfo(path).fileName()),
                      true);
    return false;
}

void ReportFailedWrite(WProjectView& window, const QString& operation, const QString& error)
{
    const QString reason = ProjectFile::MendableWriteFailure(window.ProjectDatabase);
    if (reason.isEmpty()) {
        MyLog::WriteEntry(QStringLiteral("Error"), operation + QStringLiteral(": ") + error, true);
        return;
    }
    MyLog::WriteEntry(QStringLiteral("Warning"), QStringLiteral("%1: %2 (%3)").arg(operation, error, reason));
    WGenericOneButtonDialogue::Instance()->ShowMe(&window, SayProject::WindowImportantInformationHeadline(),
                                                  WProjectView::SayNoteChangeNotSaved().arg(reason), Say1::Okay());
}

void LogEngineError(const QString& operation, int code, const QString& message)
{
    // SaveRecordIndex's store calls this on success too, so code 0 has to stay silent.
    if (code == 0) {
        return;
    }
    MyLog::WriteEntry(
        QStringLiteral("Error"),
        QStringLiteral("%1: The database engine reports error %2: %3").arg(operation).arg(code).arg(message));
}

} // namespace ProjectTasks
