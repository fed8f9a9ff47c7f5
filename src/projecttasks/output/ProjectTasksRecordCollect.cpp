/*
 * Turns the rows of the record index list into a list of records and reads their Data rows in that
 * order. Both forms of CollectRecordOutput go through ReadRecordRows and differ only in where a
 * finished block goes: to the caller's function or onto the end of one text.
 */
#include "ProjectTasksRecordCollect.h"

#include "output/ProjectTasksRecordOutput.h"
#include "platform/StyledText.h"
#include "projectwindow/WProjectView.h"
#include "store/DataRows.h"

#include <QTreeWidgetItem>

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
        // The values are matched by position, and three of them are strings, so a swapped pair
        // would still compile. The check mark is read from column 1, and a partial check counts as
        // not completed.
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
            // The answer is true for each block, so this road never stops early and a false result
            // means a read error.
            take(BuildRecordOutput(row, record.Title, record.Colour, record.Completed, options, separatorLine));
            return true;
        },
        failedIDTag);
}

bool ReadRecordRows(Database& database, const QList<ChosenRecord>& records,
                    const std::function<bool(const ChosenRecord&, const RecordOutputRow&)>& take, QString* failedIDTag)
{
    QStringList IDTags;
    IDTags.reserve(records.size());
    for (const ChosenRecord& record : records) {
        IDTags.append(record.IDTag);
    }
    // IDTags has one key per record in the same order, so the position handed back also indexes
    // records: position 2 is the third record. The row passed to take is a temporary built for
    // that one call.
    return DataRows::ReadOutputColumns(
        database, IDTags,
        [&](int position, const QByteArray& text, const QString& attachments, const QString& hyperlinks) {
            return take(records.at(position), RecordOutputRow{text, attachments, hyperlinks});
        },
        failedIDTag);
}

} // namespace ProjectTasks
