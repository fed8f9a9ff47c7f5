/*
 * Builds the main menus once as a tree of entries, whose actions are shared by each menu bar that
 * shows them. The constructor makes the model, then connects focus, selection and handler changes
 * to RefreshEnabling, which sets what can be chosen. A triggered action passes its name to
 * ItemTriggered, which asks the registered handlers first and then falls back to the focused text
 * control or to quitting. An event filter on the application keeps the menu's shortcuts working
 * while a text control has the focus.
 */
#include "MenuBarMain.h"

#include "App.h"
#include "Say1.h"
#include "core/SayProject.h"
#include "platform/MenuHandlers.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

namespace {

// The standard edit items and the slot of a text control that carries each out.
const char* EditSlot(const QString& name)
{
    if (name == QLatin1String("EditUndo")) {
        return "undo";
    }
    if (name == QLatin1String("EditCut")) {
        return "cut";
    }
    if (name == QLatin1String("EditCopy")) {
        return "copy";
    }
    if (name == QLatin1String("EditPaste")) {
        return "paste";
    }
    if (name == QLatin1String("EditSelectAll")) {
        return "selectAll";
    }
    // Null marks a name that is no standard edit item; IsStandardEditItem relies on this.
    return nullptr;
}

// The controls whose own key bindings claim keys that the menu uses.
bool IsTextControl(const QObject* object)
{
    // A null object fails each cast and so counts as no text control, which lets eventFilter pass
    // its cast result unchecked.
    return qobject_cast<const QLineEdit*>(object) != nullptr || qobject_cast<const QTextEdit*>(object) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(object) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(object) != nullptr ||
           qobject_cast<const QComboBox*>(object) != nullptr;
}

// Cut and Copy act on a selection: in a text control without one they have nothing to do. Other controls answer
// through their own handlers, which decide for themselves.
bool HasSelectionToTake(const QString& name, const QObject* control)
{
    if (name != QLatin1String("EditCut") && name != QLatin1String("EditCopy")) {
        return true;
    }
    if (const auto* line = qobject_cast<const QLineEdit*>(control)) {
        return line->hasSelectedText();
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(control)) {
        return text->textCursor().hasSelection();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control)) {
        return plain->textCursor().hasSelection();
    }
    // True here means only that no missing selection stands in the way; RefreshEnabling still
    // requires a handler or a slot.
    return true;
}

// Looks the method up by name in the object's meta-object, as "copy()" for "copy", so that a
// control of another class with such an invokable method qualifies too. A null object or slot
// gives false.
bool HasSlot(const QObject* object, const char* slot)
{
    return object != nullptr && slot != nullptr &&
           object->metaObject()->indexOfMethod(
               QMetaObject::normalizedSignature((QByteArray(slot) + "()").constData())) >= 0;
}

} // namespace

MenuBarMain* MenuBarMain::Instance()
{
    // The bar belongs to the application object and is deleted with it; the QPointer then becomes
    // null instead of dangling.
    static QPointer<MenuBarMain> bar;
    if (bar.isNull()) {
        bar = new MenuBarMain();
    }
    return bar;
}

