#include "CScrollBarWhileDisabled.h"

#include <QMouseEvent>
#include <QWheelEvent>

CScrollBarWhileDisabled::CScrollBarWhileDisabled(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
}

bool CScrollBarWhileDisabled::event(QEvent* event)
{
    // A disabled widget drops mouse and wheel input before its handlers see it; these handlers do not depend on
    // being enabled.
    if (!isEnabled()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            mousePressEvent(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseMove:
            mouseMoveEvent(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonRelease:
            mouseReleaseEvent(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::Wheel:
            wheelEvent(static_cast<QWheelEvent*>(event));
            return true;
        default:
            break;
        }
    }
    return QScrollBar::event(event);
}
