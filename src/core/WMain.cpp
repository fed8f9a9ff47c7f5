/*
 * Builds the start window and keeps at most one of it on record. Instance() creates the window
 * when none is recorded, then Event_Open() places it, shows it and starts a short timer that
 * closes it again if a project window already exists. The two large buttons run commands that the
 * program registers through SetProjectCommands(), and a command that reports success closes the
 * window. Preferences and quitting go through the same menu handlers as the menu items, so button
 * and menu behave alike. Closing destroys the window, which also clears the record, so the next
 * Instance() builds a new one.
 */
#include "WMain.h"

#include "App.h"
#include "BundleResources.h"
#include "MenuBarMain.h"
#include "MyBevelButton.h"
#include "MyLine.h"
#include "Say1.h"
#include "WindowFrame.h"
#include "core/SayProject.h"
#include "platform/MenuHandlers.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace {
// A QPointer turns null by itself when the window is destroyed, so no code has to reset it on
// closing and a stale address is never handed out.
QPointer<WMain>& Current()
{
    static QPointer<WMain> window;
    return window;
}

// Both members are empty functions until SetProjectCommands() fills them; RunProjectCommand()
// tests for that before calling.
struct ProjectCommands
{
    WMain::ProjectCommand createProject;
    WMain::ProjectCommand openProject;
};

// Kept outside the window because the commands are registered once but start windows come and go.
// Being a local static, the store is created on first use, so it is ready however early the
// registration happens.
ProjectCommands& Commands()
{
    static ProjectCommands commands;
    return commands;
}

// Children of the group box are placed in window coordinates, as the design gives them.
QRect InGroup(int left, int top, int width, int height)
{
    // The two tens are the position of m_gb1 within the content and have to change with it. For
    // example, the quit button at 337, 136 in the window lands at 327, 126 in the group box.
    return QRect(left - 10, top - 10, width, height);
}
} // namespace

