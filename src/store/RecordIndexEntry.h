#pragma once

#include <QString>

// One record of the record index: the outline position and look of a record, keyed by its IDTag.
struct RecordIndexEntry
{
    QString IDTag;
    bool Completed = false;
    int Level = 0;
    QString Colour = QStringLiteral("0|0|0");
    QString Title;

    friend bool operator==(const RecordIndexEntry&, const RecordIndexEntry&) = default;
};
