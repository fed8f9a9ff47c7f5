#pragma once

#include <QWidget>
#include <functional>

class MyBevelButton;
class MyLine;
class QGroupBox;
class QTimer;

// The start window, shown while no project is open: two large buttons to create or open a project file, and small
// ones for the preferences and for quitting. It closes itself once a project window is open; closing the last
// project window brings a new one back.
class WMain : public QWidget
{
    Q_OBJECT

public:
    // The open start window, or a new one, which places and shows itself.
    static WMain* Instance();
    // True while a start window exists.
    static bool Exists();

    // Puts the check mark before the preferences command, in the menu bar and on the start window.
    static void RefreshPreferencesMarks();

    // The commands behind the two large buttons, registered once by the program; each answers true when a project
    // window has opened, and the start window then closes. Without them the buttons do nothing.
    using ProjectCommand = std::function<bool()>;
    static void SetProjectCommands(ProjectCommand createProject, ProjectCommand openProject);

    static constexpr int ContentWidth = 502;
    static constexpr int ContentHeight = 180;

    QTimer* TimerAutoCloseWindow() const { return m_timerAutoCloseWindow; }

protected:
    void changeEvent(QEvent* event) override;

private:
    WMain();
    void Event_Open();
    void TimerAutoCloseWindow_Action();
    void BBCreateNewProject_Action();
    void BBLoadProject_Action();
    // Runs a project command of the buttons and closes the window once it has opened a project.
    void RunProjectCommand(const ProjectCommand& command);
    void BBPreferences_Action();
    void BBQuit_Action();
    void RefreshButtonStates();

    QTimer* m_timerAutoCloseWindow;
    QGroupBox* m_gb1;
    MyBevelButton* m_bbQuit;
    MyBevelButton* m_bbPreferences;
    MyBevelButton* m_bbLoadProject;
    MyBevelButton* m_bbCreateNewProject;
    MyLine* m_myLine1;
};
