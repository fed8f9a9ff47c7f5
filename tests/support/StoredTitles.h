#pragma once

// The titles of the record index stored in a project file, in its order: what the project search is given by the
// window's record index list, read here from the file itself.

#include "search/RecordFinder.h"
#include "store/ProjectInfoRow.h"
#include "store/RecordIndexText.h"

#include <QList>

// Empty when the stored record index cannot be read.
inline QList<RecordFinder::Title> StoredTitles(Database& database)
{
    QList<RecordFinder::Title> titles;
    QString recordIndex;
    if (ProjectInfoRow::ReadRecordIndex(database, recordIndex)) {
        for (const RecordIndexEntry& entry : RecordIndexText::Parse(recordIndex)) {
            titles.append({entry.IDTag, entry.Title});
        }
    }
    return titles;
}
