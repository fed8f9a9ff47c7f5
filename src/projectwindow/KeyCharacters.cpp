/*
 * Turns a key event into text by its key code first and by the text it typed last. The named keys
 * are matched before the Control rule, so Control with Return still gives 13. A key that types
 * nothing can give an empty text.
 */
#include "KeyCharacters.h"

#include <QKeyEvent>

namespace KeyCharacters {

QString Of(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QString(QChar(13));
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QString(QChar(9));
    case Qt::Key_Backspace:
        return QString(QChar(8));
    case Qt::Key_Delete:
        return QString(QChar(127));
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    default:
        break;
    }
    if ((event.modifiers() & Qt::ControlModifier) != 0 && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
        return QString(QChar(event.key() - Qt::Key_A + 1));
    }
    return event.text();
}

bool IsModifierOnly(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

bool IsArrow(const QString& key)
{
    // Tested first because at(0) needs at least one character.
    if (key.size() != 1) {
        return false;
    }
    const char16_t code = key.at(0).unicode();
    return code >= 28 && code <= 31;
}

} // namespace KeyCharacters
