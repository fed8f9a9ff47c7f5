#pragma once

#include <QtGlobal>

class WProjectView;

// The program's road for one edit of the record index, measured through the project window.
namespace IndexEditRoad {

// Flips the completed mark of the record at row, as the record index's menu does, and stores the index with it.
// The nanoseconds it took, or -1 when the store failed.
qint64 MarkAndStore(WProjectView& window, int row);

} // namespace IndexEditRoad
