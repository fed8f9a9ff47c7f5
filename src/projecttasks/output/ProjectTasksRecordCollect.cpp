#include "ProjectTasksRecordCollect.h"

#include "output/ProjectTasksRecordOutput.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "platform/StyledText.h"
#include "platform/Transaction.h"
#include "projectwindow/WProjectView.h"

#include <QTreeWidgetItem>
#include <optional>

namespace ProjectTasks {

QList<ChosenRecord> ChosenRecords(const WProjectView& window, bool all)
{
    const CRecordIndexList* list = window.LBRecordIndex;
    QList<ChosenRecord> records;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        if (!all && !item->isSelected()) {
            continue;
        }
        records.append({item->data(0, CRecordIndexList::RowTagRole).toString(), item->text(0),
                        item->data(1, CRecordIndexList::CellTagRole).toString(), item->checkState(1) == Qt::Checked});
    }
    return records;
}

bool CollectRecordOutput(Database& database, const QList<ChosenRecord>& records, const QVariantMap& options,
                         const QString& separatorLine, StyledText& concatenation, QString* failedIDTag)
{
    return CollectRecordOutput(
        database, records, options, separatorLine,
        [&concatenation](const StyledText& block) { AppendStyledText(concatenation, block); }, failedIDTag);
}

bool CollectRecordOutput(Database& database, const QList<ChosenRecord>& records, const QVariantMap& options,
                         const QString& separatorLine, const std::function<void(const StyledText&)>& take,
                         QString* failedIDTag)
{
    return ReadRecordRows(
        database, records,
        [&](const ChosenRecord& record, const RecordOutputRow& row) {
            take(BuildRecordOutput(row, record.Title, record.Colour, record.Completed, options, separatorLine));
            return true;
        },
        failedIDTag);
}

bool ReadRecordRows(Database& database, const QList<ChosenRecord>& records,
                    const std::function<bool(const ChosenRecord&, const RecordOutputRow&)>& take, QString* failedIDTag)
{
    // One read transaction for all rows: outside one, every select takes and drops the file's lock and checks the
    // file for changes, which costs more than reading a short record. Nothing is written, so it ends without commit;
    // inside a caller's transaction the rows are read in that one.
    std::optional<Transaction> reading;
    if (!database.InTransaction()) {
        reading.emplace(database);
    }
    Statement select(database, QStringLiteral("SELECT Text, Attachments, Hyperlinks FROM Data WHERE IDTag = ?"));
    for (const ChosenRecord& record : records) {
        // A missing row is as much a read error as a failing one: an empty block would pass for an empty record.
        if (!select.IsValid() || !select.Reset() || !select.BindText(0, record.IDTag) ||
            select.Step() != Statement::StepResult::Row) {
            if (failedIDTag != nullptr) {
                *failedIDTag = record.IDTag;
            }
            return false;
        }
        // The text is read where the engine holds it: every taker is done with the row before the next step.
        const RecordOutputRow row{select.ColumnBytesInPlace(0), select.ColumnText(1), select.ColumnText(2)};
        if (!take(record, row)) {
            break;
        }
    }
    return true;
}

} // namespace ProjectTasks
