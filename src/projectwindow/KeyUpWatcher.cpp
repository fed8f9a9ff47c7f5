/*
 * Filters a widget's events, noting each key press in a set and calling the handler on the
 * matching release.
 */
#include "KeyUpWatcher.h"

#include "KeyCharacters.h"

#include <QKeyEvent>
#include <QWidget>

KeyUpWatcher::KeyUpWatcher(QWidget* widget, std::function<void(const QString&)> handler)
    : QObject(widget), m_handler(std::move(handler))
{
    widget->installEventFilter(this);
}

bool KeyUpWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        m_keysDown.insert(static_cast<QKeyEvent*>(event)->key());
    } else if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A repeat's release is ruled out before remove() runs, so the held key stays in the set
        // for its real release.
        if (!key->isAutoRepeat() && m_keysDown.remove(key->key()) && !KeyCharacters::IsModifierOnly(*key)) {
            m_handler(KeyCharacters::Of(*key));
        }
    }
    return QObject::eventFilter(watched, event);
}
