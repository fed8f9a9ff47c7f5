/*
 * Turns a styled text into a new record of an open project. AddRecord makes the index entry and
 * yields its tag, the Data row of that tag is looked up, and an UPDATE then puts the RTF and the
 * current date into it. Both failures go through one helper, which logs the reason, refreshes the
 * window and yields false.
 */
#include "ProjectTasksImportInterfaceFile.h"

#include "ProjectFormat.h"
#include "ProjectTasksRecordIndexEdits.h"
#include "core/MyLog.h"
#include "platform/Statement.h"
#include "platform/StyledText.h"
#include "projectwindow/WProjectView.h"

#include <QDateTime>

namespace ProjectTasks {

namespace {

bool Fail(WProjectView& window, const QString& what)
{
    MyLog::WriteEntry(QStringLiteral("Error"),
                      QStringLiteral("ProjectTasks.ImportInterfaceFile: Error in project file; ") + what, true);
    window.UpdateGUI();
    return false;
}

} // namespace

bool ImportInterfaceFile(WProjectView& window, const QString& title, const StyledText& text)
{
    const QString IDTag = AddRecord(window, title);
    const QString now = ProjectFormat::SqlDateTime(QDateTime::currentDateTime());
    Database& database = window.ProjectDatabase;

    // An UPDATE that matches no row still counts as a success in SQL, so the row is looked up
    // first; otherwise a missing row would pass for a stored text.
    Statement select(database, QStringLiteral("SELECT IDTag FROM Data WHERE IDTag = ?"));
    if (!select.BindText(0, IDTag) || select.Step() != Statement::StepResult::Row) {
        return Fail(window, QStringLiteral("cannot read data from table 'Data'."));
    }
    // The RTF is ASCII; it is stored as text, as a saved record's text is.
    Statement update(database, QStringLiteral("UPDATE Data SET Text = ?, UpdateDate = ? WHERE IDTag = ?"));
    if (!update.BindText(0, QString::fromLatin1(text.Rtf())) || !update.BindText(1, now) ||
        !update.BindText(2, IDTag) || !update.Run()) {
        return Fail(window, QStringLiteral("cannot write data to table 'Data' (%1: %2).")
                                .arg(database.ErrorCode())
                                .arg(database.ErrorMessage()));
    }
    return true;
}

} // namespace ProjectTasks
