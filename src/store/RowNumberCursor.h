#pragma once

#include "platform/Statement.h"

#include <QString>
#include <QtGlobal>

class Database;

// Reads Data rows by their row numbers for output. Numbers that ascend, as they do for records listed in the order
// they were made, are read by one statement stepping forward through the table, which spares each record the
// statement's restart and a descent of the table from its root; a number behind the current row or well ahead of it
// is sought afresh, so any order is read, one row at a time. The statement's columns are those of the row last read.
class RowNumberCursor
{
public:
    explicit RowNumberCursor(Database& database, const QString& columns);
    RowNumberCursor(const RowNumberCursor&) = delete;
    RowNumberCursor& operator=(const RowNumberCursor&) = delete;

    // Moves to the row numbered rowid; false when it has none or cannot be read. Column 0 is the row number, the
    // columns asked for follow it from 1.
    bool MoveTo(qint64 rowid);
    const Statement& Row() const { return m_select; }

private:
    static constexpr qint64 None = -1;
    // Stepping over a row still reads its columns, so the statement steps forward only over a few rows (the gaps
    // deleted records leave) and seeks past longer ones.
    static constexpr qint64 MaxStepsAhead = 4;

    bool Seek(qint64 rowid);

    Statement m_select;
    // The row number of the row the statement stands on, None when it stands on none.
    qint64 m_current = None;
};
