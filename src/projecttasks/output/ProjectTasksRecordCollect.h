#pragma once

#include "output/ChosenRecord.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

struct RecordOutputRow;
class Database;
class StyledText;
class WProjectView;

// The road that printing, export and the concatenated view share: the chosen records' blocks, one after the other.
namespace ProjectTasks {

// The records of the window's record index list in list order: every row with all, else the selected rows.
QList<ChosenRecord> ChosenRecords(const WProjectView& window, bool all);

// Reads the Data row of each record, in order, and hands its block to take. False at the first record whose row is
// missing or cannot be read: what was taken is then incomplete and must not be output, and failedIDTag (when given)
// receives that record's key.
bool CollectRecordOutput(Database& database, const QList<ChosenRecord>& records, const QVariantMap& options,
                         const QString& separatorLine, const std::function<void(const StyledText&)>& take,
                         QString* failedIDTag = nullptr);
// The same, appending the blocks to concatenation.
bool CollectRecordOutput(Database& database, const QList<ChosenRecord>& records, const QVariantMap& options,
                         const QString& separatorLine, StyledText& concatenation, QString* failedIDTag = nullptr);

// Reads the Data row of each record, in order, and hands it to take, whose row is valid only during the call. take
// answers false to stop early, which is no read error. False at the first record whose row is missing or cannot be
// read, with that record's key in failedIDTag (when given).
bool ReadRecordRows(Database& database, const QList<ChosenRecord>& records,
                    const std::function<bool(const ChosenRecord&, const RecordOutputRow&)>& take,
                    QString* failedIDTag = nullptr);

} // namespace ProjectTasks
