/*
 * Runs one prepared SELECT and one prepared UPDATE on the Data table for any number of records.
 * Read or Next places the SELECT on a row, IDTag and TextInPlace look at that row, and Write uses
 * the other statement, so the reading keeps its place.
 */
#include "store/RecordTextRewrite.h"

RecordTextRewrite::RecordTextRewrite(Database& database, Rows rows)
    : m_rows(rows), m_select(database, rows == Rows::All ? QStringLiteral("SELECT Text, IDTag FROM Data")
                                                         : QStringLiteral("SELECT Text FROM Data WHERE IDTag = ?")),
      m_update(database, QStringLiteral("UPDATE Data SET Text = ? WHERE IDTag = ?"))
{
}

Statement::StepResult RecordTextRewrite::Read(const QString& IDTag)
{
    // Reset comes before the new key is bound; if either fails, the result is Error, as for a
    // failed step.
    if (!m_select.Reset() || !m_select.BindText(0, IDTag)) {
        return Statement::StepResult::Error;
    }
    return m_select.Step();
}

Statement::StepResult RecordTextRewrite::Next()
{
    return m_select.Step();
}

QString RecordTextRewrite::IDTag() const
{
    // The keyed SELECT fetches Text alone, so it has no column 1 to read.
    return m_rows == Rows::All ? m_select.ColumnText(1) : QString();
}

QByteArray RecordTextRewrite::TextInPlace() const
{
    return m_select.ColumnBytesInPlace(0);
}

bool RecordTextRewrite::Write(const QString& IDTag, const QString& rtf)
{
    // Parameters count from 0 in the order of the UPDATE, text before key. The chain stops at the
    // first failure, so nothing runs half bound.
    return m_update.Reset() && m_update.BindText(0, rtf) && m_update.BindText(1, IDTag) && m_update.Run();
}
