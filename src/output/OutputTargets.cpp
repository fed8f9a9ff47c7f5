/*
 * Decides whether a path may be written by comparing it with the settings database, then the log
 * files, then the project locks, stopping at the first match. When RefuseProtected answers true,
 * the user has already seen the note, so the caller only has to stop.
 */
#include "OutputTargets.h"

#include "SayOutput.h"
#include "core/MyIdentity.h"
#include "core/MyLog.h"
#include "core/Say1.h"
#include "dialogs/WGenericOneButtonDialogue.h"
#include "dialogs/WGenericOneButtonNote.h"
#include "store/GeneralTasksProjectFiles.h"

namespace OutputTargets {

bool IsProtected(const QString& path)
{
    if (path.isEmpty()) {
        return false;
    }
    if (GeneralTasks::SameFile(path, MyIdentity::SettingsFilePath())) {
        return true;
    }
    // Tests four paths, generations 0 to 3; this bound must follow the number of generations the
    // log keeps.
    for (int generation = 0; generation <= 3; ++generation) {
        if (GeneralTasks::SameFile(path, MyLog::LogFilePath(generation))) {
            return true;
        }
    }
    // Last: the project's lock is asked only of a file that is none of the program's own.
    return GeneralTasks::IsProjectFileInUse(path);
}

bool RefuseProtected(QWidget* parent, const QString& path)
{
    if (!IsProtected(path)) {
        return false;
    }
    ShowNote(parent, SayOutput::TargetRefusedHeadline(), SayOutput::TargetRefusedMessage());
    return true;
}

void ShowNote(QWidget* parent, const QString& headline, const QString& message)
{
    if (parent != nullptr) {
        WGenericOneButtonDialogue::Instance()->ShowMe(parent, headline, message, Say1::Okay());
    } else {
        WGenericOneButtonNote::Instance()->ShowMe(headline, message, Say1::Okay());
    }
}

} // namespace OutputTargets
