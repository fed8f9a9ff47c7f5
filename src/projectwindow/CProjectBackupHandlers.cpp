#include "CProjectBackupHandlers.h"

#include "WProjectView.h"
#include "backup/ProjectBackup.h"
#include "core/App.h"
#include "store/ProjectFormat.h"

#include <QFileInfo>
#include <QTimer>

namespace {
const QString KeyBackupTag = QStringLiteral("BackupFileNameExtension");
} // namespace

CProjectBackupHandlers::CProjectBackupHandlers(WProjectView& window)
    : QObject(&window), m_window(window), m_clock([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("CProjectBackupHandlers"));
    ThreadCreateProjectBackup = new ProjectBackupThread(window.ProjectDatabase, this);
    connect(ThreadCreateProjectBackup, &ProjectBackupThread::Finished, this,
            &CProjectBackupHandlers::ThreadCreateProjectBackup_Finished);
    connect(window.TimerCreateProjectBackup, &QTimer::timeout, this,
            &CProjectBackupHandlers::TimerCreateProjectBackup_Action);
}

CProjectBackupHandlers* CProjectBackupHandlers::Of(const WProjectView& window)
{
    return window.findChild<CProjectBackupHandlers*>(QStringLiteral("CProjectBackupHandlers"),
                                                     Qt::FindDirectChildrenOnly);
}

void CProjectBackupHandlers::RecordSaved(WProjectView& window)
{
    CProjectBackupHandlers* handlers = Of(window);
    if (handlers != nullptr && App::Instance()->ConfigBool(QStringLiteral("AutoProjectBackup2"))) {
        handlers->StartBackupRun();
    }
}

void CProjectBackupHandlers::SetClock(Clock clock)
{
    m_clock = std::move(clock);
}

void CProjectBackupHandlers::TimerCreateProjectBackup_Action()
{
    if (!App::Instance()->ConfigBool(QStringLiteral("AutoProjectBackup1"))) {
        return;
    }
    const QDateTime now = m_clock();
    if (m_window.LastProjectBackup.isEmpty()) {
        // Only a run that has started counts as the first: while the password is still being asked for, the tick
        // leaves the date empty, so the first copy comes with the first tick after the project is connected.
        if (StartBackupRun()) {
            m_window.LastProjectBackup = ProjectFormat::SqlDateTime(now);
        }
        return;
    }
    if (ProjectBackup::IsDue(m_window.LastProjectBackup, now)) {
        StartBackupRun();
    }
}

bool CProjectBackupHandlers::StartBackupRun()
{
    if (ThreadCreateProjectBackup->IsRunning() || ThreadCreateProjectBackup->IsHeld()) {
        return false;
    }
    const QString filePath = m_window.ProjectData.value(QStringLiteral("FilePath")).toString();
    if (filePath.isEmpty() || !m_window.ProjectDatabase.IsConnected()) {
        return false;
    }
    ProjectBackupThread::Job job;
    job.FilePath = filePath;
    job.FileName = m_window.ProjectData.value(QStringLiteral("FileName")).toString();
    if (job.FileName.isEmpty()) {
        job.FileName = QFileInfo(filePath).fileName();
    }
    job.Folder = App::Instance()->TemporaryFolder();
    job.SourceDescriptor = m_window.ProjectFileLock.Descriptor();
    job.Tag = m_window.ProjectData.value(KeyBackupTag).toString();
    if (job.Tag.isEmpty()) {
        job.Tag = ProjectBackup::NewTag(job.Folder, job.FileName, ProjectBackup::Ticks());
        m_window.ProjectData.insert(KeyBackupTag, job.Tag);
    }
    return ThreadCreateProjectBackup->Start(job);
}

void CProjectBackupHandlers::ThreadCreateProjectBackup_Finished(const ProjectBackupThread::Result& result)
{
    // A failed copy counts as a run, so that a full disk is tried again after the interval rather than at every
    // tick; an unchanged file, a file that kept changing and a cancelled run leave the date, so the next tick tries.
    if (result.Status == ProjectBackupThread::Outcome::Copied ||
        result.Status == ProjectBackupThread::Outcome::Failed) {
        m_window.LastProjectBackup = ProjectFormat::SqlDateTime(m_clock());
    }
}
