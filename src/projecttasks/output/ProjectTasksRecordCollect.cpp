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

namespace {

// The records are looked up by key in list order, which jumps about the key index: with the engine's default page
// cache (about 2 MB) the index of a large project does not stay in it, and every lookup decrypts index pages again.
// For the life of the read the cache holds enough for the key index of a few hundred thousand records; the previous
// size is set back afterwards, which lets the extra pages go.
class ReadingPageCache
{
public:
    explicit ReadingPageCache(Database& database) : m_database(database)
    {
        Statement current(database, QStringLiteral("PRAGMA cache_size"));
        if (current.IsValid() && current.Step() == Statement::StepResult::Row) {
            m_previous = current.ColumnInteger(0);
            m_changed = database.Execute(QStringLiteral("PRAGMA cache_size = %1").arg(-ReadingCacheKiB));
        }
    }
    ~ReadingPageCache()
    {
        if (m_changed) {
            m_database.Execute(QStringLiteral("PRAGMA cache_size = %1").arg(m_previous));
        }
    }
    ReadingPageCache(const ReadingPageCache&) = delete;
    ReadingPageCache& operator=(const ReadingPageCache&) = delete;

private:
    // Negative sizes are KiB rather than pages.
    static constexpr qint64 ReadingCacheKiB = 8 * 1024;
    Database& m_database;
    qint64 m_previous = 0;
    bool m_changed = false;
};

} // namespace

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
    const ReadingPageCache cache(database);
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
