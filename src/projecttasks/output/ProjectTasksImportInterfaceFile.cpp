/*
 * Adds imported texts to a project as new records, singly or as a batch. The single import creates
 * the index record first and then overwrites the text in its Data row, so a failure in the second
 * step leaves the record in the list. The batch import puts its rows into the list, stores the
 * index and the texts in one call, and takes the rows out again when that call fails.
 */
#include "ProjectTasksImportInterfaceFile.h"

#include "core/MyBevelButton.h"
#include "core/MyLog.h"
#include "output/TextFileImport.h"
#include "platform/StyledText.h"
#include "projectwindow/ProjectTasksRecordIndexEdits.h"
#include "projectwindow/ProjectTasksRecordIndexRows.h"
#include "projectwindow/WProjectView.h"
#include "store/DataRows.h"
#include "store/ProjectFile.h"

#include <QDateTime>

namespace ProjectTasks {

namespace {

// Returns false in every case, so that a caller can log, refresh the window and leave in one
// statement.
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
    if (IDTag.isEmpty()) {
        // The store of the index has said why.
        return false;
    }
    const QDateTime now = QDateTime::currentDateTime();
    Database& database = window.ProjectDatabase;

    // Checked apart from the update, so that a missing row is reported as a read failure; a failed
    // update reports the database's own code and message instead.
    if (!DataRows::HasRow(database, IDTag)) {
        return Fail(window, QStringLiteral("cannot read data from table 'Data'."));
    }
    // The RTF is ASCII; it is stored as text, as a saved record's text is.
    if (!DataRows::UpdateText(database, IDTag, TextFileImport::StoredRtf(text), now)) {
        return Fail(window, QStringLiteral("cannot write data to table 'Data' (%1: %2).")
                                .arg(database.ErrorCode())
                                .arg(database.ErrorMessage()));
    }
    return true;
}

bool ImportInterfaceFiles(WProjectView& window, const QList<ImportedRecord>& records)
{
    // An empty batch counts as success and touches neither the file nor the list.
    if (records.isEmpty()) {
        return true;
    }
    if (!ProjectFileIsThere(window, QStringLiteral("ProjectTasks.ImportInterfaceFile"))) {
        return false;
    }
    CRecordIndexList* list = window.LBRecordIndex;
    QStringList titles;
    QList<QByteArray> texts;
    titles.reserve(records.size());
    texts.reserve(records.size());
    for (const ImportedRecord& record : records) {
        titles.append(record.Title);
        texts.append(record.Rtf);
    }
    // Paired with EndRowChange below; nothing between the two may return early.
    BeginRowChange(window);
    QStringList IDTags;
    IDTags.reserve(records.size());
    for (const RecordIndexEntry& entry : InsertNewRecordRows(window, titles)) {
        IDTags.append(entry.IDTag);
    }
    Database& database = window.ProjectDatabase;
    // The index text is taken from the list after the new rows went in, so it already contains
    // them. IDTags and texts are handed over side by side and must stay in the same order.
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
            // Runs from the bottom up, since taking a row out shifts only the rows below it, which
            // have been visited. removeOne both tests the key and shortens the list, so the loop
            // ends once the last new row is found. takeTopLevelItem gives up ownership, hence the
            // delete.
            if (IDTags.removeOne(list->IDTag(row))) {
                delete list->takeTopLevelItem(row);
            }
        }
    }
    window.UpdateGUI();
    EndRowChange(window);
    if (!stored) {
        ReportFailedWrite(window, QStringLiteral("ProjectTasks.ImportInterfaceFile"),
                          QStringLiteral("Error in project file; ") + error);
    }
    return stored;
}

} // namespace ProjectTasks
