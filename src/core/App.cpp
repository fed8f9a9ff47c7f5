#include "App.h"

#include "ConfigValue.h"
#include "MenuBarMain.h"
#include "MyIdentity.h"
#include "MyLog.h"
#include "ProgramWorkspace.h"
#include "platform/ModalSeam.h"
#include "platform/NamedMutex.h"
#include "platform/UnfinishedWriteJournal.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <stdexcept>

namespace {

// How often a quit that the system asked for looks again whether what stood in its way has ended.
constexpr int SystemQuitRetryMs = 100;

void Log(const QString& message)
{
    MyLog::WriteEntry(QStringLiteral("Info"), message, false);
}

} // namespace

App::App(int& argc, char** argv, const QString& programFolder)
    : QApplication(argc, argv),
      m_programFolder(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder)
{
}

App::~App() = default;

void App::Event_Open()
{
    MenuBarMain::Instance();
    if (m_commandRegistration) {
        m_commandRegistration();
    }
    connect(this, &QCoreApplication::aboutToQuit, this, &App::Event_Close, Qt::UniqueConnection);
    connect(this, &QGuiApplication::applicationStateChanged, this, &App::ApplicationStateChanged, Qt::UniqueConnection);

    m_closed = false;
    m_systemQuit = false;
    ModalSeam::SetNobodyAnswers(false);
    MyLog::Rotate();
    // Every file the program writes is recorded here while it is unfinished, so that the next start finds what a
    // killed write left in any folder.
    UnfinishedWriteJournal::SetFolder(QDir(SystemFolder()).filePath(QStringLiteral("UnfinishedWrites")));
    Log(QStringLiteral("Starting application. Hello :-)"));
    DataExchange = QVariantMap();
    ConfigDetails = BuildConfiguration();
    BuildPrerequisites();
    StartupTasks();
    MyIdentity::ConfigLoad();
    InitialTasks();
}

void App::BuildPrerequisites()
{
    if (!QFileInfo::exists(QDir(SystemFolder()).filePath(QStringLiteral("AppSettings.db")))) {
        Log(QStringLiteral("Database AppSettings.db does not exist; creating a new one."));
        MyIdentity::DatabaseCreate();
    }
    if (!QFileInfo(WorkspaceFolder()).isDir()) {
        Log(QStringLiteral("The folder ./Workspace/ does not exist; creating a new one."));
        // Owner-only whatever the umask: it holds the runs' record workspaces and backups.
        ProgramWorkspace::MakePrivateFolder(WorkspaceFolder());
    }
    m_instanceMutex = std::make_unique<NamedMutex>(InstanceLockName());
    if (!m_instanceMutex->TryLock()) {
        Log(QStringLiteral("At least another instance of the software is already running."));
    }
    DataExchange.insert(QStringLiteral("MyInstance"), QVariant::fromValue(m_instanceMutex.get()));
}

bool App::HoldsInstanceLock() const
{
    return m_instanceMutex != nullptr && m_instanceMutex->IsHeld();
}

void App::PrepareTemporaryFolder()
{
    const QString folder = TemporaryFolder();
    if (!QFileInfo(folder).isDir()) {
        Log(QStringLiteral("The folder ./Workspace/Temporary/ does not exist; creating a new one."));
        ProgramWorkspace::MakePrivateFolder(folder);
        return;
    }
    // Another running program (of this or another user) shares the folder; its files are still in use.
    if (ProgramWorkspace::OtherProgramRunning(WorkspaceFolder(), OwnWorkspace().Folder())) {
        return;
    }
    QStringList items;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        items.append(it.next());
    }
    for (const QString& item : items) {
        const QFileInfo info(item);
        // A link goes as itself, never its target; a folder goes only when it is empty.
        if (info.isDir() && !info.isSymLink()) {
            QDir().rmdir(item);
        } else {
            QFile::remove(item);
        }
    }
}

