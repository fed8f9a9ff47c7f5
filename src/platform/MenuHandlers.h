#pragma once

#include <QString>
#include <functional>

class QObject;
class QWidget;

// Menu commands reach their code by the menu item's name. The application registers handlers that live for the whole
// run; a window or a control registers handlers that go away with it. A command is offered first to the widget with
// the keyboard focus and its parents (so a project window's handlers serve the frontmost project window), then to
// the application. A handler answers true when it has handled the command; false lets the search go on.
class MenuHandlers
{
public:
    using Handler = std::function<bool()>;

    static void RegisterApplication(const QString& itemName, Handler handler);
    static void UnregisterApplication(const QString& itemName);
    // owner: a window or a control; its handler is dropped when the owner is destroyed.
    static void Register(QObject* owner, const QString& itemName, Handler handler);
    static void Unregister(QObject* owner, const QString& itemName);

    // Offers the command along the chain; true when some handler answered true.
    static bool Dispatch(const QString& itemName);
    // True when the chain holds a handler for the item, so that its menu entry can be enabled.
    static bool HasReachableHandler(const QString& itemName);

    // Called whenever the registrations change, so that menus can refresh their enabled states.
    static void SetChangeListener(std::function<void()> listener);

    // Follows the keyboard focus from now on, so that ChainStart can look past a menu bar that holds the keyboard.
    static void TrackFocus();
    // The widget at which the chain starts: the focus widget, else the active window. While the user works the menu
    // bar from the keyboard the bar holds the focus; the chain then starts at the control of the active window that
    // had the focus before, as that is the control the user means.
    static QWidget* ChainStart();
};
