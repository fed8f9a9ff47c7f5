#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class WProjectView;

// What the layers above the project window hand it: the handler objects of the tasks started from its menus and
// search fields, attached to every new window, and the password generator that its record editor opens. The
// program registers them once at its start; a window built before that (or without them) simply lacks them.
namespace ProjectWindowParts {

// Builds a handler object, a child of the window, that connects itself to the window's controls.
using Attach = std::function<QObject*(WProjectView& window)>;
// Shows the password generator modal within parent, handing each suggestion to take.
using PasswordTool = std::function<void(QWidget& parent, const std::function<void(const QString&)>& take)>;

// Adds a part that every window built from now on attaches, after the parts registered before it.
void AddWindowPart(Attach attach);
// Runs the registered parts on a window under construction, in the order registered; the window keeps the result
// and hands it to Release while it is still whole.
QList<QPointer<QObject>> AttachTo(WProjectView& window);
// Deletes the attached parts (their connections and event filters go with them).
void Release(QList<QPointer<QObject>>& parts);

void SetPasswordTool(PasswordTool tool);
// False when no password generator is registered.
bool ShowPasswordTool(QWidget& parent, const std::function<void(const QString&)>& take);

} // namespace ProjectWindowParts