void App::StartupTasks()
{
    // Only what no running program owns goes, so a second instance cleans up as safely as the first.
    ProgramWorkspace::RemoveAbandoned(WorkspaceFolder());
    OwnWorkspace().EnsureReady();
    // What a killed write left goes, unless another running program may be writing still: the temporary files that
    // the journal names, wherever they are (an export, a download, a settings import, a new project), with the
    // engine's journals beside them. Only what was recorded goes, never a file for the shape of its name.
    if (!ProgramWorkspace::OtherProgramRunning(WorkspaceFolder(), OwnWorkspace().Folder())) {
        UnfinishedWriteJournal::RemoveLeftovers();
    }
    PrepareTemporaryFolder();
    DataExchange.insert(QStringLiteral("OpenProjectFiles"), QStringList());
}

void App::InitialTasks()
{
    const QString location = ConfigValue::ToText(ConfigDetails.value(QStringLiteral("CurrentSoftwareLocation")));
    const QString running = QDir::toNativeSeparators(ProgramFilePath());
    if (!location.isEmpty() && location.compare(running, Qt::CaseInsensitive) == 0) {
        return;
    }
    ConfigDetails.insert(QStringLiteral("CurrentSoftwareLocation"), running);
    if (!MyIdentity::ConfigSave(false)) {
        Log(QStringLiteral("My first time here... the settings could not be saved; the next start tries again."));
        return;
    }
    Log(QStringLiteral("My first time here... the software has been initialized successfully."));
}

bool App::CancelCloseTasks()
{
    return false;
}

bool App::Event_CancelClose()
{
    return CancelCloseTasks();
}

void App::FinalTasks()
{
    OwnWorkspace().Remove();
    ProgramWorkspace::RemoveAbandoned(WorkspaceFolder());
    PrepareTemporaryFolder();
    if (m_instanceMutex != nullptr) {
        m_instanceMutex->Release();
    }
}

void App::Event_Close()
{
    if (m_closed) {
        return;
    }
    m_closed = true;
    FinalTasks();
    Log(QStringLiteral("Goodbye."));
}

bool App::RequestQuit(QuitKind kind)
{
    if (m_closed) {
        return true;
    }
    if (kind == QuitKind::System && !m_systemQuit) {
        m_systemQuit = true;
        // Nobody is there to answer: from now on a question counts as closed without an answer, and none is shown.
        ModalSeam::SetNobodyAnswers(true);
        Log(QStringLiteral("The quit asked by the system keeps what is unsaved and asks no questions."));
    }
    if (Event_CancelClose()) {
        return false;
    }
    if (m_systemQuit) {
        // The windows of a wait must not be closed under it: what waits for an answer is ended first, and the quit
        // goes on once its event loop has returned (and once a quit under way has returned).
        const bool nothingWaits = EndWaitsForAnswers();
        if (m_quitRunning || !nothingWaits) {
            RetrySystemQuit();
            return true;
        }
    } else if (ModalSeam::IsWaiting()) {
        // A window whose handler waits for an answer would be deleted under that handler; the user answers first.
        Log(QStringLiteral("The quit waits: a question is still open."));
        if (QWidget* question = QApplication::activeModalWidget()) {
            if (QWidget* owner = question->parentWidget()) {
                owner->window()->raise();
            }
            question->raise();
            question->activateWindow();
        }
        return false;
    }
    m_quitRunning = true;
    m_quitWaitsFor.clear();
    bool refused = false;
    // Project windows may ask about unsaved work and refuse; the start window goes last, so that a refused quit
    // leaves the program as it was, and it stays while a window waits for its task to stop. A window that opens while
    // others close is asked in the next round.
    for (int round = 0; round < 3 && !refused && m_quitWaitsFor.isEmpty(); ++round) {
        // Guarded: while one window asks its question, the user may close another one, which is then gone.
        QList<QPointer<QWidget>> windows;
        QList<QPointer<QWidget>> startWindows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isWindow() || !widget->isVisible() || widget->windowType() == Qt::Popup ||
                widget->windowType() == Qt::ToolTip) {
                continue;
            }
            (widget->inherits("WMain") ? startWindows : windows).append(widget);
        }
        if (windows.isEmpty() && startWindows.isEmpty()) {
            break;
        }
        for (const QList<QPointer<QWidget>>* group : {&windows, &startWindows}) {
            if (group == &startWindows && !m_quitWaitsFor.isEmpty()) {
                break;
            }
            for (const QPointer<QWidget>& window : *group) {
                if (window.isNull()) {
                    continue;
                }
                m_closeDeferred = false;
                if (!window->close() && !m_closeDeferred) {
                    refused = true;
                    break;
                }
            }
            if (refused) {
                break;
            }
        }
    }
    m_quitRunning = false;
    if (refused) {
        m_quitWaitsFor.clear();
        if (m_systemQuit) {
            RetrySystemQuit();
            return true;
        }
        return false;
    }
    if (!m_quitWaitsFor.isEmpty()) {
        m_waitingQuit = m_systemQuit ? QuitKind::System : kind;
        Log(QStringLiteral("The quit waits until the tasks of its windows have stopped."));
        return true;
    }
    Event_Close();
    QCoreApplication::exit(0);
    return true;
}

