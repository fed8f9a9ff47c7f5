#include "WindowKeyWatcher.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

WindowKeyWatcher::WindowKeyWatcher(QWidget* window, std::function<void(const QString&)> handler)
    : QObject(window), m_window(window), m_handler(std::move(handler))
{
    window->installEventFilter(this);
    for (QWidget* child : window->findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

bool WindowKeyWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // A key that the focused control ignores travels on to its parents as the same event; it is reported once,
        // where it arrives first.
        QWidget* focus = QApplication::focusWidget();
        const bool firstArrival =
            focus != nullptr && m_window->isAncestorOf(focus) ? watched == focus : watched == m_window;
        if (firstArrival) {
            m_handler(static_cast<QKeyEvent*>(event)->text());
        }
    }
    return QObject::eventFilter(watched, event);
}
