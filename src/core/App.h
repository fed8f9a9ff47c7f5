#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

class NamedMutex;
class ProgramWorkspace;
class QTimer;

// The one application object. It owns the configuration (ConfigDetails) and the run-time dictionary (DataExchange)
// that every window shares, and resolves the program's folders ("System", "Workspace", the bundle's "Resources")
// relative to the folder that holds the program file. It brings the program up in a fixed order (Event_Open), takes
// the single-instance lock, quits on request (RequestQuit, then Event_Close), and turns an exception that escapes an
// event handler into a log entry and the error window (notify). What lies above the core (the menu commands, the
// update search, the project windows) it reaches only through the handlers registered with it.
class App : public QApplication
{
    Q_OBJECT

public:
    // programFolder: the folder that holds the program file; empty means the running program's own folder. Tests
    // pass a temporary folder.
    App(int& argc, char** argv, const QString& programFolder = QString());
    ~App() override;

    static App* Instance();

    QVariantMap ConfigDetails;
    QVariantMap DataExchange;

    // A new dictionary with the factory configuration; also points "LastNativePath" at the Desktop again.
    QVariantMap BuildConfiguration();

    // Typed reads of a configuration value, which may be stored typed or as its text. A missing key throws
    // std::out_of_range: every factory key is present from start-up on, so a miss is a program error.
    bool ConfigBool(const QString& key) const;
    qint64 ConfigInteger(const QString& key) const;
    double ConfigNumber(const QString& key) const;
    QString ConfigText(const QString& key) const;

    // The name of the single-instance lock shared by every running copy of the program.
    static QString InstanceLockName() { return QStringLiteral("BWK198214122015"); }

    // Start-up, before the start window opens: the menu handlers (the registered command registration), log
    // rotation, dictionaries, settings database, working folders, the single-instance lock, the stored configuration
    // and first-run detection.
    void Event_Open();
    // The application's own vote on a quit: never cancels.
    bool Event_CancelClose();
    // End of the run, once: clean-up of the working folders, the lock released, "Goodbye." logged.
    void Event_Close();
    // An exception that no code handled; message may be empty. Logs it, shows the error window; true: handled.
    bool Event_UnhandledException(const QString& message);
    // The system asks to open a document (on Linux: a path given on the command line). An existing item goes to the
    // document opener by its absolute native path; an empty or missing path is ignored.
    void Event_OpenDocument(const QString& path);
    // The application has become active: runs the activation handler.
    void Event_Activate();

    // Handlers of the layers above, registered once right after the application object exists. registration runs
    // at start-up (Event_Open) and registers the application's menu handlers; handler runs on each activation;
    // opener opens a document's absolute native path. Without one, the event does nothing.
    void SetCommandRegistration(std::function<void()> registration);
    void SetActivationHandler(std::function<void()> handler);
    void SetDocumentOpener(std::function<void(const QString&)> opener);

    // Who asked for a quit. The user is there to answer each window's question and may cancel. Nobody answers a quit
    // that the system asks for (a signal, the end of the session): it ends what waits for an answer, keeps what is
    // unsaved and always ends the run.
    enum class QuitKind
    {
        User,
        System
    };

    // Asks every window to close and, when none refuses, ends the run (Event_Close, then the event loop ends). True
    // when the program is quitting, also when it waits for a window's task to stop first. A quit the user asks for is
    // refused while a question is open anywhere: the window it belongs to comes to the front, so that the user
    // answers it first. A quit the system asks for closes the open questions and menus (they count as unanswered),
    // waits for a held mouse button, and goes on by itself until the run has ended; a further request adds nothing.
    bool RequestQuit(QuitKind kind = QuitKind::User);
    bool HasClosed() const { return m_closed; }
    // True from the moment the system asks for a quit: windows keep what is unsaved without asking anybody.
    bool SystemQuitUnderWay() const { return m_systemQuit; }
    // A window whose close has to stop a task of its own first calls this while it refuses the close: a quit under
    // way then goes on once the window calls TaskStoppedForQuit.
    void CloseWaitsForTask(QWidget& window);
    // The window's task has stopped. True when a quit waited for it: the quit goes on and closes the window with the
    // others; false when the window is to close by itself.
    bool TaskStoppedForQuit(QWidget& window);
    // True when this process holds the single-instance lock.
    bool HoldsInstanceLock() const;

    bool notify(QObject* receiver, QEvent* event) override;

    QString ProgramFolder() const { return m_programFolder; }
    QString ProgramFilePath() const;
    QString SystemFolder() const;
    QString WorkspaceFolder() const;
    QString TemporaryFolder() const;
    QString ResourcesFolder() const;
    // This running program's own part of "Workspace", made (and locked) when first asked for.
    ProgramWorkspace& OwnWorkspace();

private:
    const QVariant& ConfigEntry(const QString& key) const;
    void BuildPrerequisites();
    void StartupTasks();
    void InitialTasks();
    void FinalTasks();
    bool CancelCloseTasks();
    // Creates "Workspace/Temporary" when missing, else empties it unless another running program may still use it.
    void PrepareTemporaryFolder();
    void HandleEscapedException(const QString& message);
    // Closes what waits for an answer that nobody gives: questions, file dialogues, menus. True when nothing that runs
    // its own event loop is left in the quit's way.
    bool EndWaitsForAnswers();
    void RetrySystemQuit();
    void ApplicationStateChanged(Qt::ApplicationState state);

    QString m_programFolder;
    std::unique_ptr<NamedMutex> m_instanceMutex;
    std::unique_ptr<ProgramWorkspace> m_ownWorkspace;
    bool m_closed = false;
    bool m_systemQuit = false;
    // True while RequestQuit closes the windows; a request meanwhile adds nothing.
    bool m_quitRunning = false;
    // The window whose close is being asked deferred it until its task has stopped.
    bool m_closeDeferred = false;
    QList<QPointer<QWidget>> m_quitWaitsFor;
    QuitKind m_waitingQuit = QuitKind::User;
    QTimer* m_systemQuitRetry = nullptr;
    std::function<void()> m_commandRegistration;
    std::function<void()> m_activationHandler;
    std::function<void(const QString&)> m_documentOpener;
};
