#pragma once

#include <QString>

// The register of the project files that are open in windows ("OpenProjectFiles" of DataExchange).
namespace GeneralTasks {

// True when both paths name the same file: resolved to their canonical form (links and "." or ".." parts resolved;
// a file that does not exist yet by its cleaned absolute path) and compared without regard to letter case.
bool SameFile(const QString& a, const QString& b);

// True when path names the same file as a path listed in "OpenProjectFiles": both resolved to their canonical form
// (links and "." or ".." parts resolved) and compared without regard to letter case.
bool IsProjectFileOpen(const QString& path);

// True when the project at path is open here or in any other running program: listed in "OpenProjectFiles", or its
// lock, which every running program takes while it has the project open, is held. Asked before a file is written over:
// a project replaced under another program would lose what that program saves.
bool IsProjectFileInUse(const QString& path);

// False, changing nothing, when path is already open; otherwise appends it to "OpenProjectFiles" (True).
bool TryClaimProjectPath(const QString& path);

// Removes the first entry of "OpenProjectFiles" that names the same file as path.
void ReleaseProjectPath(const QString& path);

} // namespace GeneralTasks
