#pragma once

#include <QString>

class App;
class WProjectView;

// The project windows the benchmark opens through the program's own road and closes again.
namespace ProjectWindows {

// The visible project window, or nullptr.
WProjectView* OpenOne();

// Closes every project window and lets their deletion run.
void CloseAll();

// Opens the project the way the program opens a path it is given (the open-document event: the path is claimed,
// a project window made, the project connected with the default key, ProjectInfo read and the record index list
// filled) and waits for the list's first drawing. The window, or nullptr; elapsed receives the nanoseconds.
WProjectView* OpenThroughWindow(App& app, const QString& path, qint64& elapsed);

} // namespace ProjectWindows
