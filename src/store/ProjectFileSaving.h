#pragma once

class Database;

namespace ProjectFile {
// Whether changes to the open project can be stored: false when the file was opened read-only (the system refused
// writing) or its folder takes no new files, where the engine keeps the journal of every write.
bool ChangesCanBeSaved(const Database& database);
} // namespace ProjectFile
