/*
 * Finds project windows among the application's top-level widgets on each call and keeps no
 * pointer to them, and opens one under a clock until its record list is painted.
 */
#include "ProjectWindows.h"

#include "PaintWatcher.h"
#include "core/App.h"
#include "projectwindow/WProjectView.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

namespace ProjectWindows {

WProjectView* OpenOne()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<WProjectView*>(widget); window != nullptr && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

void CloseAll()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<WProjectView*>(widget)) {
            window->close();
        }
    }
    // processEvents alone can leave deferred deletions pending, so they are sent explicitly first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

WProjectView* OpenThroughWindow(App& app, const QString& path, qint64& elapsed)
{
    bool painted = false;
    PaintWatcher watcher(PaintWatcher::IsRecordIndexList, [&painted] { painted = true; });
    QElapsedTimer clock;
    clock.start();
    app.Event_OpenDocument(path);
    const QDeadlineTimer deadline(30000);
    // Waiting also ends once no visible window is left, so a refused opening does not use up the
    // 30 seconds.
    while (!painted && !deadline.hasExpired() && OpenOne() != nullptr) {
        QCoreApplication::processEvents();
    }
    elapsed = clock.nsecsElapsed();
    return painted ? OpenOne() : nullptr;
}

} // namespace ProjectWindows
