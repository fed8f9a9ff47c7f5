#include "ProjectTasksImportInterfaceFile.h"

#include "core/MyBevelButton.h"
#include "core/MyLog.h"
#include "platform/Statement.h"
#include "platform/StyledText.h"
#include "projectwindow/ProjectTasksRecordIndexEdits.h"
#include "projectwindow/ProjectTasksRecordIndexRows.h"
#include "projectwindow/ProjectTasksRecordIndexSave.h"
#include "projectwindow/WProjectView.h"
#include "store/ProjectFile.h"
#include "store/ProjectFormat.h"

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

    Statement select(database, QStringLiteral("SELECT IDTag FROM Data WHERE IDTag = ?"));
    if (!select.BindText(0, IDTag) || select.Step() != Statement::StepResult::Row) {
        return Fail(window, QStringLiteral("cannot read data from table 'Data'."));
    }
    // The RTF is ASCII; it is stored as text, as a saved record's text is.
    Statement update(database, QStringLiteral("UPDATE Data SET Text = ?, UpdateDate = ? WHERE IDTag = ?"));
    if (!update.BindUtf8Text(0, ImportedRtf(text)) || !update.BindText(1, now) || !update.BindText(2, IDTag) ||
        !update.Run()) {
        return Fail(window, QStringLiteral("cannot write data to table 'Data' (%1: %2).")
                                .arg(database.ErrorCode())
                                .arg(database.ErrorMessage()));
    }
    return true;
}

QByteArray ImportedRtf(const StyledText& text)
{
    // An empty text would carry no font, so that what the user types into it later would be stored without one.
    return text.PlainText().isEmpty() ? NewRecordRtf().toLatin1() : text.Rtf();
}

bool ImportInterfaceFiles(WProjectView& window, const QList<ImportedRecord>& records)
{
    if (records.isEmpty()) {
        return true;
    }
    if (!ProjectFileIsThere(window, QStringLiteral("ProjectTasks.ImportInterfaceFile"))) {
        return false;
    }
    CRecordIndexList* list = window.LBRecordIndex;
    QStringList IDTags;
    QList<QByteArray> texts;
    IDTags.reserve(records.size());
    texts.reserve(records.size());
    BeginRowChange(window);
    for (const ImportedRecord& record : records) {
        IDTags.append(InsertNewRecordRow(window, record.Title).IDTag);
        texts.append(record.Rtf);
    }
    Database& database = window.ProjectDatabase;
    const bool stored =
        ProjectFile::StoreNewRecords(database, list->IndexTextUtf8(), IDTags, texts, QDateTime::currentDateTime());
    QString error;
    if (stored) {
        window.BBRecordsDelete->setEnabled(true);
    } else {
        error = QStringLiteral("cannot write data to table 'Data' (%1: %2).")
                    .arg(database.ErrorCode())
                    .arg(database.ErrorMessage());
        // The file holds none of them, so the list shows none of them.
        for (int row = list->topLevelItemCount() - 1; row >= 0 && !IDTags.isEmpty(); --row) {
            if (IDTags.removeOne(list->IDTag(row))) {
                delete list->takeTopLevelItem(row);
            }
        }
    }
    window.UpdateGUI();
    EndRowChange(window);
    return stored || Fail(window, error);
}

} // namespace ProjectTasks
