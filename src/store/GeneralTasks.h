#pragma once

#include <QColor>
#include <QString>
#include <optional>

// Project-store tasks that need no window: record workspaces, the recent-files list and the colour texts.
namespace GeneralTasks {
// The name of a record's workspace folder: the IDTag with every blank, "-", "." and ":" taken out.
QString IDTagToFolderName(const QString& IDTag);

// True when folderName may become a record's workspace folder: non-empty and decimal digits only, so that it can
// never name "Workspace" itself, "Temporary", a parent folder or anything outside "Workspace".
bool IsValidWorkspaceFolderName(const QString& folderName);

// The record's workspace folder "<window folder>/<folder name>" and its "Attachments" subfolder; empty when the
// IDTag gives no valid folder name or there is no window folder. windowFolder is the folder of one project window's
// record workspaces (WProjectView::RecordWorkspaces): no other window or program ever uses it.
QString RecordWorkspaceFolder(const QString& windowFolder, const QString& IDTag);
QString RecordAttachmentsFolder(const QString& windowFolder, const QString& IDTag);

// Removes the record's workspace with everything in it. Failed deletes are not reported: what stays is removed by
// a later clean-up. An empty IDTag, or one that gives no valid folder name, changes nothing.
void DeleteRecordWorkspace(const QString& windowFolder, const QString& IDTag);

// Removes what no running program owns from "Workspace": the folders of programs that no longer run and the record
// workspaces of the older layout (names with 22 digits in a row and no blank, "-", "." or ":"). "Temporary", the
// folders of running programs and every other item stay. True when everything it meant to remove is gone.
bool CleanupWorkspace();

// The colour of a colour text "red|green|blue". Each part is read as the number it begins with and kept within 0 to
// 255; a text without three parts joined by "|" gives black. Never throws.
QColor StringToColor(const QString& text);

// The recent-files text after adding path: five slots joined by TAB, path in the first, the others moved down one
// (the fifth drops out). Nothing (no change at all) when one of the first five slots already holds path, compared
// without regard to letter case.
std::optional<QString> RecentProjectFilesWith(const QString& recentFiles, const QString& path);

// Puts path at the head of "RecentProjectFiles" in ConfigDetails and saves the configuration quietly; a path that is
// already listed changes nothing and saves nothing. Always true.
bool AddRecentProjectFile(const QString& path);
} // namespace GeneralTasks
