#pragma once

#include <QtGlobal>

class Database;

// Records looked up by key in an order of their own (the record index's) jump about the key index: with the engine's
// default page cache (about 2 MB) the index of a large project does not stay in it, and every lookup decrypts index
// pages again. For the life of a reading the cache holds enough for the key index of a few hundred thousand records;
// the previous size is set back afterwards, which lets the extra pages go.
class ReadingPageCache
{
public:
    explicit ReadingPageCache(Database& database);
    ~ReadingPageCache();
    ReadingPageCache(const ReadingPageCache&) = delete;
    ReadingPageCache& operator=(const ReadingPageCache&) = delete;

private:
    // Negative sizes are KiB rather than pages.
    static constexpr qint64 ReadingCacheKiB = 8 * 1024;
    Database& m_database;
    qint64 m_previous = 0;
    bool m_changed = false;
};
