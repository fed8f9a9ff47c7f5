#pragma once

#include <QString>

class WProjectView;

// Moving, indenting and colouring the selected records of a window's record index list. Each change is stored at
// once by writing the whole record index; there is no undo.
namespace ProjectTasks {

// Move every selected row one place up or down: a run of selected rows moves as a block, the passed neighbour goes
// to the other side, the moved rows stay selected. Nothing moves when the first (up) or last (down) row is selected.
// Always True.
bool MoveRecordsUp(WProjectView& window);
bool MoveRecordsDown(WProjectView& window);

// Lower (not below 0) or raise the level of every selected row by one and indent its title anew; children do not
// follow. Always True.
bool MoveRecordsLeft(WProjectView& window);
bool MoveRecordsRight(WProjectView& window);

// Gives every selected row the colour text, unchanged, and stores the index. Always True.
bool SetRecordsColour(WProjectView& window, const QString& colour);

// Enables the four move buttons as the selection allows: none without a selection; up unless row 0 is selected,
// down unless the last row is, left unless a selected row is at level 0, right always. Always True.
bool UpdateNavigationButtons(WProjectView& window);

} // namespace ProjectTasks
