#pragma once

#include <QList>

class WProjectView;

// The project windows that are shown, in the order of the application's top-level widgets.
QList<WProjectView*> ProjectWindows();
