/*
 * Watches the key presses of one list and turns Delete or Backspace into a click of its delete
 * button, so that key and mouse take the same path.
 */
#include "CListDeleteKey.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QKeyEvent>

CListDeleteKey::CListDeleteKey(QAbstractItemView& list, QAbstractButton& deleteButton)
    : QObject(&list), m_list(list), m_deleteButton(deleteButton)
{
    setObjectName(list.objectName() + QStringLiteral("DeleteKey"));
    m_list.installEventFilter(this);
}

bool CListDeleteKey::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            if (m_deleteButton.isEnabled() && m_list.isEnabled()) {
                m_deleteButton.click();
            }
            // Consumed even when nothing was clicked, so the list does not interpret the key
            // itself.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
