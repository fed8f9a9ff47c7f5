#include "ProjectDatabaseJob.h"

#include "ProjectBackupHold.h"
#include "WProjectView.h"

#include <QThread>

ProjectDatabaseJob::ProjectDatabaseJob(WProjectView& window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("ProjectDatabaseJob"));
}

ProjectDatabaseJob::~ProjectDatabaseJob()
{
    // A thread object must not outlive its run.
    if (m_thread != nullptr) {
        m_thread->wait();
        delete m_thread;
    }
}

ProjectDatabaseJob* ProjectDatabaseJob::Of(WProjectView& window)
{
    auto* job = window.findChild<ProjectDatabaseJob*>(QStringLiteral("ProjectDatabaseJob"), Qt::FindDirectChildrenOnly);
    return job != nullptr ? job : new ProjectDatabaseJob(window);
}

bool ProjectDatabaseJob::IsRunning(const WProjectView& window)
{
    return window.ProjectData.value(RunningKey(), false).toBool();
}

bool ProjectDatabaseJob::Start(WProjectView& window, Job job)
{
    ProjectDatabaseJob* owner = Of(window);
    if (owner->m_thread != nullptr || IsRunning(window)) {
        return false;
    }
    owner->m_backupHold = std::make_unique<ProjectBackupHold>(window);
    Database* database = &window.ProjectDatabase;
    AdvisoryFileLock* lock = &window.ProjectFileLock;
    owner->m_thread = QThread::create([database, lock, job = std::move(job)]() { job(*database, *lock); });
    owner->m_thread->setObjectName(QStringLiteral("ProjectDatabaseJobThread"));
    // Queued to the window's thread, where the running state lives.
    connect(owner->m_thread, &QThread::finished, owner, &ProjectDatabaseJob::Ended, Qt::QueuedConnection);
    window.ProjectData.insert(RunningKey(), true);
    owner->m_thread->start();
    return true;
}

void ProjectDatabaseJob::WaitFor(WProjectView& window)
{
    auto* owner =
        window.findChild<ProjectDatabaseJob*>(QStringLiteral("ProjectDatabaseJob"), Qt::FindDirectChildrenOnly);
    if (owner != nullptr && owner->m_thread != nullptr) {
        owner->m_thread->wait();
        owner->Ended();
    }
}

void ProjectDatabaseJob::Ended()
{
    // Also reached by the queued notice of a thread that WaitFor has already settled.
    if (m_thread == nullptr) {
        return;
    }
    // The notice leaves the thread before the thread has quite ended; the rest takes no time.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_backupHold.reset();
    m_window.ProjectData.insert(RunningKey(), false);
}
