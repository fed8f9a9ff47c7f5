#include "store/RowNumberCursor.h"

RowNumberCursor::RowNumberCursor(Database& database, const QString& columns)
    : m_select(database, QStringLiteral("SELECT rowid, %1 FROM Data WHERE rowid >= ? ORDER BY rowid").arg(columns))
{
}

bool RowNumberCursor::MoveTo(qint64 rowid)
{
    if (m_current != None && rowid >= m_current && rowid - m_current <= MaxStepsAhead) {
        while (m_current < rowid) {
            if (m_select.Step() != Statement::StepResult::Row) {
                m_current = None;
                break;
            }
            m_current = m_select.ColumnInteger(0);
        }
        if (m_current == rowid) {
            return true;
        }
    }
    return Seek(rowid);
}

bool RowNumberCursor::Seek(qint64 rowid)
{
    m_current = None;
    if (!m_select.IsValid() || !m_select.Reset() || !m_select.BindInteger(0, rowid) ||
        m_select.Step() != Statement::StepResult::Row) {
        return false;
    }
    m_current = m_select.ColumnInteger(0);
    return m_current == rowid;
}
