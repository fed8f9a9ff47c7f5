#pragma once

#include <QString>

class Database;

namespace ProjectFile {
// Whether changes to the open project can be stored: false when the file was opened read-only (the system refused
// writing) or its folder takes no new files, where the engine keeps the journal of every write.
bool ChangesCanBeSaved(const Database& database);

// Why a write to the open project failed, in the system's words ("Read-only file system", "No space left on
// device"), when the cause is one the user can mend: a file or folder that cannot be written, a full disk or quota.
// The empty text when nothing points to such a cause, which leaves the failure a fault of the program or the file.
QString MendableWriteFailure(const Database& database);
} // namespace ProjectFile