void App::CloseWaitsForTask(QWidget& window)
{
    if (!m_quitRunning) {
        return;
    }
    m_closeDeferred = true;
    if (!m_quitWaitsFor.contains(&window)) {
        m_quitWaitsFor.append(&window);
    }
}

bool App::TaskStoppedForQuit(QWidget& window)
{
    if (!m_quitWaitsFor.contains(&window)) {
        return false;
    }
    m_quitWaitsFor.removeAll(&window);
    m_quitWaitsFor.removeAll(nullptr);
    if (m_quitWaitsFor.isEmpty()) {
        // Queued: the task's caller is done with the window before the quit closes it.
        QTimer::singleShot(0, this, [this, kind = m_waitingQuit] { RequestQuit(kind); });
    }
    return true;
}

bool App::EndWaitsForAnswers()
{
    // A question may have been asked from a menu, and a question may stand over another: each in turn, newest first,
    // with a bound for a window that will not close.
    for (int closed = 0; closed < 32; ++closed) {
        QWidget* waiting = QApplication::activePopupWidget();
        if (waiting == nullptr) {
            waiting = QApplication::activeModalWidget();
        }
        if (waiting == nullptr || !waiting->close()) {
            break;
        }
    }
    // A closed question's event loop returns once this call has; a drag ends when the mouse button is let go.
    return !ModalSeam::IsWaiting() && QApplication::activeModalWidget() == nullptr &&
           QApplication::activePopupWidget() == nullptr && QApplication::mouseButtons() == Qt::NoButton;
}

void App::RetrySystemQuit()
{
    if (m_systemQuitRetry == nullptr) {
        m_systemQuitRetry = new QTimer(this);
        m_systemQuitRetry->setSingleShot(true);
        m_systemQuitRetry->setInterval(SystemQuitRetryMs);
        connect(m_systemQuitRetry, &QTimer::timeout, this, [this] { RequestQuit(QuitKind::System); });
    }
    m_systemQuitRetry->start();
}

bool App::Event_UnhandledException(const QString& message)
{
    MyLog::WriteEntry(QStringLiteral("Error"),
                      message.isEmpty()
                          ? QStringLiteral("App.UnhandledException. No detailed information is available.")
                          : QStringLiteral("App.UnhandledException: ") + message,
                      false);
    // The window shows its default text; the message goes to the log only.
    MyLog::PresentError(QString());
    return true;
}

void App::HandleEscapedException(const QString& message)
{
    // An exception raised while the previous one is handled (the log or the window failing) is not handled again.
    static thread_local bool handling = false;
    if (handling) {
        qWarning("App: an exception escaped while an earlier one was handled: %s", qUtf8Printable(message));
        return;
    }
    handling = true;
    try {
        Event_UnhandledException(message);
    } catch (...) {
        qWarning("App: the unhandled-exception handler failed");
    }
    handling = false;
}

bool App::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        HandleEscapedException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        HandleEscapedException(QString());
    }
    return false;
}

void App::ApplicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive) {
        Event_Activate();
    }
}