// The application object must exist before the first call, as it becomes the parent and the event
// filter is installed on it.
MenuBarMain::MenuBarMain() : QObject(QCoreApplication::instance())
{
    setObjectName(QStringLiteral("MenuBarMain"));

    // The order of the BuildMenu calls is the order of the menus in each bar. The names are the
    // keys under which handlers, enabling and lookups find an item, so renaming one here cuts it
    // off from them.
    BuildMenu(QStringLiteral("FileMenu"), Say1::MenuFile(),
              {MakeItem(QStringLiteral("MIFileNewProject"), SayProject::CreateNewProject(), QStringLiteral("Ctrl+N")),
               MakeItem(QStringLiteral("MIFileLoadProject"), SayProject::LoadProject(), QStringLiteral("Ctrl+O")),
               MakeSeparator(QStringLiteral("MIFileSeparator1")),
               MakeItem(QStringLiteral("MIFileOpenRecent"), SayProject::OpenRecent(), QStringLiteral("Ctrl+Shift+O")),
               MakeSeparator(QStringLiteral("MIFileSeparator2")),
               MakeItem(QStringLiteral("MIAppQuit"), Say1::MenuFileQuit(), QStringLiteral("Ctrl+Q"))});

    // The two nested lists are made first, because MakeSubmenu takes its finished entries when the
    // general menu is put together below.
    QList<Entry> edit = {MakeItem(QStringLiteral("EditUndo"), Say1::Undo(), QStringLiteral("Ctrl+Z")),
                         MakeSeparator(QStringLiteral("MIGeneralTasksEditSeparator1")),
                         MakeItem(QStringLiteral("EditCut"), Say1::Cut(), QStringLiteral("Ctrl+X")),
                         MakeItem(QStringLiteral("EditCopy"), Say1::Copy(), QStringLiteral("Ctrl+C")),
                         MakeItem(QStringLiteral("EditPaste"), Say1::Insert(), QStringLiteral("Ctrl+V")),
                         MakeSeparator(QStringLiteral("MIGeneralTasksEditSeparator2")),
                         MakeItem(QStringLiteral("EditSelectAll"), Say1::SelectAll(), QStringLiteral("Ctrl+A"))};
    QList<Entry> import = {
        MakeItem(QStringLiteral("MIProjectTaskImport1"), SayProject::ImportContextMenu1(), QString()),
        MakeItem(QStringLiteral("MIProjectTaskImport2"), SayProject::ImportContextMenu2(), QString())};
    BuildMenu(
        QStringLiteral("GeneralTasksMenu"), SayProject::GeneralTasks(),
        {MakeItem(QStringLiteral("MIProjectTaskShow"), SayProject::ShowContextMenu1(), QString()),
         MakeItem(QStringLiteral("MIProjectTaskPrint"), SayProject::PrintContextMenu1(), QStringLiteral("Ctrl+P")),
         MakeItem(QStringLiteral("MIProjectTaskExport"), SayProject::ExportContextMenu1(), QString()),
         MakeSeparator(QStringLiteral("MIGeneralTasksSeparator2")),
         MakeItem(QStringLiteral("MIProjectTaskExtendedSearch"), SayProject::ExtendedSearch(),
                  QStringLiteral("Ctrl+F")),
         MakeItem(QStringLiteral("MIProjectTaskSearchAndReplace"), SayProject::SearchAndReplace(),
                  QStringLiteral("Ctrl+E")),
         MakeSeparator(QStringLiteral("MIGeneralTasksSeparator3")),
         MakeItem(QStringLiteral("MIProjectTaskEditProjectInfo"), SayProject::EditProjectInfo(),
                  QStringLiteral("Ctrl+Shift+I")),
         MakeSeparator(QStringLiteral("MIGeneralTasksSeparator4")),
         MakeSubmenu(QStringLiteral("EditMenu"), Say1::Edit(), edit),
         MakeSeparator(QStringLiteral("MIGeneralTasksSeparator5")),
         MakeSubmenu(QStringLiteral("MIProjectTaskImport"), Say1::Import(), import)});

    BuildMenu(QStringLiteral("AdminMenu"), Say1::MenuAdmin(),
              {MakeItem(QStringLiteral("MIMyPreferences"), Say1::MenuAdminMyPreferences(), QStringLiteral("F4")),
               MakeSeparator(QStringLiteral("MIAdminSeparator1")),
               MakeItem(QStringLiteral("MISoftwareHealthReport"), Say1::MenuAdminLogs(), QString())});

    BuildMenu(QStringLiteral("AssistanceMenu"), Say1::MenuAssistance(),
              {MakeItem(QStringLiteral("MIAssistanceAbout"), Say1::MenuAssistanceAbout(), QStringLiteral("F3")),
               MakeItem(QStringLiteral("MIAssistanceUpdates"), Say1::MenuAssistanceChkUpdates(), QString()),
               MakeSeparator(QStringLiteral("MIAssistanceSeparator1")),
               MakeItem(QStringLiteral("MIAssistanceDocumentation"), Say1::MenuAssistanceDocumentation(),
                        QStringLiteral("F1")),
               MakeItem(QStringLiteral("MIAssistanceWebHelp"), Say1::MenuAssistanceCustServ(), QStringLiteral("F2"))});

    // MakeItem gives each item NoRole; only quitting gets a role, with which macOS moves it to the
    // application menu. The item must already be in m_actions, or the lookup would return null.
    m_actions.value(QStringLiteral("MIAppQuit"))->setMenuRole(QAction::QuitRole);

#ifdef Q_OS_MACOS
    // The global bar of the system: a bar without a parent.
    m_globalBar = new QMenuBar(nullptr);
    // The shown menus are built from the finished model, so this has to come after the last
    // BuildMenu call.
    for (const Entry& menu : m_menus) {
        QMenu* shown = m_globalBar->addMenu(menu.text);
        shown->setObjectName(menu.name);
        Fill(shown, menu.children);
    }
#endif

    MenuHandlers::TrackFocus();
    // Instance() knows this object only once the constructor has returned, so the listener must
    // not be run before then: it would start building a second bar.
    MenuHandlers::SetChangeListener([] { MenuBarMain::Instance()->RefreshEnabling(); });
    // Seen before any control, so that a menu shortcut is not taken by a text field's own key binding.
    qApp->installEventFilter(this);
    // The new control is null when the focus leaves the application's widgets; FollowSelection
    // then merely drops the old watch.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        FollowSelection(now);
        RefreshEnabling();
    });
    // New actions start out enabled, so the first refresh must not wait for a change of focus.
    RefreshEnabling();
}

