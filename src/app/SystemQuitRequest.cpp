/*
 * Turns quit signals and the end of the desktop session into one kind of quit request to the
 * application, logging each first. A single child object of the application listens to both
 * sources. The signal path asks at once, the session path through the event loop.
 */
#include "SystemQuitRequest.h"

#include "core/App.h"
#include "core/MyLog.h"
#include "platform/QuitSignalWatcher.h"

#include <QSessionManager>
#include <QTimer>

void SystemQuitRequest::Install(App& app)
{
    // The child itself marks the installation, so a second call adds no duplicate connections.
    if (app.findChild<SystemQuitRequest*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) {
        new SystemQuitRequest(app);
    }
}

SystemQuitRequest::SystemQuitRequest(App& app) : QObject(&app), m_app(app)
{
    connect(QuitSignalWatcher::Instance(), &QuitSignalWatcher::QuitRequested, this, &SystemQuitRequest::Received);
    connect(&app, &QGuiApplication::commitDataRequest, this, &SystemQuitRequest::SessionEnds, Qt::DirectConnection);
}

void SystemQuitRequest::Received(int signalNumber)
{
    MyLog::WriteEntry(QStringLiteral("Info"),
                      QStringLiteral("The system asks the program to quit (signal %1).").arg(signalNumber), false);
    m_app.RequestQuit(App::QuitKind::System);
}

void SystemQuitRequest::SessionEnds(QSessionManager& manager)
{
    Q_UNUSED(manager)
    MyLog::WriteEntry(QStringLiteral("Info"), QStringLiteral("The desktop session asks the program to quit."), false);
    // Queued: the session manager's request must return before the program ends.
    QTimer::singleShot(0, &m_app, [app = &m_app] { app->RequestQuit(App::QuitKind::System); });
}