void App::Event_Activate()
{
    if (m_activationHandler) {
        m_activationHandler();
    }
}

void App::Event_OpenDocument(const QString& path)
{
    if (path.isEmpty() || !m_documentOpener) {
        return;
    }
    const QFileInfo item(path);
    if (!item.exists()) {
        return;
    }
    m_documentOpener(QDir::toNativeSeparators(item.absoluteFilePath()));
}

void App::SetCommandRegistration(std::function<void()> registration)
{
    m_commandRegistration = std::move(registration);
}

void App::SetActivationHandler(std::function<void()> handler)
{
    m_activationHandler = std::move(handler);
}

void App::SetDocumentOpener(std::function<void(const QString&)> opener)
{
    m_documentOpener = std::move(opener);
}

App* App::Instance()
{
    return qobject_cast<App*>(QCoreApplication::instance());
}

QVariantMap App::BuildConfiguration()
{
    DataExchange.insert(QStringLiteral("LastNativePath"),
                        QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)));
    QVariantMap config;
    config.insert(QStringLiteral("UpdateAutoSearch"), false);
    config.insert(QStringLiteral("ReliableWANCheck"), false);
    config.insert(QStringLiteral("CurrentSoftwareLocation"), QString());
    config.insert(QStringLiteral("DefaultFontSize"), 12);
    config.insert(QStringLiteral("DefaultFont"), QStringLiteral("Helvetica"));
    config.insert(QStringLiteral("DefaultTextColour"), QStringLiteral("0|0|0"));
    config.insert(QStringLiteral("DefaultRecordSeparatorID"), 0);
    config.insert(QStringLiteral("DefaultRecordSeparatorLine"), QString(70, u'-'));
    config.insert(QStringLiteral("DefaultExportFontSize"), 11);
    config.insert(QStringLiteral("DefaultExportFont"), QStringLiteral("Courier New"));
    config.insert(QStringLiteral("DefaultExportTextColour"), QStringLiteral("0|0|0"));
    config.insert(QStringLiteral("PerformanceWarnings"), true);
    config.insert(QStringLiteral("AutoProjectBackup1"), true);
    config.insert(QStringLiteral("AutoProjectBackup2"), false);
    config.insert(QStringLiteral("RecentProjectFiles"), QString());
    return config;
}

const QVariant& App::ConfigEntry(const QString& key) const
{
    const auto entry = ConfigDetails.constFind(key);
    if (entry == ConfigDetails.constEnd()) {
        throw std::out_of_range("ConfigDetails has no entry " + key.toStdString());
    }
    return *entry;
}

bool App::ConfigBool(const QString& key) const
{
    return ConfigValue::ToBool(ConfigEntry(key));
}

qint64 App::ConfigInteger(const QString& key) const
{
    return ConfigValue::ToInteger(ConfigEntry(key));
}

double App::ConfigNumber(const QString& key) const
{
    return ConfigValue::ToNumber(ConfigEntry(key));
}

QString App::ConfigText(const QString& key) const
{
    return ConfigValue::ToText(ConfigEntry(key));
}

QString App::ProgramFilePath() const
{
    // The program file inside the program folder: the same file in the program, a file beside the test's folder
    // in tests, so that a moved program can be told by its path.
    return QDir(m_programFolder).filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

QString App::SystemFolder() const
{
    return QDir(m_programFolder).filePath(QStringLiteral("System"));
}

QString App::WorkspaceFolder() const
{
    return QDir(m_programFolder).filePath(QStringLiteral("Workspace"));
}

QString App::TemporaryFolder() const
{
    return QDir(WorkspaceFolder()).filePath(QStringLiteral("Temporary"));
}

ProgramWorkspace& App::OwnWorkspace()
{
    if (m_ownWorkspace == nullptr) {
        m_ownWorkspace = std::make_unique<ProgramWorkspace>(WorkspaceFolder());
    }
    return *m_ownWorkspace;
}

QString App::ResourcesFolder() const
{
    return QDir::cleanPath(QDir(m_programFolder).filePath(QStringLiteral("../Resources")));
}