void MenuBarMain::FollowSelection(QWidget* control)
{
    // Cut and Copy follow the selection of the text control that has the focus, which changes without the focus
    // moving (a drag of the mouse, Shift and an arrow key).
    QObject::disconnect(m_selectionWatch);
    const auto refresh = [this] {
        RefreshEnabling();
    };
    // At most one control is watched at a time. For a control of another kind the watch stays
    // disconnected, and enabling follows focus and handler changes alone.
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        m_selectionWatch = connect(line, &QLineEdit::selectionChanged, this, refresh);
    } else if (auto* text = qobject_cast<QTextEdit*>(control)) {
        m_selectionWatch = connect(text, &QTextEdit::selectionChanged, this, refresh);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        m_selectionWatch = connect(plain, &QPlainTextEdit::selectionChanged, this, refresh);
    }
}

MenuBarMain::Entry MenuBarMain::MakeItem(const QString& name, const QString& text, const QString& shortcut)
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    // Without this, Qt on macOS would guess a role from the item's text and could move entries
    // such as the preferences out of their menu.
    action->setMenuRole(QAction::NoRole);
    if (!shortcut.isEmpty()) {
        action->setShortcut(QKeySequence(shortcut));
    }
    // The name is captured by value because the connection outlives this call.
    connect(action, &QAction::triggered, this, [this, name] { ItemTriggered(name); });
    // Names must be unique: a second action of the same name would replace the first in this map,
    // and RefreshEnabling would no longer reach the first.
    m_actions.insert(name, action);
    Entry entry;
    entry.name = name;
    entry.text = text;
    entry.action = action;
    return entry;
}

MenuBarMain::Entry MenuBarMain::MakeSeparator(const QString& name)
{
    // The separator's "-" stays in the bar's model only: some styles would print it beside the line.
    auto* action = new QAction(this);
    action->setObjectName(name);
    action->setSeparator(true);
    // Separators are in the map too, so Item() finds them; RefreshEnabling has to skip them.
    m_actions.insert(name, action);
    Entry entry;
    entry.name = name;
    entry.text = QStringLiteral("-");
    entry.action = action;
    return entry;
}

