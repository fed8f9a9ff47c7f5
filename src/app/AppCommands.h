#pragma once

#include <QString>

// The application's menu commands of the File, Administration and Assistance menus. Each answers true when it has
// handled the command; false lets the item's own action run (for the quit item: quitting).
namespace AppCommands {

// Registers the handlers of the commands that the program offers, by menu item name. Items without a handler stay
// disabled.
void RegisterHandlers();

bool MIFileNewProject_Action();
bool MIFileLoadProject_Action();
bool MIFileOpenRecent_Action();
bool MIAppQuit_Action();
bool MIAssistanceDocumentation_Action();
bool MIAssistanceWebHelp_Action();
bool MISoftwareHealthReport_Action();
bool MIMyPreferences_Action();
bool MIAssistanceUpdates_Action();
bool MIAssistanceAbout_Action();

// Creating and opening a project file as the start window and the menu use them; true when a project window has
// opened.
bool NewProject();
bool OpenProject();
// Opens the project file at path in a new project window; path is already in "OpenProjectFiles".
void OpenProjectWindow(const QString& path);
// Opens the document at path (absolute, native) in a new project window unless it is open already.
void OpenDocument(const QString& path);

// Writes the user guide of the user's language into the system's temporary folder; the path of the copy, or an
// empty text when the language has no guide or the copy could not be written.
QString WriteUserGuideCopy();

} // namespace AppCommands
