#pragma once

#include "store/RecordIndexEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

// The edits of the record index as changes of a list of entries and of the selected rows, so that the project
// window only mirrors them in its list and stores the result. selectedRows always holds row numbers in ascending
// order; every edit keeps the same records selected.
namespace RecordIndexEdits {
// The text of a row of the record index list: three blanks per level, then the title.
QString RowText(const RecordIndexEntry& entry);

// Adds a record: below the first selected row at that row's level, or with nothing selected after the last row at
// its level (level 0 in an empty list). An empty title becomes the localized "New record". Colour "0|0|0", not
// completed. Returns the new row.
int AddEntry(QList<RecordIndexEntry>& entries, QList<int>& selectedRows, const QString& IDTag, const QString& title);

// Adds a clone of the row sourceRow directly below it: same level and colour, not completed, its title followed by
// " [copy]" (localized). Returns the new row, or -1 when sourceRow is no row.
int CloneEntry(QList<RecordIndexEntry>& entries, QList<int>& selectedRows, int sourceRow, const QString& IDTag);

// Removes the selected rows and returns their IDTags, top to bottom. No row stays selected.
QStringList DeleteSelected(QList<RecordIndexEntry>& entries, QList<int>& selectedRows);

// Move every selected row one place up or down; the passed neighbours go to the other side and a run of selected
// rows moves as a block. Nothing moves when the first row (up) or the last row (down) is selected: there is no room.
// True when rows moved.
bool MoveUp(QList<RecordIndexEntry>& entries, QList<int>& selectedRows);
bool MoveDown(QList<RecordIndexEntry>& entries, QList<int>& selectedRows);

// Lower (down to 0) or raise (up to the highest level kept) the level of every selected row by one; children do
// not follow. True when a level changed.
bool MoveLeft(QList<RecordIndexEntry>& entries, const QList<int>& selectedRows);
bool MoveRight(QList<RecordIndexEntry>& entries, const QList<int>& selectedRows);

// Gives every selected row the colour text, unchanged.
void SetColour(QList<RecordIndexEntry>& entries, const QList<int>& selectedRows, const QString& colour);

// Sets the completed mark of one row; false when row is no row.
bool SetCompleted(QList<RecordIndexEntry>& entries, int row, bool completed);

// Which of the four move buttons the selection allows.
struct NavigationState
{
    bool Up = false;
    bool Down = false;
    bool Left = false;
    bool Right = false;
};
NavigationState Navigation(const QList<RecordIndexEntry>& entries, const QList<int>& selectedRows);
} // namespace RecordIndexEdits
