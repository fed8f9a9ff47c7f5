/*
 * Enlarges the database's page cache while the object lives, and sets back the size read at the
 * start only if the enlargement went through.
 */
#include "store/ReadingPageCache.h"

#include "platform/Database.h"
#include "platform/Statement.h"

ReadingPageCache::ReadingPageCache(Database& database) : m_database(database)
{
    Statement current(database, QStringLiteral("PRAGMA cache_size"));
    if (current.IsValid() && current.Step() == Statement::StepResult::Row) {
        m_previous = current.ColumnInteger(0);
        // The negation gives cache_size = -8192, that is 8192 KiB.
        m_changed = database.Execute(QStringLiteral("PRAGMA cache_size = %1").arg(-ReadingCacheKiB));
    }
}

ReadingPageCache::~ReadingPageCache()
{
    if (m_changed) {
        m_database.Execute(QStringLiteral("PRAGMA cache_size = %1").arg(m_previous));
    }
}
