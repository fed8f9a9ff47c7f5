#include "ProjectTasksRecordIndexSave.h"

#include "ProjectTasksRecordIndexFill.h"
#include "ProjectTasksRecordIndexMoves.h"
#include "ProjectTasksRecordIndexRows.h"
#include "ProjectTasksSearchHistory.h"
#include "core/MyLog.h"
#include "platform/Transaction.h"
#include "projectwindow/WProjectView.h"
#include "store/DataRows.h"
#include "store/ProjectFile.h"

#include <QDateTime>
#include <QSet>
#include <sqlcipher/sqlite3.h>

namespace ProjectTasks {

namespace {

const QString WriteError = QStringLiteral("Error in project file; cannot write data to table '%1'.");

// The whole store in one transaction; the reason of a failure, or the empty text. The transaction has ended (rolled
// back on failure) when it returns, so that the failure is shown with the file unlocked.
QString Store(Database& database, const QByteArray& recordIndexUtf8, const QStringList& IDTags, const QDateTime& now,
              const std::optional<QString>& searchHistory)
{
    Transaction transaction(database);
    // Ends before the transaction, so that the engine's reason is logged before the roll-back replaces it.
    struct EngineErrorLog
    {
        Database& database;
        ~EngineErrorLog()
        {
            LogEngineError(QStringLiteral("ProjectTasks.SaveRecordIndex"), database.ErrorCode(),
                           database.ErrorMessage());
        }
    } engineErrorLog{database};
    if (!transaction.IsActive()) {
        return WriteError.arg(QStringLiteral("ProjectInfo"));
    }
    if (!ProjectFile::StoreRecordIndex(database, recordIndexUtf8, now, searchHistory)) {
        return database.ErrorCode() == SQLITE_NOTFOUND
                   ? QStringLiteral("Error in project file; cannot read data from table 'ProjectInfo'.")
                   : WriteError.arg(QStringLiteral("ProjectInfo"));
    }
    if (!ProjectFile::AddMissingDataRows(database, IDTags, DataRows::NewRecordRtf(), now)) {
        return WriteError.arg(QStringLiteral("Data"));
    }
    if (!transaction.Commit()) {
        return WriteError.arg(QStringLiteral("ProjectInfo"));
    }
    return QString();
}

// The keys whose Data rows the store must make sure of: every listed one until a store has checked them all since the
// list was filled from the file (or since a store failed, which may have left a new record without its row); after
// that only the new ones, since nothing but adding a record lists a key without a row.
QStringList KeysToCheck(const WProjectView& window, const QStringList& newIDTags)
{
    if (window.RecordIndexDataRowsChecked) {
        return newIDTags;
    }
    const CRecordIndexList* list = window.LBRecordIndex;
    QStringList IDTags;
    const int count = list->topLevelItemCount();
    IDTags.reserve(count);
    for (int row = 0; row < count; ++row) {
        IDTags.append(list->IDTag(row));
    }
    return IDTags;
}

// After a failed store the list goes back to what the file holds, so that no row, order or title shows that is not
// stored; the records that were selected stay selected.
void ShowWhatTheFileHolds(WProjectView& window)
{
    CRecordIndexList* list = window.LBRecordIndex;
    QSet<QString> selected;
    for (const int row : list->SelectedRows()) {
        selected.insert(list->IDTag(row));
    }
    BeginRowChange(window);
    // A file whose index cannot be read lists nothing; the failure is reported once, by the caller.
    if (GetRecordIndex(window, false, true)) {
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            if (selected.contains(list->IDTag(row))) {
                list->topLevelItem(row)->setSelected(true);
            }
        }
    }
    EndRowChange(window);
    window.UpdateGUI();
    UpdateNavigationButtons(window);
}

} // namespace

bool SaveRecordIndex(WProjectView& window, const QStringList& newIDTags)
{
    const QDateTime now = QDateTime::currentDateTime();
    if (!ProjectFileIsThere(window, QStringLiteral("ProjectTasks.SaveRecordIndex"))) {
        ShowWhatTheFileHolds(window);
        return false;
    }
    // Queries searched since the row was last written go with it: the row is rewritten whole either way.
    const std::optional<QString> searchHistory = UnsavedSearchHistory(window);
    const QString error = Store(window.ProjectDatabase, window.LBRecordIndex->IndexTextUtf8(),
                                KeysToCheck(window, newIDTags), now, searchHistory);
    window.RecordIndexDataRowsChecked = error.isEmpty();
    if (!error.isEmpty()) {
        ShowWhatTheFileHolds(window);
        ReportFailedWrite(window, QStringLiteral("ProjectTasks.SaveRecordIndex"), error);
        return false;
    }
    if (searchHistory) {
        SearchHistorySaved(window);
    }
    window.UpdateGUI();
    return true;
}

} // namespace ProjectTasks