// A submenu gets no entry in m_actions, since Fill creates a QMenu for it per bar. Item()
// therefore returns null for its name, while MenuText() finds its text.
MenuBarMain::Entry MenuBarMain::MakeSubmenu(const QString& name, const QString& text, QList<Entry> entries)
{
    Entry entry;
    entry.name = name;
    entry.text = text;
    entry.isMenu = true;
    entry.children = std::move(entries);
    return entry;
}

void MenuBarMain::BuildMenu(const QString& name, const QString& text, QList<Entry> entries)
{
    m_menus.append(MakeSubmenu(name, text, std::move(entries)));
}

void MenuBarMain::Fill(QMenu* menu, const QList<Entry>& entries)
{
    // Catches changes that sent no notice, just before the user sees the items.
    connect(menu, &QMenu::aboutToShow, this, [this] { RefreshEnabling(); });
    for (const Entry& entry : entries) {
        if (entry.isMenu) {
            QMenu* submenu = menu->addMenu(entry.text);
            submenu->setObjectName(entry.name);
            submenu->menuAction()->setObjectName(entry.name);
            // Submenus are filled by the same method, so they may be nested to any depth.
            Fill(submenu, entry.children);
        } else {
            // The action itself is added, not a copy: one setEnabled call changes the item in all
            // bars at once.
            menu->addAction(entry.action);
        }
    }
}

// Returns null where the global bar serves all windows, so callers must allow for a window without
// its own bar. Otherwise the new bar is owned by the window, while its actions stay with this
// object.
QMenuBar* MenuBarMain::CreateBarFor(QWidget* window)
{
    if (m_globalBar != nullptr) {
        return nullptr;
    }
    auto* bar = new QMenuBar(window);
    // ShowsMenuBar looks for exactly this name among the window's direct children.
    bar->setObjectName(QStringLiteral("MenuBarMain"));
    for (const Entry& menu : m_menus) {
        QMenu* shown = bar->addMenu(menu.text);
        shown->setObjectName(menu.name);
        shown->menuAction()->setObjectName(menu.name);
        Fill(shown, menu.children);
    }
    return bar;
}

QStringList MenuBarMain::MenuNames() const
{
    QStringList names;
    for (const Entry& menu : m_menus) {
        names.append(menu.name);
    }
    return names;
}

// Searches depth first, an entry before its children, and returns the first match. The pointer
// leads into the list passed in, so it must not be kept beyond a change of that list.
const MenuBarMain::Entry* MenuBarMain::FindEntry(const QString& name, const QList<Entry>& entries) const
{
    for (const Entry& entry : entries) {
        if (entry.name == name) {
            return &entry;
        }
        if (const Entry* found = FindEntry(name, entry.children)) {
            return found;
        }
    }
    return nullptr;
}

// Lists direct children only, separators included; a submenu appears by its own name. An unknown
// name, or that of a plain item, gives an empty list.
QStringList MenuBarMain::EntryNames(const QString& menuName) const
{
    QStringList names;
    if (const Entry* menu = FindEntry(menuName, m_menus)) {
        for (const Entry& entry : menu->children) {
            names.append(entry.name);
        }
    }
    return names;
}

QAction* MenuBarMain::Item(const QString& name) const
{
    return m_actions.value(name, nullptr);
}

QString MenuBarMain::MenuText(const QString& name) const
{
    const Entry* entry = FindEntry(name, m_menus);
    return entry != nullptr ? entry->text : QString();
}

// Stands for the menu commands as a whole; RefreshEnabling exempts the standard edit items from
// it.
bool MenuBarMain::IsEnabled() const
{
    return QApplication::activeModalWidget() == nullptr;
}

