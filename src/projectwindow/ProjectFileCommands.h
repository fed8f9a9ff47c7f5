#pragma once

#include <QString>
#include <QVariantMap>

// The dialogue-driven project commands: creating a project file, opening one in a new project window, and claiming
// a path in the register of open project files with the note for one that is in use.
namespace ProjectFileCommands {

// Asks where the new project file shall go and creates it there. Answers "Status" (True when the file was made) and,
// with it, "FilePath" (its native path, registered in "OpenProjectFiles"); the caller then opens it in a new project
// window. An existing file at the chosen place is replaced only once the new one is complete.
QVariantMap CreateProjectFile();

// Opens filePath, or without one the file the user chooses, in a new project window. True when the window has
// opened the project.
bool OpenProjectFile(const QString& filePath = QString());

// Refuses a path that is already open with the note "Project already in use !" (False); otherwise appends it to
// "OpenProjectFiles" (True).
bool ClaimProjectPath(const QString& path);

// The note "Project already in use !": for a project open in a window of this program, or (inAnotherProgram) for
// one that another running program holds, which no window here can show.
void ShowProjectInUseNote(bool inAnotherProgram = false);

QString SaySuggestedFileName(const QString& language = QString());
QString SayButtonCreateFile(const QString& language = QString());
QString SayButtonOpenFile(const QString& language = QString());

} // namespace ProjectFileCommands