// Only builds and connects the controls; showing the window and starting the timer are left to
// Event_Open(). The constructor is private, so that a window comes into being through Instance().
WMain::WMain() : QWidget(nullptr)
{
    setObjectName(QStringLiteral("WMain"));
    // Without this a closed window would merely be hidden: the pointer in Current() would stay
    // set, and Instance() would return the hidden window instead of showing a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    // CustomizeWindowHint turns off the default title bar controls, so just the ones listed here
    // appear; there is no maximise button, which suits content of a fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setWindowTitle(QStringLiteral("KEVO Burrowkeep"));

    QWidget* content = WindowFrame::AddFixedContent(*this, QSize(ContentWidth, ContentHeight), QColor(232, 232, 232),
                                                    WindowFrame::MenuBar::Shown);

    // Created here but not started. It fires once for each start, so the search for a project
    // window does not go on in the background.
    m_timerAutoCloseWindow = new QTimer(this);
    m_timerAutoCloseWindow->setObjectName(QStringLiteral("TimerAutoCloseWindow"));
    m_timerAutoCloseWindow->setSingleShot(true);
    m_timerAutoCloseWindow->setInterval(10);
    connect(m_timerAutoCloseWindow, &QTimer::timeout, this, &WMain::TimerAutoCloseWindow_Action);

    m_gb1 = new QGroupBox(content);
    m_gb1->setObjectName(QStringLiteral("GB1"));
    // Leaves a margin of 10 on all sides: 10 + 482 + 10 is the content width of 502, and 10 + 160
    // + 10 is the height of 180.
    m_gb1->setGeometry(10, 10, 482, 160);

    m_bbQuit = new MyBevelButton(m_gb1);
    m_bbQuit->setObjectName(QStringLiteral("BBQuit"));
    m_bbQuit->setGeometry(InGroup(337, 136, 140, 22));
    // The captions are read once, while the window is being built; a later change of language
    // shows when a new start window is created.
    m_bbQuit->setText(Say1::QuitAppShort());
    m_bbQuit->SetPicture(&BundleResources::Button_QuitApp_138x20, MyBevelButton::PictureUse::Face);
    m_bbQuit->SetCaptionDelta(35);

    m_bbPreferences = new MyBevelButton(m_gb1);
    m_bbPreferences->setObjectName(QStringLiteral("BBPreferences"));
    m_bbPreferences->setGeometry(InGroup(25, 136, 140, 22));
    m_bbPreferences->setText(Say1::MenuAdminMyPreferences());
    m_bbPreferences->SetCaptionAlignment(MyBevelButton::CaptionAlignment::Centre);

    m_bbLoadProject = new MyBevelButton(m_gb1);
    m_bbLoadProject->setObjectName(QStringLiteral("BBLoadProject"));
    m_bbLoadProject->setGeometry(InGroup(257, 22, 220, 90));
    m_bbLoadProject->setText(SayProject::LoadProject());
    m_bbLoadProject->SetPicture(&BundleResources::OpenProjectFile, MyBevelButton::PictureUse::Icon);
    m_bbLoadProject->SetCaptionDelta(75);

    m_bbCreateNewProject = new MyBevelButton(m_gb1);
    m_bbCreateNewProject->setObjectName(QStringLiteral("BBCreateNewProject"));
    m_bbCreateNewProject->setGeometry(InGroup(25, 22, 220, 90));
    m_bbCreateNewProject->setText(SayProject::CreateNewProject());
    m_bbCreateNewProject->SetPicture(&BundleResources::NewProjectFile, MyBevelButton::PictureUse::Icon);
    m_bbCreateNewProject->SetCaptionDelta(75);

    m_myLine1 = new MyLine(m_gb1);
    m_myLine1->setObjectName(QStringLiteral("MyLine1"));
    // Runs from 25 to 477, flush with the outer edges of the buttons above and below: 257 + 220
    // and 337 + 140 both give 477.
    m_myLine1->setGeometry(InGroup(25, 124, 452, 1));

    // The buttons were created from quit back to new project, and Qt's focus order follows
    // creation, so the order wanted has to be set pair by pair. Each call continues from the
    // button that the previous one placed.
    setTabOrder(m_bbCreateNewProject, m_bbLoadProject);
    setTabOrder(m_bbLoadProject, m_bbPreferences);
    setTabOrder(m_bbPreferences, m_bbQuit);
    // The first button of the focus order has the focus when the window opens, not the first one created.
    m_bbCreateNewProject->setFocus();

    connect(m_bbCreateNewProject, &QAbstractButton::clicked, this, &WMain::BBCreateNewProject_Action);
    connect(m_bbLoadProject, &QAbstractButton::clicked, this, &WMain::BBLoadProject_Action);
    connect(m_bbPreferences, &QAbstractButton::clicked, this, &WMain::BBPreferences_Action);
    connect(m_bbQuit, &QAbstractButton::clicked, this, &WMain::BBQuit_Action);

    // The buttons follow what the program can do so far, as the menu items do.
    if (QAction* preferences = MenuBarMain::Instance()->Item(QStringLiteral("MIMyPreferences"))) {
        // The signal also fires when RefreshPreferencesMarks() changes the item's text. That
        // causes no loop, because the slot touches the button and not the action. With this window
        // as the receiver, Qt drops the connection when the window is destroyed.
        connect(preferences, &QAction::changed, this, &WMain::RefreshButtonStates);
    }
    // The signal reports later changes only, so the state at opening has to be fetched once by
    // hand.
    RefreshButtonStates();
}

// A window that is already open is returned as it is, without being raised or placed again. A new
// one is recorded before Event_Open() runs, so that calls to Instance() or Exists() made while it
// is being shown find it and do not build a second one.
WMain* WMain::Instance()
{
    if (Current().isNull()) {
        Current() = new WMain();
        Current()->Event_Open();
    }
    return Current();
}

// Asks without creating, unlike Instance(), so it can be used to test whether a start window is
// there.
bool WMain::Exists()
{
    return !Current().isNull();
}