bool MenuBarMain::IsStandardEditItem(const QString& name)
{
    return EditSlot(name) != nullptr;
}

// Recomputes each item from the current state and keeps nothing between calls, so it may be called
// at any time and as often as needed.
void MenuBarMain::RefreshEnabling()
{
    const bool free = IsEnabled();
    // Edit items are judged by the same widget to which ItemTriggered later sends the slot, so an
    // enabled item has a receiver.
    QWidget* focus = MenuHandlers::ChainStart();
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        QAction* action = it.value();
        if (action->isSeparator()) {
            continue;
        }
        const QString& name = it.key();
        // For example, a one-line field without a selection, and no modal window: EditPaste is
        // enabled through the field's paste slot, EditCut is not, and MIProjectTaskPrint depends
        // on a reachable handler. MIAppQuit needs no handler because ItemTriggered has its own way
        // to quit.
        bool enabled = false;
        if (IsStandardEditItem(name)) {
            // Text editing works in modal windows too.
            enabled = (MenuHandlers::HasReachableHandler(name) || HasSlot(focus, EditSlot(name))) &&
                      HasSelectionToTake(name, focus);
        } else {
            // While a modal window holds the application, its questions come first.
            enabled = free && (name == QLatin1String("MIAppQuit") || MenuHandlers::HasReachableHandler(name));
        }
        action->setEnabled(enabled);
    }
}

bool MenuBarMain::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the events of all objects in the application, so this cheap test comes
    // first.
    if (event->type() != QEvent::ShortcutOverride) {
        return false;
    }
    // A text control claims keys of its own bindings, such as Ctrl+E (end of line) in a one-line field, before the
    // shortcut map sees them. Every menu command but the standard edit items keeps its shortcut in every control of
    // a window that shows the menu; the edit items are the controls' own keys anyway.
    auto* key = static_cast<QKeyEvent*>(event);
    auto* control = qobject_cast<QWidget*>(watched);
    // The order matters: a watched object that is no widget gives a null control, which the first
    // test catches before window() is called on it.
    if (!IsTextControl(control) || !ShowsMenuBar(*control->window())) {
        return false;
    }
    // The keypad flag is removed because the shortcuts are defined without it and the comparison
    // is exact.
    const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        QAction* action = it.value();
        // A disabled item leaves its key to the control: Ctrl+E moves to the end of the line while
        // search and replace is unavailable, and triggers that command otherwise.
        if (action->isEnabled() && !IsStandardEditItem(it.key()) && !action->shortcut().isEmpty() &&
            action->shortcut() == pressed) {
            // Not accepted: the shortcut map gets the key and triggers the item.
            event->ignore();
            // Returning true keeps the event from the control, which would otherwise accept it and
            // claim the key.
            return true;
        }
    }
    return false;
}

bool MenuBarMain::ShowsMenuBar(const QWidget& window) const
{
    // With a global bar, each window counts as showing the menu.
    return m_globalBar != nullptr ||
           window.findChild<QMenuBar*>(QStringLiteral("MenuBarMain"), Qt::FindDirectChildrenOnly) != nullptr;
}

void MenuBarMain::ItemTriggered(const QString& name)
{
    // Handlers come first, so a control with its own answer to a command such as EditCopy takes
    // precedence over the plain slot. Dispatch returning true ends the matter.
    if (MenuHandlers::Dispatch(name)) {
        return;
    }
    if (const char* slot = EditSlot(name)) {
        QWidget* focus = MenuHandlers::ChainStart();
        // Tested again at this point because the focus may have moved since the last refresh;
        // without a fitting receiver the command does nothing.
        if (HasSlot(focus, slot)) {
            QMetaObject::invokeMethod(focus, slot);
        }
        return;
    }
    if (name == QLatin1String("MIAppQuit")) {
        // The quit item's own action when no handler took the command: quit.
        if (App* app = App::Instance()) {
            app->RequestQuit();
        }
    }
}
