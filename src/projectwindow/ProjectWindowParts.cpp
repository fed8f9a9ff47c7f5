/*
 * Holds the program-wide registrations and applies them to windows: attach functions are collected
 * in a list, run on each window that asks, and their objects deleted again through guarded
 * pointers.
 */
#include "ProjectWindowParts.h"

#include <QVector>
#include <utility>

namespace ProjectWindowParts {

namespace {

QVector<Attach>& WindowParts()
{
    // Created on first use, so a registration may come before this file's own statics would be
    // ready.
    static QVector<Attach> parts;
    return parts;
}

PasswordTool& RegisteredPasswordTool()
{
    static PasswordTool tool;
    return tool;
}

} // namespace

void AddWindowPart(Attach attach)
{
    WindowParts().append(std::move(attach));
}

QList<QPointer<QObject>> AttachTo(WProjectView& window)
{
    QList<QPointer<QObject>> attached;
    for (const Attach& attach : std::as_const(WindowParts())) {
        attached.append(attach(window));
    }
    return attached;
}

void Release(QList<QPointer<QObject>>& parts)
{
    for (const QPointer<QObject>& part : std::as_const(parts)) {
        // A part that is already gone reads as null here, and deleting null does nothing.
        delete part.data();
    }
    parts.clear();
}

void SetPasswordTool(PasswordTool tool)
{
    RegisteredPasswordTool() = std::move(tool);
}

bool ShowPasswordTool(QWidget& parent, const std::function<void(const QString&)>& take)
{
    if (!RegisteredPasswordTool()) {
        return false;
    }
    RegisteredPasswordTool()(parent, take);
    return true;
}

} // namespace ProjectWindowParts
