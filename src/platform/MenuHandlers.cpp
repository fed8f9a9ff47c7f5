/*
 * Routes a menu item, known by its name, to the handlers that the focused widget, its parents and
 * the application have registered for it. Dispatch asks Chain for the handlers in that order and
 * runs them until one returns true; ChainStart decides where the walk begins. The registrations
 * live in one static Registry without a lock, so the calls belong on the GUI thread. Changes to
 * them, and the destruction of an owner, reach the single listener through NotifyChange.
 * TrackFocus must have been called for a focused menu to lead back to the control used before it.
 */
#include "MenuHandlers.h"

#include <QApplication>
#include <QHash>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace {

struct OwnedHandler
{
    QPointer<QObject> owner;
    MenuHandlers::Handler handler;
};

struct Registry
{
    QHash<QString, MenuHandlers::Handler> application;
    QHash<QString, QList<OwnedHandler>> owned;
    // Owners whose destroyed signal is already connected, so that several registrations by one
    // object give one connection. The pointers are only compared, never followed.
    QSet<const QObject*> watched;
    std::function<void()> listener;
    bool trackingFocus = false;
    // The last widget that had the focus and is not part of a menu.
    QPointer<QWidget> lastControl;
};

Registry& State()
{
    static Registry registry;
    return registry;
}

bool IsMenu(const QWidget* widget)
{
    return qobject_cast<const QMenuBar*>(widget) != nullptr || qobject_cast<const QMenu*>(widget) != nullptr;
}

void NotifyChange()
{
    if (State().listener) {
        State().listener();
    }
}

// The owned handler of one object for one item, or nullptr. Entries whose owner is gone are dropped on the way.
const MenuHandlers::Handler* FindOwned(const QString& itemName, const QObject* owner)
{
    auto entries = State().owned.find(itemName);
    if (entries == State().owned.end()) {
        return nullptr;
    }
    entries->removeIf([](const OwnedHandler& entry) { return entry.owner.isNull(); });
    for (const OwnedHandler& entry : *entries) {
        if (entry.owner == owner) {
            // Points into the list and holds only until the registrations change; Chain copies the
            // handler at once.
            return &entry.handler;
        }
    }
    return nullptr;
}

// Every handler along the chain, nearest first, the application's last. Copies, so that a handler may change the
// registrations while it runs.
QList<MenuHandlers::Handler> Chain(const QString& itemName)
{
    QList<MenuHandlers::Handler> chain;
    // parentWidget also crosses window borders, so from a dialog the walk goes on into the window
    // that owns it.
    for (QWidget* widget = MenuHandlers::ChainStart(); widget != nullptr; widget = widget->parentWidget()) {
        if (const MenuHandlers::Handler* handler = FindOwned(itemName, widget)) {
            chain.append(*handler);
        }
    }
    const auto application = State().application.constFind(itemName);
    if (application != State().application.constEnd()) {
        chain.append(*application);
    }
    return chain;
}

} // namespace

void MenuHandlers::RegisterApplication(const QString& itemName, Handler handler)
{
    State().application.insert(itemName, std::move(handler));
    NotifyChange();
}

void MenuHandlers::UnregisterApplication(const QString& itemName)
{
    State().application.remove(itemName);
    NotifyChange();
}

void MenuHandlers::Register(QObject* owner, const QString& itemName, Handler handler)
{
    if (owner == nullptr) {
        return;
    }
    QList<OwnedHandler>& entries = State().owned[itemName];
    // Drops this owner's earlier handler for the item, so an owner has at most one per item and
    // the last registration counts.
    entries.removeIf([owner](const OwnedHandler& entry) { return entry.owner.isNull() || entry.owner == owner; });
    entries.append(OwnedHandler{owner, std::move(handler)});
    // A destroyed owner changes what the menus can reach.
    if (!State().watched.contains(owner)) {
        State().watched.insert(owner);
        QObject::connect(owner, &QObject::destroyed, qApp, [owner] {
            // Without this, a new object created at the same address would pass for watched and
            // its destruction would go unnoticed.
            State().watched.remove(owner);
            NotifyChange();
        });
    }
    NotifyChange();
}

void MenuHandlers::Unregister(QObject* owner, const QString& itemName)
{
    auto entries = State().owned.find(itemName);
    if (entries != State().owned.end()) {
        entries->removeIf([owner](const OwnedHandler& entry) { return entry.owner.isNull() || entry.owner == owner; });
    }
    NotifyChange();
}

bool MenuHandlers::Dispatch(const QString& itemName)
{
    for (const Handler& handler : Chain(itemName)) {
        // An empty function is passed over, and a handler that returns false leaves the item to
        // the next one outwards.
        if (handler && handler()) {
            return true;
        }
    }
    return false;
}

bool MenuHandlers::HasReachableHandler(const QString& itemName)
{
    // Runs nothing, so it is true also when each handler found would decline the item.
    return !Chain(itemName).isEmpty();
}

void MenuHandlers::SetChangeListener(std::function<void()> listener)
{
    State().listener = std::move(listener);
}

void MenuHandlers::TrackFocus()
{
    if (State().trackingFocus || qApp == nullptr) {
        return;
    }
    State().trackingFocus = true;
    State().lastControl = QApplication::focusWidget();
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        // A null widget means that the focus left the application; the last control is kept for
        // when it returns.
        if (now != nullptr && !IsMenu(now)) {
            State().lastControl = now;
        }
    });
}

QWidget* MenuHandlers::ChainStart()
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* window = QApplication::activeWindow();
    if (focus != nullptr && IsMenu(focus)) {
        const QPointer<QWidget>& before = State().lastControl;
        // The remembered control counts only if it still exists and sits in the active window.
        // With a menu open in window B and the last control in window A, the walk starts at B
        // itself.
        return !before.isNull() && before->window() == window ? before.data() : window;
    }
    // Null when no window of the application is active; Chain then holds at most the application's
    // handler.
    return focus != nullptr ? focus : window;
}
