/*
 * Edits the record index as plain data: a list of entries and a list of selected row numbers, with
 * no window or database involved. Selections are reduced by ValidSelection to sorted, unique,
 * existing rows, and the code relies on that order for first(), last() and the direction of its
 * loops. Edits that add, move or remove rows also rewrite selectedRows to suit the new numbering.
 * Nesting exists only as each entry's Level, so moving a row does not take deeper rows below it
 * along.
 */
#include "store/RecordIndexEdits.h"

#include "core/SayProject.h"
#include "store/RecordIndexText.h"

#include <algorithm>

namespace RecordIndexEdits {
namespace {
// Row numbers behind an inserted row move down by one.
void ShiftForInsert(QList<int>& selectedRows, int insertedRow)
{
    for (int& row : selectedRows) {
        // The row at the insertion point is pushed down as well, hence >=: an insertion at 2 turns
        // 1, 2, 4 into 1, 3, 5.
        if (row >= insertedRow) {
            ++row;
        }
    }
}

bool IsRow(const QList<RecordIndexEntry>& entries, int row)
{
    return row >= 0 && row < entries.size();
}

// The selected rows that exist, ascending and once each.
QList<int> ValidSelection(const QList<RecordIndexEntry>& entries, const QList<int>& selectedRows)
{
    QList<int> rows;
    for (const int row : selectedRows) {
        if (IsRow(entries, row)) {
            rows.append(row);
        }
    }
    // std::unique drops only neighbouring duplicates, so the sort must come first. With five
    // entries, 4, 1, 9, 1 becomes 1, 4.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}
} // namespace

QString RowText(const RecordIndexEntry& entry)
{
    return RecordIndexText::Indentation(entry.Level) + entry.Title;
}

// Returns the new entry's row. It goes below the first selected row and takes that row's level;
// without a valid selection it goes to the end with the last entry's level. With rows 2 and 5
// selected it lands at 3, and the selection becomes 2 and 6.
int AddEntry(QList<RecordIndexEntry>& entries, QList<int>& selectedRows, const QString& IDTag, const QString& title)
{
    RecordIndexEntry entry;
    entry.IDTag = IDTag;
    entry.Title = title.isEmpty() ? SayProject::NewRecord() : title;
    const QList<int> selection = ValidSelection(entries, selectedRows);
    int row = 0;
    if (entries.isEmpty()) {
        entry.Level = 0;
        row = 0;
    } else if (selection.isEmpty()) {
        entry.Level = entries.last().Level;
        row = static_cast<int>(entries.size());
    } else {
        entry.Level = entries[selection.first()].Level;
        row = selection.first() + 1;
    }
    entries.insert(row, entry);
    selectedRows = selection;
    ShiftForInsert(selectedRows, row);
    return row;
}

// Puts the copy directly below its source and returns its row, or -1 with nothing changed when
// sourceRow does not exist. The copy starts as not completed, whatever the source says.
int CloneEntry(QList<RecordIndexEntry>& entries, QList<int>& selectedRows, int sourceRow, const QString& IDTag)
{
    if (!IsRow(entries, sourceRow)) {
        return -1;
    }
    // This refers into the list itself, so all that is needed from it is read before the
    // insertion, which can move the entries.
    const RecordIndexEntry& source = entries[sourceRow];
    RecordIndexEntry clone;
    clone.IDTag = IDTag;
    clone.Level = source.Level;
    clone.Colour = source.Colour;
    clone.Completed = false;
    clone.Title = (source.Title + QStringLiteral(" [") + SayProject::Copy() + QLatin1Char(']')).trimmed();
    const int row = sourceRow + 1;
    entries.insert(row, clone);
    selectedRows = ValidSelection(entries, selectedRows);
    ShiftForInsert(selectedRows, row);
    return row;
}

// Returns the removed entries' tags in list order; they are collected before the first removal,
// while the row numbers still fit.
QStringList DeleteSelected(QList<RecordIndexEntry>& entries, QList<int>& selectedRows)
{
    const QList<int> selection = ValidSelection(entries, selectedRows);
    QStringList removed;
    for (const int row : selection) {
        removed.append(entries[row].IDTag);
    }
    // From the bottom up, so the rows still to go keep their numbers.
    for (auto it = selection.crbegin(); it != selection.crend(); ++it) {
        entries.removeAt(*it);
    }
    selectedRows.clear();
    return removed;
}

bool MoveUp(QList<RecordIndexEntry>& entries, QList<int>& selectedRows)
{
    QList<int> selection = ValidSelection(entries, selectedRows);
    if (selection.isEmpty() || selection.first() == 0) {
        return false;
    }
    // Ascending order moves neighbouring rows as a block: with B and C selected in A B C, B passes
    // A, then C passes A, giving B C A. If row 0 is selected, nothing moves at all, the other
    // selected rows included.
    for (int& row : selection) {
        entries.swapItemsAt(row, row - 1);
        --row;
    }
    selectedRows = selection;
    return true;
}

bool MoveDown(QList<RecordIndexEntry>& entries, QList<int>& selectedRows)
{
    QList<int> selection = ValidSelection(entries, selectedRows);
    if (selection.isEmpty() || selection.last() == entries.size() - 1) {
        return false;
    }
    // Descending for the same reason: with A and B selected in A B C, B passes C, then A passes C,
    // giving C A B. Ascending order would carry A down twice and leave B above it.
    for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
        entries.swapItemsAt(*it, *it + 1);
        ++*it;
    }
    selectedRows = selection;
    return true;
}

// Rows already at level 0 stay there while the others move; the result is true when at least one
// level changed.
bool MoveLeft(QList<RecordIndexEntry>& entries, const QList<int>& selectedRows)
{
    bool changed = false;
    for (const int row : ValidSelection(entries, selectedRows)) {
        if (entries[row].Level > 0) {
            entries[row].Level = RecordIndexText::ClampLevel(entries[row].Level - 1);
            changed = true;
        }
    }
    return changed;
}

bool MoveRight(QList<RecordIndexEntry>& entries, const QList<int>& selectedRows)
{
    bool changed = false;
    for (const int row : ValidSelection(entries, selectedRows)) {
        // Widened before the addition so that the sum cannot overflow an int. A level that the
        // clamp holds where it was does not count as a change.
        const int raised = RecordIndexText::ClampLevel(qint64(entries[row].Level) + 1);
        if (raised != entries[row].Level) {
            entries[row].Level = raised;
            changed = true;
        }
    }
    return changed;
}

void SetColour(QList<RecordIndexEntry>& entries, const QList<int>& selectedRows, const QString& colour)
{
    for (const int row : ValidSelection(entries, selectedRows)) {
        entries[row].Colour = colour;
    }
}

bool SetCompleted(QList<RecordIndexEntry>& entries, int row, bool completed)
{
    if (!IsRow(entries, row)) {
        return false;
    }
    entries[row].Completed = completed;
    return true;
}

// Up and Down follow the conditions under which MoveUp and MoveDown act. Left needs every selected
// row above level 0, while MoveLeft itself skips such rows. Without a valid selection the default
// state is returned.
NavigationState Navigation(const QList<RecordIndexEntry>& entries, const QList<int>& selectedRows)
{
    const QList<int> selection = ValidSelection(entries, selectedRows);
    NavigationState state;
    if (selection.isEmpty()) {
        return state;
    }
    state.Up = selection.first() != 0;
    state.Down = selection.last() != entries.size() - 1;
    state.Left = std::none_of(selection.cbegin(), selection.cend(), [&](int row) { return entries[row].Level == 0; });
    state.Right = true;
    return state;
}
} // namespace RecordIndexEdits
