/*
 * Checks the menu bar, from its fixed list of entries to the way a chosen command finds the code
 * that carries it out. MenuBarMain holds one set of actions and builds a bar for each window from
 * them; MenuHandlers connects an item name with a function, for one window or for the whole
 * application. Whether an item is enabled follows from the handlers within reach, or for the edit
 * items from the text control in use. Focus and window activation arrive through the event loop,
 * so the tests wait for them before they go on. The actions are shared by all methods, so a
 * changed text or a handler left behind would show in later ones.
 */
#include "TestMain.h"
#include "TestWaits.h"
#include "core/MenuBarMain.h"
#include "core/WMain.h"
#include "platform/MenuHandlers.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTextEdit>
#include <QVBoxLayout>
#include <memory>

namespace {

// A one-line field with the key bindings of a Unix desktop, where Ctrl+E moves to the end of the line. The offscreen
// platform's keyboard scheme lacks them, so the field claims the key before the shortcut map, as such a field does.
class DesktopLineEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    // Qt sends ShortcutOverride to the focused control before it looks for a matching shortcut.
    // Accepting it makes Qt deliver the key to the field as an ordinary key press, so the menu
    // shortcut does not fire by itself. The modifiers must match exactly: Ctrl+Shift+E is not
    // claimed.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_E && key->modifiers() == Qt::ControlModifier) {
                event->accept();
                return true;
            }
        }
        return QLineEdit::event(event);
    }
};

} // namespace

class TestMenuBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theBarHasItsMenusAndEntriesInOrder()
    {
        MenuBarMain* bar = MenuBarMain::Instance();
        // Two calls must give the same object, because the other tests fetch the instance anew
        // each time and expect the same actions.
        QCOMPARE(bar, MenuBarMain::Instance());
        QCOMPARE(bar->MenuNames(), QStringList({"FileMenu", "GeneralTasksMenu", "AdminMenu", "AssistanceMenu"}));
        // Separators have names and a place in the list like any other entry, so a moved separator
        // fails the test too.
        QCOMPARE(bar->EntryNames(QStringLiteral("FileMenu")),
                 QStringList({"MIFileNewProject", "MIFileLoadProject", "MIFileSeparator1", "MIFileOpenRecent",
                              "MIFileSeparator2", "MIAppQuit"}));
        QCOMPARE(
            bar->EntryNames(QStringLiteral("GeneralTasksMenu")),
            QStringList({"MIProjectTaskShow", "MIProjectTaskPrint", "MIProjectTaskExport", "MIGeneralTasksSeparator2",
                         "MIProjectTaskExtendedSearch", "MIProjectTaskSearchAndReplace", "MIGeneralTasksSeparator3",
                         "MIProjectTaskEditProjectInfo", "MIGeneralTasksSeparator4", "EditMenu",
                         "MIGeneralTasksSeparator5", "MIProjectTaskImport"}));
        // EditMenu and MIProjectTaskImport are entries of GeneralTasksMenu and at the same time
        // menus of their own, so EntryNames answers for them by the same names.
        QCOMPARE(bar->EntryNames(QStringLiteral("EditMenu")),
                 QStringList({"EditUndo", "MIGeneralTasksEditSeparator1", "EditCut", "EditCopy", "EditPaste",
                              "MIGeneralTasksEditSeparator2", "EditSelectAll"}));
        QCOMPARE(bar->EntryNames(QStringLiteral("MIProjectTaskImport")),
                 QStringList({"MIProjectTaskImport1", "MIProjectTaskImport2"}));
        QCOMPARE(bar->EntryNames(QStringLiteral("AdminMenu")),
                 QStringList({"MIMyPreferences", "MIAdminSeparator1", "MISoftwareHealthReport"}));
        QCOMPARE(bar->EntryNames(QStringLiteral("AssistanceMenu")),
                 QStringList({"MIAssistanceAbout", "MIAssistanceUpdates", "MIAssistanceSeparator1",
                              "MIAssistanceDocumentation", "MIAssistanceWebHelp"}));
        QCOMPARE(bar->MenuText(QStringLiteral("GeneralTasksMenu")), QStringLiteral("Project Tasks"));
        QCOMPARE(bar->MenuText(QStringLiteral("MIProjectTaskImport")), QStringLiteral("Import..."));
        QVERIFY(bar->Item(QStringLiteral("MIFileSeparator1"))->isSeparator());
        // The role lets Qt move the item to where macOS users look for it, the application menu.
        QCOMPARE(bar->Item(QStringLiteral("MIAppQuit"))->menuRole(), QAction::QuitRole);
    }

    void itemsCarryTheirTextsAndShortcuts_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::newRow("new") << "MIFileNewProject"
                             << "New project file..." << QKeySequence(Qt::CTRL | Qt::Key_N);
        QTest::newRow("recent") << "MIFileOpenRecent"
                                << "Recently used project files..." << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
        QTest::newRow("quit") << "MIAppQuit"
                              << "¦ Quit application" << QKeySequence(Qt::CTRL | Qt::Key_Q);
        // An empty key sequence is an expectation too: the item must have no shortcut.
        QTest::newRow("show") << "MIProjectTaskShow"
                              << "Show marked/all records" << QKeySequence();
        QTest::newRow("project info") << "MIProjectTaskEditProjectInfo"
                                      << "Edit project information" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I);
        QTest::newRow("paste") << "EditPaste"
                               << "Insert" << QKeySequence(Qt::CTRL | Qt::Key_V);
        QTest::newRow("import 2") << "MIProjectTaskImport2"
                                  << "Batch import of text files" << QKeySequence();
        QTest::newRow("preferences") << "MIMyPreferences"
                                     << "Preferences..." << QKeySequence(Qt::Key_F4);
        QTest::newRow("health") << "MISoftwareHealthReport"
                                << "☺ Software health report..." << QKeySequence();
        QTest::newRow("about") << "MIAssistanceAbout"
                               << "☆ About this software" << QKeySequence(Qt::Key_F3);
        QTest::newRow("guide") << "MIAssistanceDocumentation"
                               << "☼ Documentation" << QKeySequence(Qt::Key_F1);
        QTest::newRow("web help") << "MIAssistanceWebHelp"
                                  << "⁈ Help and Support Center" << QKeySequence(Qt::Key_F2);
    }

    void itemsCarryTheirTextsAndShortcuts()
    {
        QFETCH(QString, item);
        QFETCH(QString, text);
        QFETCH(QKeySequence, shortcut);
        // The item is looked up by name, and its action must carry that same name as objectName.
        QAction* action = MenuBarMain::Instance()->Item(item);
        QVERIFY(action != nullptr);
        QCOMPARE(action->objectName(), item);
        QCOMPARE(action->text(), text);
        QCOMPARE(action->shortcut(), shortcut);
    }

    void everyWindowShowsTheSameEntries()
    {
        QWidget first;
        QWidget second;
        QMenuBar* barOfFirst = MenuBarMain::Instance()->CreateBarFor(&first);
        QMenuBar* barOfSecond = MenuBarMain::Instance()->CreateBarFor(&second);
        QVERIFY(barOfFirst != nullptr && barOfSecond != nullptr && barOfFirst != barOfSecond);
        QCOMPARE(barOfFirst->actions().size(), 4);
        QMenu* fileOfFirst = barOfFirst->findChild<QMenu*>(QStringLiteral("FileMenu"));
        QMenu* fileOfSecond = barOfSecond->findChild<QMenu*>(QStringLiteral("FileMenu"));
        // The lists hold pointers, so they are equal only if both menus show the very same QAction
        // objects in the same order. A change to an item's text or enabling thus reaches every
        // window at once. The bars and menus themselves are separate objects.
        QCOMPARE(fileOfFirst->actions(), fileOfSecond->actions());
        QMenu* edit = barOfSecond->findChild<QMenu*>(QStringLiteral("EditMenu"));
        QVERIFY(edit->actions().contains(MenuBarMain::Instance()->Item(QStringLiteral("EditPaste"))));
    }

    void aCommandReachesTheNearestHandlerFirst()
    {
        QWidget window;
        auto* field = new QLineEdit(&window);
        window.show();
        QApplication::setActiveWindow(&window);
        // With the focus on a control inside the window, the command has a window handler to meet
        // before the one of the application.
        field->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), field, TestWaits::EventLoopMs);

        QStringList calls;
        MenuHandlers::RegisterApplication(QStringLiteral("MIProjectTaskPrint"), [&calls] {
            calls << QStringLiteral("application");
            return true;
        });
        // Returning false means "not handled", so the command goes on to the application's handler
        // and both names are recorded, the window first.
        MenuHandlers::Register(&window, QStringLiteral("MIProjectTaskPrint"), [&calls] {
            calls << QStringLiteral("window");
            return false;
        });
        MenuBarMain::Instance()->Item(QStringLiteral("MIProjectTaskPrint"))->trigger();
        QCOMPARE(calls, QStringList({"window", "application"}));

        calls.clear();
        // Registering the same item for the same window again replaces the earlier handler;
        // otherwise "window" would be recorded twice. This one returns true, which ends the search
        // before the application's handler.
        MenuHandlers::Register(&window, QStringLiteral("MIProjectTaskPrint"), [&calls] {
            calls << QStringLiteral("window");
            return true;
        });
        MenuBarMain::Instance()->Item(QStringLiteral("MIProjectTaskPrint"))->trigger();
        QCOMPARE(calls, QStringList({"window"}));
        // The application's handler is tied to no window and refers to the local list, so it has
        // to go before the list does.
        MenuHandlers::UnregisterApplication(QStringLiteral("MIProjectTaskPrint"));
    }

    void anItemIsEnabledOnlyWhileAHandlerCanBeReached()
    {
        MenuBarMain* bar = MenuBarMain::Instance();
        QAction* export_ = bar->Item(QStringLiteral("MIProjectTaskExport"));
        // This holds only while nothing else has registered a handler for MIProjectTaskExport, for
        // the application or for an open window.
        QVERIFY(!export_->isEnabled());
        {
            QWidget window;
            window.show();
            QApplication::setActiveWindow(&window);
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &window, TestWaits::EventLoopMs);
            // RefreshEnabling is not called here: registering a handler, and later the end of the
            // window, must update the item by themselves.
            MenuHandlers::Register(&window, QStringLiteral("MIProjectTaskExport"), [] { return true; });
            QVERIFY(export_->isEnabled());
        }
        // The window and its handler are gone.
        QVERIFY(!export_->isEnabled());
        // Quit stays enabled without a window of its own, so it does not depend on a window's
        // handler.
        QVERIFY(bar->Item(QStringLiteral("MIAppQuit"))->isEnabled());
    }

    void standardEditItemsWorkOnTheFocusedTextField()
    {
        QWidget window;
        auto* field = new QLineEdit(QStringLiteral("burrow"), &window);
        window.show();
        QApplication::setActiveWindow(&window);
        field->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), field, TestWaits::EventLoopMs);
        // Enabling is brought up to date by hand once the field has the focus, and again after the
        // selection has changed, before the items are read.
        MenuBarMain::Instance()->RefreshEnabling();
        QAction* selectAll = MenuBarMain::Instance()->Item(QStringLiteral("EditSelectAll"));
        QAction* cut = MenuBarMain::Instance()->Item(QStringLiteral("EditCut"));
        QAction* copy = MenuBarMain::Instance()->Item(QStringLiteral("EditCopy"));
        QVERIFY(selectAll->isEnabled());
        // Nothing selected: nothing to cut or copy.
        QVERIFY(!cut->isEnabled());
        QVERIFY(!copy->isEnabled());
        selectAll->trigger();
        // No handler was registered for this item: the edit command acts directly on the field
        // that has the focus.
        QCOMPARE(field->selectedText(), QStringLiteral("burrow"));
        MenuBarMain::Instance()->RefreshEnabling();
        QVERIFY(cut->isEnabled());
        QVERIFY(copy->isEnabled());
    }

    // A one-line field binds Ctrl+E and Ctrl+F to its own moves, a text area other keys; every menu shortcut but
    // the standard edit items reaches its command from every control of a window that shows the menu.
    void menuShortcutsWorkFromEveryTextControl_data()
    {
        QTest::addColumn<QString>("item");
        for (const QString& menu : MenuBarMain::Instance()->MenuNames()) {
            QStringList entries = MenuBarMain::Instance()->EntryNames(menu);
            // The list grows while it is walked, because the entries of each submenu are appended
            // to its end. The loop therefore uses an index and reads the size anew each time; an
            // iterator could become invalid. GeneralTasksMenu starts with 12 entries, gains 7 from
            // EditMenu and 2 from MIProjectTaskImport, and ends with 21.
            for (qsizetype i = 0; i < entries.size(); ++i) {
                entries.append(MenuBarMain::Instance()->EntryNames(entries.at(i)));
                const QAction* action = MenuBarMain::Instance()->Item(entries.at(i));
                // Entries without an action or without a shortcut give no row. The test method
                // relies on this when it takes the first key of the shortcut.
                if (action != nullptr && !action->shortcut().isEmpty() &&
                    !MenuBarMain::IsStandardEditItem(entries.at(i))) {
                    QTest::newRow(qPrintable(entries.at(i))) << entries.at(i);
                }
            }
        }
    }

    void menuShortcutsWorkFromEveryTextControl()
    {
        QFETCH(QString, item);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // The bar has to belong to the window, since a shortcut works only in a window that
        // contains its action.
        layout->setMenuBar(MenuBarMain::Instance()->CreateBarFor(&window));
        auto* field = new QLineEdit(QStringLiteral("burrow"), &window);
        auto* desktopField = new DesktopLineEdit(QStringLiteral("burrow"), &window);
        auto* area = new QTextEdit(QStringLiteral("burrow"), &window);
        field->setObjectName(QStringLiteral("one-line field"));
        desktopField->setObjectName(QStringLiteral("one-line field of a desktop"));
        area->setObjectName(QStringLiteral("text area"));
        layout->addWidget(field);
        layout->addWidget(desktopField);
        layout->addWidget(area);
        int calls = 0;
        // The handler makes the item enabled, without which its shortcut would not fire. Returning
        // true keeps the command from the application's handler, so pressing the shortcut of
        // MIAppQuit only counts here and does not quit.
        MenuHandlers::Register(&window, item, [&calls] {
            ++calls;
            return true;
        });
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Splits the shortcut into the key and its modifiers for keyClick: Ctrl+Shift+O becomes
        // the key O with Ctrl and Shift.
        const QKeyCombination shortcut = MenuBarMain::Instance()->Item(item)->shortcut()[0];
        for (QWidget* control : QList<QWidget*>{field, desktopField, area}) {
            control->setFocus();
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), control, TestWaits::EventLoopMs);
            // The count starts afresh for each control. It must be exactly 1 after the key: 0
            // means that the control kept the key, 2 that the command ran by two routes.
            calls = 0;
            QTest::keyClick(control, shortcut.key(), shortcut.keyboardModifiers());
            QVERIFY2(calls == 1, qPrintable(control->objectName()));
        }
        // The shortcut must not also edit the text, for instance by deleting or inserting a
        // character.
        QCOMPARE(field->text(), QStringLiteral("burrow"));
        QCOMPARE(area->toPlainText(), QStringLiteral("burrow"));
    }

    // Alt puts the keyboard into the menu bar, which then holds the focus; the edit items still serve the control
    // the user was typing in, while the menu is worked from the keyboard and after it.
    void editItemsServeTheControlBeforeTheKeyboardMenu()
    {
        // A style whose menu bar answers Alt, as most desktops' do; it outlives the window.
        const std::unique_ptr<QStyle> altStyle(QStyleFactory::create(QStringLiteral("Windows")));
        QVERIFY(altStyle != nullptr);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QMenuBar* bar = MenuBarMain::Instance()->CreateBarFor(&window);
        // QWidget::setStyle does not take ownership, so the pointer above keeps the style alive
        // until the window and its bar are gone.
        bar->setStyle(altStyle.get());
        layout->setMenuBar(bar);
        auto* field = new QLineEdit(QStringLiteral("burrow"), &window);
        layout->addWidget(field);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), field, TestWaits::EventLoopMs);
        // The cursor stands behind "burrow", so Shift+Home selects the whole word. This gives the
        // field a selection to lose when the bar takes the keyboard.
        QTest::keyClick(field, Qt::Key_Home, Qt::ShiftModifier);
        QAction* copy = MenuBarMain::Instance()->Item(QStringLiteral("EditCopy"));
        QAction* selectAll = MenuBarMain::Instance()->Item(QStringLiteral("EditSelectAll"));

        // Alt moves the focus to the bar and marks its first menu, Right goes on to the second,
        // GeneralTasksMenu, and Down opens it.
        QTest::keyClick(field, Qt::Key_Alt, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), bar, TestWaits::EventLoopMs);
        QTest::keyClick(bar, Qt::Key_Right);
        QTest::keyClick(bar, Qt::Key_Down);
        auto* tasks = bar->findChild<QMenu*>(QStringLiteral("GeneralTasksMenu"));
        QTRY_VERIFY_WITH_TIMEOUT(tasks->isVisible(), TestWaits::EventLoopMs);
        // The field gave up its selection when the bar took the keyboard: nothing to copy.
        QVERIFY(field->selectedText().isEmpty());
        QVERIFY(!copy->isEnabled());
        // Select all needs text but no selection, so it stays enabled, which shows that the items
        // still look at the field although the bar has the focus.
        QVERIFY(selectAll->isEnabled());
        // The first Escape closes the open menu, the second takes the keyboard out of the bar.
        QTest::keyClick(tasks, Qt::Key_Escape);
        QTest::keyClick(bar, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!tasks->isVisible(), TestWaits::EventLoopMs);

        // The item chosen while the bar holds the keyboard acts on the field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), bar, TestWaits::EventLoopMs);
        // Clears any selection, so that the one found below can only come from the triggered item.
        field->deselect();
        selectAll->trigger();
        QCOMPARE(field->selectedText(), QStringLiteral("burrow"));
        QTest::keyClick(bar, Qt::Key_Escape);

        // And a menu opened with the mouse later on offers them too.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), field, TestWaits::EventLoopMs);
        // The click goes to the middle of the menu's title in the bar. "burrow" is still selected
        // from the step before, so Copy has to be enabled this time.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(tasks->menuAction()).center());
        QTRY_VERIFY_WITH_TIMEOUT(tasks->isVisible(), TestWaits::EventLoopMs);
        QVERIFY(copy->isEnabled());
        tasks->close();
    }

    // The check mark is put in front of the shared menu item's text. This method therefore has to
    // run after itemsCarryTheirTextsAndShortcuts, which expects the plain text; Qt Test runs the
    // methods in the order of their declaration.
    void thePreferencesMarkIsSetOnTheMenuAndTheStartWindow()
    {
        WMain* start = WMain::Instance();
        auto* button = start->findChild<QAbstractButton*>(QStringLiteral("BBPreferences"));
        QCOMPARE(button->text(), QStringLiteral("Preferences..."));
        // One call has to mark both places, the menu item and the button of the start window.
        WMain::RefreshPreferencesMarks();
        QCOMPARE(MenuBarMain::Instance()->Item(QStringLiteral("MIMyPreferences"))->text(),
                 QStringLiteral("✔ Preferences..."));
        QCOMPARE(button->text(), QStringLiteral("✔ Preferences..."));
        start->close();
    }

    void whileAModalWindowWaitsOnlyEditingIsOffered()
    {
        // Starts as true, so the test also fails if the queued handler is not run at all.
        bool quitEnabled = true;
        // The handler must be queued before Exec, which hands it the dialog in place of a user. It
        // shows the dialog as application modal, reads the state of Quit while the dialog is open,
        // and closes it so that the test can go on.
        ModalSeam::QueueDialogHandler([&quitEnabled](QDialog& dialog) {
            dialog.setWindowModality(Qt::ApplicationModal);
            dialog.show();
            MenuBarMain::Instance()->RefreshEnabling();
            quitEnabled = MenuBarMain::Instance()->Item(QStringLiteral("MIAppQuit"))->isEnabled();
            dialog.close();
            return 0;
        });
        QDialog dialog;
        ModalSeam::Exec(dialog);
        QVERIFY(!quitEnabled);
        // With the dialog closed, a refresh must enable Quit again; the block lasts no longer than
        // the modal window.
        MenuBarMain::Instance()->RefreshEnabling();
        QVERIFY(MenuBarMain::Instance()->Item(QStringLiteral("MIAppQuit"))->isEnabled());
    }
};

BWK_TEST_MAIN(TestMenuBar)
#include "tst_MenuBar.moc"
