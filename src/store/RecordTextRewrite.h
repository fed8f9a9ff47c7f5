#pragma once

#include "platform/Statement.h"

#include <QByteArray>
#include <QString>

class Database;

// One pass that reads the stored texts of records and writes back the ones that change, inside the caller's
// transaction: one prepared read, of the rows named by key or of the whole table, and one prepared write of a
// record's text. The text read is not copied out of the engine's row.
class RecordTextRewrite
{
public:
    enum class Rows
    {
        ByIDTag,
        All
    };

    RecordTextRewrite(Database& database, Rows rows);

    bool CanRead() const { return m_select.IsValid(); }
    bool CanWrite() const { return m_update.IsValid(); }

    // ByIDTag: reads the record IDTag. Row, Done when it has no row, or Error.
    Statement::StepResult Read(const QString& IDTag);
    // All: steps to the next record. Row, Done after the last, or Error.
    Statement::StepResult Next();
    // The key of the record read; All only.
    QString IDTag() const;
    // The stored text of the record read, valid until the next read or write.
    QByteArray TextInPlace() const;

    // Writes the record's text. The engine allows the row under the cursor of a whole-table pass to be changed: only
    // the text changes, so the pass neither misses a row nor meets one twice.
    bool Write(const QString& IDTag, const QString& rtf);

private:
    Rows m_rows;
    Statement m_select;
    Statement m_update;
};
