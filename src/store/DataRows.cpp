#include "store/DataRows.h"

#include "core/App.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "platform/StyleRun.h"
#include "platform/StyledText.h"
#include "platform/Transaction.h"
#include "store/GeneralTasks.h"
#include "store/ProjectFormat.h"
#include "store/ReadingPageCache.h"
#include "store/RowNumberCursor.h"
#include "store/SearchedRow.h"

#include <QByteArrayView>
#include <QHash>
#include <optional>
#include <sqlcipher/sqlite3.h>
#include <vector>

namespace DataRows {

// The keys wait in one buffer as the table stores them, found by their bytes through a hash, so that one pass along the
// table's keys finds them all in time that grows with their number alone; sorting the list's keys into the pass's
// order instead cost more per key the longer the list was, and so did a string made of every key the table holds.
std::vector<qint64> RowidsOfKeys(Database& database, const QStringList& keys, bool* complete)
{
    std::vector<qint64> rowids(keys.size(), NoRowid);
    QByteArray stored;
    std::vector<qsizetype> starts;
    starts.reserve(keys.size() + 1);
    for (const QString& key : keys) {
        starts.push_back(stored.size());
        stored.append(key.toUtf8());
    }
    starts.push_back(stored.size());
    // The first position of each key; a key listed more than once chains its later positions in nextSame.
    QHash<QByteArrayView, int> firstPosition;
    firstPosition.reserve(keys.size());
    std::vector<int> nextSame(keys.size(), -1);
    for (int position = int(keys.size()) - 1; position >= 0; --position) {
        const QByteArrayView key(stored.constData() + starts[position], starts[position + 1] - starts[position]);
        const auto known = firstPosition.find(key);
        if (known == firstPosition.end()) {
            firstPosition.insert(key, position);
        } else {
            nextSame[position] = *known;
            *known = position;
        }
    }
    // In key order the engine walks the key index alone, which is far smaller than the table.
    Statement pass(database, QStringLiteral("SELECT IDTag, rowid FROM Data ORDER BY IDTag"));
    if (complete != nullptr) {
        *complete = false;
    }
    if (!pass.IsValid()) {
        return rowids;
    }
    qsizetype unfound = firstPosition.size();
    Statement::StepResult step = Statement::StepResult::Row;
    while (unfound > 0 && (step = pass.Step()) == Statement::StepResult::Row) {
        const auto found = firstPosition.constFind(QByteArrayView(pass.ColumnBytesInPlace(0)));
        if (found == firstPosition.cend()) {
            continue;
        }
        for (int position = *found; position >= 0; position = nextSame[position]) {
            rowids[position] = pass.ColumnInteger(1);
        }
        --unfound;
    }
    if (complete != nullptr) {
        *complete = step != Statement::StepResult::Error;
    }
    return rowids;
}

StyleRun NewRecordStyle()
{
    const App* app = App::Instance();
    StyleRun style;
    style.fontName = app->ConfigText(QStringLiteral("DefaultFont"));
    const double size = app->ConfigNumber(QStringLiteral("DefaultFontSize"));
    style.size = size > 0 ? size : StyleRun().size;
    style.colour = GeneralTasks::StringToColor(app->ConfigText(QStringLiteral("DefaultTextColour")));
    return style;
}

QString NewRecordRtf()
{
    StyleRun run = NewRecordStyle();
    run.text = QStringLiteral(" ");
    StyledText text;
    text.AppendRun(run);
    return QString::fromLatin1(text.Rtf());
}

StoredRecord::StoredRecord() = default;
StoredRecord::~StoredRecord() = default;

void StoredRecord::End()
{
    BinaryData.clear();
    Select.reset();
}

bool ReadRecord(Database& database, const QString& IDTag, StoredRecord& record)
{
    record.Select = std::make_unique<Statement>(
        database, QStringLiteral("SELECT Text, BinaryData, Hyperlinks FROM Data WHERE IDTag = ?"));
    Statement& select = *record.Select;
    if (!select.BindText(0, IDTag) || select.Step() != Statement::StepResult::Row) {
        record.End();
        return false;
    }
    record.Text = select.ColumnBytes(0);
    record.BinaryData = select.ColumnBytesInPlace(1);
    record.Hyperlinks = select.ColumnText(2);
    return true;
}

bool HasRow(Database& database, const QString& IDTag)
{
    Statement select(database, QStringLiteral("SELECT IDTag FROM Data WHERE IDTag = ?"));
    return select.BindText(0, IDTag) && select.Step() == Statement::StepResult::Row;
}

UpdateResult UpdateRecord(Database& database, const QString& IDTag, const QString& rtf, const QString& hyperlinks,
                          const RecordWorkspace::PackedAttachments* attachments, const QDateTime& moment, int& changed)
{
    changed = 0;
    {
        Statement update(
            database, attachments != nullptr
                          ? QStringLiteral("UPDATE Data SET Text = ?, Hyperlinks = ?, UpdateDate = ?, BinaryData = "
                                           "?, Attachments = ? WHERE IDTag = ?")
                          : QStringLiteral("UPDATE Data SET Text = ?, Hyperlinks = ?, UpdateDate = ? WHERE IDTag = ?"));
        if (!update.IsValid()) {
            return UpdateResult::NotPrepared;
        }
        bool bound = update.BindText(0, rtf) && update.BindText(1, hyperlinks) &&
                     update.BindText(2, ProjectFormat::SqlDateTime(moment));
        if (attachments != nullptr) {
            bound = bound && update.BindBlob(3, attachments->BinaryData) && update.BindText(4, attachments->Listing) &&
                    update.BindText(5, IDTag);
        } else {
            bound = bound && update.BindText(3, IDTag);
        }
        if (!bound || !update.Run()) {
            return UpdateResult::NotWritten;
        }
    }
    changed = sqlite3_changes(database.Handle());
    return UpdateResult::Written;
}

bool InsertRecord(Database& database, const QString& IDTag, const QString& rtf,
                  const RecordWorkspace::PackedAttachments& attachments, const QString& hyperlinks,
                  const QDateTime& moment)
{
    const QString date = ProjectFormat::SqlDateTime(moment);
    Statement insert(database, QStringLiteral("INSERT INTO Data (IDTag, Text, BinaryData, Attachments, Hyperlinks, "
                                              "AdditionDate, UpdateDate) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    return insert.BindText(0, IDTag) && insert.BindText(1, rtf) && insert.BindBlob(2, attachments.BinaryData) &&
           insert.BindText(3, attachments.Listing) && insert.BindText(4, hyperlinks) && insert.BindText(5, date) &&
           insert.BindText(6, date) && insert.Run();
}

bool UpdateText(Database& database, const QString& IDTag, const QByteArray& rtf, const QDateTime& moment)
{
    Statement update(database, QStringLiteral("UPDATE Data SET Text = ?, UpdateDate = ? WHERE IDTag = ?"));
    return update.BindUtf8Text(0, rtf) && update.BindText(1, ProjectFormat::SqlDateTime(moment)) &&
           update.BindText(2, IDTag) && update.Run();
}

bool CloneColumns(Database& database, const QString& sourceIDTag, const QString& cloneIDTag, const QDateTime& moment)
{
    Statement copy(database,
                   QStringLiteral("UPDATE Data SET (Text, BinaryData, Attachments, Hyperlinks) = (SELECT Text, "
                                  "BinaryData, Attachments, Hyperlinks FROM Data WHERE IDTag = ?), UpdateDate = ? "
                                  "WHERE IDTag = ? AND EXISTS (SELECT 1 FROM Data WHERE IDTag = ?)"));
    return copy.BindText(0, sourceIDTag) && copy.BindText(1, ProjectFormat::SqlDateTime(moment)) &&
           copy.BindText(2, cloneIDTag) && copy.BindText(3, sourceIDTag) && copy.Run() &&
           sqlite3_changes(database.Handle()) == 1;
}

bool ReadAllIDTags(Database& database, QStringList& IDTags)
{
    IDTags.clear();
    Statement select(database, QStringLiteral("SELECT IDTag FROM Data"));
    if (!select.IsValid()) {
        return false;
    }
    Statement::StepResult step;
    while ((step = select.Step()) == Statement::StepResult::Row) {
        IDTags.append(select.ColumnText(0));
    }
    return step == Statement::StepResult::Done;
}

PassResult ForEachSearchedRow(Database& database, const std::function<bool(const SearchedRow&)>& take)
{
    Statement select(database, QStringLiteral("SELECT IDTag, Text, Attachments, Hyperlinks FROM Data"));
    if (!select.IsValid()) {
        return PassResult::Unreadable;
    }
    const SearchedRow row(select);
    Statement::StepResult step;
    while ((step = select.Step()) == Statement::StepResult::Row) {
        if (!take(row)) {
            return PassResult::Stopped;
        }
    }
    return step == Statement::StepResult::Done ? PassResult::Completed : PassResult::Unreadable;
}

bool ReadOutputColumns(Database& database, const QStringList& IDTags,
                       const std::function<bool(int position, const QByteArray& text, const QString& attachments,
                                                const QString& hyperlinks)>& take,
                       QString* failedIDTag)
{
    // Nothing is written, so the reading ends without commit.
    std::optional<Transaction> reading;
    if (!database.InTransaction()) {
        reading.emplace(database);
    }
    const ReadingPageCache cache(database);
    // Each record is read by its row number: a lookup by key would search the key index anew for every record, in an
    // order of its own that jumps about the index, while the numbers come from one pass along it.
    const std::vector<qint64> rowids = RowidsOfKeys(database, IDTags);
    RowNumberCursor byRowid(database, QStringLiteral("Text, Attachments, Hyperlinks"));
    // Only a key that the pass did not find is looked up by itself, to tell a missing row from one the pass missed.
    std::optional<Statement> selectByKey;
    for (int position = 0; position < IDTags.size(); ++position) {
        const Statement* found = &byRowid.Row();
        // The columns of the cursor's row come after its row number.
        int first = 1;
        bool read = false;
        if (rowids.at(position) != NoRowid) {
            read = byRowid.MoveTo(rowids.at(position));
        } else {
            if (!selectByKey) {
                selectByKey.emplace(database,
                                    QStringLiteral("SELECT Text, Attachments, Hyperlinks FROM Data WHERE IDTag = ?"));
            }
            found = &*selectByKey;
            first = 0;
            read = selectByKey->IsValid() && selectByKey->Reset() && selectByKey->BindText(0, IDTags.at(position)) &&
                   selectByKey->Step() == Statement::StepResult::Row;
        }
        // A missing row is as much a read error as a failing one: an empty text would pass for an empty record.
        if (!read) {
            if (failedIDTag != nullptr) {
                *failedIDTag = IDTags.at(position);
            }
            return false;
        }
        if (!take(position, found->ColumnBytesInPlace(first), found->ColumnText(first + 1),
                  found->ColumnText(first + 2))) {
            break;
        }
    }
    return true;
}

} // namespace DataRows