// Places the window before showing it, so that it does not appear elsewhere first and then jump.
// The timer comes last, and its check therefore runs from the event loop, after the window has
// been set up.
void WMain::Event_Open()
{
    WindowFrame::PlaceAtQuarterHeight(*this, QSize(ContentWidth, ContentHeight));
    show();
    raise();
    activateWindow();
    m_timerAutoCloseWindow->start();
}

void WMain::changeEvent(QEvent* event)
{
    // ActivationChange arrives both on gaining and on losing activation; the second test keeps the
    // gain only. The marks are thus renewed whenever the user comes back to this window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        RefreshPreferencesMarks();
    }
    QWidget::changeEvent(event);
}

void WMain::RefreshButtonStates()
{
    // Enables the button only while the preferences command has a handler that can be reached, so
    // that a click has something to run.
    m_bbPreferences->setEnabled(MenuHandlers::HasReachableHandler(QStringLiteral("MIMyPreferences")));
}

// Closes the start window if a project window is among the top-level windows, which in Qt include
// hidden ones. If there is none, the window stays and nothing checks again until the timer is
// started anew.
void WMain::TimerAutoCloseWindow_Action()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Compares the class by its name at run time, so this source needs no header of the
        // project window. The compiler does not notice a renamed class, and the string has to be
        // changed with it.
        if (window->inherits("WProjectView")) {
            m_timerAutoCloseWindow->stop();
            close();
            return;
        }
    }
}

// Replaces both commands together; passing an empty function for one of them makes its button do
// nothing.
void WMain::SetProjectCommands(ProjectCommand createProject, ProjectCommand openProject)
{
    Commands() = ProjectCommands{std::move(createProject), std::move(openProject)};
}

void WMain::BBCreateNewProject_Action()
{
    RunProjectCommand(Commands().createProject);
}

void WMain::BBLoadProject_Action()
{
    RunProjectCommand(Commands().openProject);
}

// An answer of false, as after a cancelled choice, leaves the start window open for another try.
// The reference leads to the static store in Commands() and not into this window, so it stays
// valid even if the window is destroyed while the command runs.
void WMain::RunProjectCommand(const ProjectCommand& command)
{
    if (!command) {
        return;
    }
    // The command waits for the user (a file dialogue, a password prompt on the new window); meanwhile this window
    // can be closed, by its own close control or a quit, and is then gone.
    const QPointer<WMain> self(this);
    // The order of the two tests matters: the command has to finish first, because only then does
    // the pointer tell whether this window outlived it.
    if (command() && self) {
        close();
    }
}

void WMain::BBPreferences_Action()
{
    // Uses the name of the menu item, so the click reaches the same handler as the menu.
    MenuHandlers::Dispatch(QStringLiteral("MIMyPreferences"));
}

void WMain::BBQuit_Action()
{
    // As the quit item of the menu: its handler asks the user and answers true when the program is to stay.
    if (MenuHandlers::Dispatch(QStringLiteral("MIAppQuit"))) {
        return;
    }
    // Reached when the handler did not ask to stay, so the program is told to quit; with no App
    // object there is nothing to tell.
    if (App* app = App::Instance()) {
        app->RequestQuit();
    }
}

// Static, and it looks the start window up among the top-level windows, so it can be called when
// none is open; then just the menu item is marked.
void WMain::RefreshPreferencesMarks()
{
    // Builds the caption from the plain text each time instead of adding to the one shown, so
    // repeated calls, such as one for each activation, do not pile up check marks.
    const QString marked = QStringLiteral("\u2714 ") + Say1::MenuAdminMyPreferences();
    MenuBarMain* bar = MenuBarMain::Instance();
    if (bar->IsEnabled()) {
        if (QAction* item = bar->Item(QStringLiteral("MIMyPreferences"))) {
            item->setText(marked);
        }
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* start = qobject_cast<WMain*>(window)) {
            start->m_bbPreferences->setText(marked);
            return;
        }
    }
}
