#pragma once

#include <QString>
#include <QVariantMap>

// The dialogue-driven project commands: creating a project file, opening one in a new project window, and the list
// of the project files that are open in windows ("OpenProjectFiles" of DataExchange).
namespace GeneralTasks {

// Asks where the new project file shall go and creates it there. Answers "Status" (True when the file was made) and,
// with it, "FilePath" (its native path, registered in "OpenProjectFiles"); the caller then opens it in a new project
// window. An existing file at the chosen place is replaced only once the new one is complete.
QVariantMap CreateProjectFile();

// Opens filePath, or without one the file the user chooses, in a new project window. True when the window has
// opened the project.
bool OpenProjectFile(const QString& filePath = QString());

// True when both paths name the same file: resolved to their canonical form (links and "." or ".." parts resolved;
// a file that does not exist yet by its cleaned absolute path) and compared without regard to letter case.
bool SameFile(const QString& a, const QString& b);

// True when path names the same file as a path listed in "OpenProjectFiles": both resolved to their canonical form
// (links and "." or ".." parts resolved) and compared without regard to letter case.
bool IsProjectFileOpen(const QString& path);

// Refuses a path that is already open with the note "Project already in use !" (False); otherwise appends it to
// "OpenProjectFiles" (True).
bool ClaimProjectPath(const QString& path);

// The note "Project already in use !", also for a project that another running program holds.
void ShowProjectInUseNote();

// Removes the first entry of "OpenProjectFiles" that names the same file as path.
void ReleaseProjectPath(const QString& path);

QString SaySuggestedFileName(const QString& language = QString());
QString SayButtonCreateFile(const QString& language = QString());
QString SayButtonOpenFile(const QString& language = QString());

} // namespace GeneralTasks
