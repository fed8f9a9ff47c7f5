#include "SystemQuitRequest.h"

#include "core/App.h"
#include "core/MyLog.h"
#include "platform/ModalSeam.h"
#include "platform/QuitSignalWatcher.h"

#include <QApplication>
#include <QTimer>

namespace {

// How often a waiting quit looks whether the question, menu or drag in its way has ended.
constexpr int RetryMs = 200;

// A question, a menu, or a drag (a mouse button held) runs its own event loop, whose windows must stay.
bool NestedLoopRuns()
{
    return ModalSeam::IsWaiting() || QApplication::activeModalWidget() != nullptr ||
           QApplication::activePopupWidget() != nullptr || QApplication::mouseButtons() != Qt::NoButton;
}

} // namespace

void SystemQuitRequest::Install(App& app)
{
    if (app.findChild<SystemQuitRequest*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) {
        new SystemQuitRequest(app);
    }
}

SystemQuitRequest::SystemQuitRequest(App& app) : QObject(&app), m_app(app)
{
    m_retry = new QTimer(this);
    m_retry->setSingleShot(true);
    m_retry->setInterval(RetryMs);
    connect(m_retry, &QTimer::timeout, this, &SystemQuitRequest::TryQuit);
    connect(QuitSignalWatcher::Instance(), &QuitSignalWatcher::QuitRequested, this, &SystemQuitRequest::Received);
}

void SystemQuitRequest::Received(int signalNumber)
{
    MyLog::WriteEntry(QStringLiteral("Info"),
                      QStringLiteral("The system asks the program to quit (signal %1).").arg(signalNumber), false);
    if (m_quitting || m_app.HasClosed()) {
        return;
    }
    m_pending = true;
    TryQuit();
}

void SystemQuitRequest::TryQuit()
{
    if (!m_pending || m_quitting) {
        return;
    }
    if (NestedLoopRuns()) {
        m_retry->start();
        return;
    }
    m_pending = false;
    m_quitting = true;
    // A Cancel in any window's question keeps the program running, as with the Quit command.
    m_app.RequestQuit();
    m_quitting = false;
}
