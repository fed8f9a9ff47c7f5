#include "Transaction.h"

#include "Database.h"

#include <QString>

Transaction::Transaction(Database& database) : m_database(database)
{
    m_active = m_database.Begin();
}

Transaction::~Transaction()
{
    if (m_active) {
        // Keep the error of the step that failed; the rollback's own outcome would overwrite it.
        const int code = m_database.ErrorCode();
        const QString message = m_database.ErrorMessage();
        m_database.Rollback();
        m_database.SetError(code, message);
    }
}

bool Transaction::Commit()
{
    if (!m_active) {
        return false;
    }
    if (!m_database.Commit()) {
        return false;
    }
    m_active = false;
    return true;
}
