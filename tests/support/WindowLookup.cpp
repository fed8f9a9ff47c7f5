/*
 * Picks the visible project windows out of the application's top-level widgets, skipping hidden
 * ones and widgets of other types.
 */
#include "WindowLookup.h"

#include "projectwindow/WProjectView.h"

#include <QApplication>

QList<WProjectView*> ProjectWindows()
{
    QList<WProjectView*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<WProjectView*>(widget); window != nullptr && window->isVisible()) {
            windows.append(window);
        }
    }
    return windows;
}
