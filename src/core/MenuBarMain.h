#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The program's one menu bar: File, Project Tasks (with Edit and Import), Administration and Assistance. Every entry
// has a unique name (also its objectName) by which it is found and by which its command reaches a handler
// (MenuHandlers). The entries exist once; on macOS they form the global bar, elsewhere every window shows them in a
// bar of its own (CreateBarFor). An item is enabled while some handler can take its command.
class MenuBarMain : public QObject
{
    Q_OBJECT

public:
    static MenuBarMain* Instance();

    // The menus in the bar's order, and a menu's or submenu's entries in order (names).
    QStringList MenuNames() const;
    QStringList EntryNames(const QString& menuName) const;
    // An item, separator or submenu entry by name; nullptr when there is none.
    QAction* Item(const QString& name) const;
    // The text of a menu or submenu by name.
    QString MenuText(const QString& name) const;
    // The bar is enabled while no modal window holds the application.
    bool IsEnabled() const;

    // A bar for one window, showing the shared entries; nullptr where the bar is global (macOS).
    QMenuBar* CreateBarFor(QWidget* window);

    // Sets every item's enabled state from the handlers that can be reached now.
    void RefreshEnabling();

    static bool IsStandardEditItem(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MenuBarMain();

    struct Entry
    {
        QString name;
        QString text;
        bool isMenu = false;
        QAction* action = nullptr; // items and separators
        QList<Entry> children;     // menus and submenus
    };

    void BuildMenu(const QString& name, const QString& text, QList<Entry> entries);
    Entry MakeItem(const QString& name, const QString& text, const QString& shortcut);
    Entry MakeSeparator(const QString& name);
    static Entry MakeSubmenu(const QString& name, const QString& text, QList<Entry> entries);
    void Fill(QMenu* menu, const QList<Entry>& entries);
    const Entry* FindEntry(const QString& name, const QList<Entry>& entries) const;
    void ItemTriggered(const QString& name);
    // Refreshes the items whenever the selection of control (a text control with the focus) changes.
    void FollowSelection(QWidget* control);
    // True when the window shows the menu's entries, so that their shortcuts can reach it.
    bool ShowsMenuBar(const QWidget& window) const;

    QList<Entry> m_menus;
    QHash<QString, QAction*> m_actions;
    QMenuBar* m_globalBar = nullptr;
    QMetaObject::Connection m_selectionWatch;
};
