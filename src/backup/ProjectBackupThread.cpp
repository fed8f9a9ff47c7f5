/*
 * Runs one backup as a chain on the event loop: Start checks the job, BeginAttempt records the
 * file's state and launches a worker, and the worker's queued finished signal brings AttemptDone,
 * which installs the copy, starts another attempt or gives up. A started run ends in Finish,
 * unless the destructor stops it silently. Worker and object share one Work block, of which only
 * the cancel flag is touched by both while the worker runs; its results are read after the worker
 * has been waited for.
 */
#include "ProjectBackupThread.h"

#include "ProjectBackup.h"
#include "platform/Database.h"
#include "platform/FileCopy.h"
#include "platform/Statement.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QThread>
#include <sqlcipher/sqlite3.h>
#include <system_error>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {
// True when descriptor is open on the file at path (always, for no descriptor): a project file replaced under its
// name since the window opened it must not be copied in its stale form.
bool DescriptorNamesFile(int descriptor, const std::filesystem::path& path)
{
#ifdef Q_OS_UNIX
    if (descriptor < 0) {
        return true;
    }
    // Device and inode together identify a file. One renamed over the project's path has another
    // inode, so the comparison fails although the name is the same.
    struct stat open = {};
    struct stat named = {};
    return ::fstat(descriptor, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
#else
    Q_UNUSED(descriptor)
    Q_UNUSED(path)
    return true;
#endif
}
} // namespace

ProjectBackupThread::ProjectBackupThread(Database& database, QObject* parent)
    : QObject(parent), m_database(database),
      m_factory([](const QString& path) { return std::unique_ptr<QIODevice>(std::make_unique<QFile>(path)); })
{
    setObjectName(QStringLiteral("ThreadCreateProjectBackup"));
}

ProjectBackupThread::~ProjectBackupThread()
{
    // No worker outlives its window; nobody listens for the result any more, so none is reported.
    StopWorker();
}

void ProjectBackupThread::SetTargetFactory(TargetFactory factory)
{
    m_factory = std::move(factory);
}

// A hold does not end a copy already being made; CancelAndWait does that.
void ProjectBackupThread::Hold()
{
    ++m_holds;
}

void ProjectBackupThread::Release()
{
    // A surplus Release is ignored, so the count never drops below zero and a later Hold still
    // counts.
    if (m_holds > 0) {
        --m_holds;
    }
}

bool ProjectBackupThread::Start(const Job& job)
{
    // A refused start emits no Finished; the caller has only the return value to go by.
    if (m_running || IsHeld() || job.FilePath.isEmpty()) {
        return false;
    }
    m_running = true;
    m_job = job;
    m_attempts = 0;
#ifdef Q_OS_UNIX
    if (job.SourceDescriptor < 0) {
        // Opening the file anew would drop the connection's locks when that descriptor closes.
        Finish(Outcome::Failed, QStringLiteral("the project file has no open descriptor to copy from"));
        return true;
    }
#endif
    ProjectBackup::RemoveLeftovers(job.Folder, job.FileName);
    // Install dates copy 1 with the project's own modification time, which is why equal times mean
    // nothing new to copy.
    if (ProjectBackup::IsUnchanged(job.FilePath, ProjectBackup::Path(job.Folder, job.FileName, job.Tag, 1))) {
        Finish(Outcome::Unchanged);
        return true;
    }
    if (!QDir().mkpath(job.Folder)) {
        Finish(Outcome::Failed, QStringLiteral("cannot create the folder %1").arg(job.Folder));
        return true;
    }
    BeginAttempt();
    return true;
}

ProjectBackupThread::FileState ProjectBackupThread::ReadFileState() const
{
    // Readable starts false, so each early return below reports an unreadable state.
    FileState state;
    if (!m_database.IsConnected()) {
        return state;
    }
    Statement version(m_database, QStringLiteral("PRAGMA data_version"));
    if (!version.IsValid() || version.Step() != Statement::StepResult::Row) {
        return state;
    }
    // The counter of rows written through this connection covers the window's own saves (data_version only moves
    // for other connections); an open transaction may have written pages that it has not committed.
    state.DataVersion = version.ColumnInteger(0);
    state.TotalChanges = sqlite3_total_changes64(m_database.Handle());
    state.InTransaction = m_database.InTransaction();
    std::error_code failed;
    const std::filesystem::path path = QFileInfo(m_job.FilePath).filesystemAbsoluteFilePath();
    state.Modified = std::filesystem::last_write_time(path, failed);
    if (!failed) {
        state.Size = std::filesystem::file_size(path, failed);
    }
    state.Readable = !failed && DescriptorNamesFile(m_job.SourceDescriptor, path);
    return state;
}

void ProjectBackupThread::BeginAttempt()
{
    ++m_attempts;
    // The state must be taken before the worker reads its first byte, or a save in between would
    // go unnoticed.
    m_before = ReadFileState();
    if (!m_before.Readable) {
        Finish(m_database.IsConnected() ? Outcome::Failed : Outcome::Cancelled,
               QStringLiteral("cannot read the project file %1").arg(QFileInfo(m_job.FilePath).fileName()));
        return;
    }
    auto work = std::make_shared<Work>();
    work->SourcePath = m_job.FilePath;
    work->SourceDescriptor = m_job.SourceDescriptor;
    work->TargetPath = ProjectBackup::UnfinishedPath(m_job.Folder, m_job.FileName, m_job.Tag);
    work->Factory = m_factory;
    m_work = work;
    // The lambda captures the shared Work and not this object, so the block lives as long as the
    // worker needs it.
    m_worker = QThread::create([work] {
        std::unique_ptr<QIODevice> target = work->Factory(work->TargetPath);
        // A copy of a project is readable by its owner only, from its first byte on.
        QFile::remove(work->TargetPath);
        auto* targetFile = qobject_cast<QFile*>(target.get());
        // NewOnly fails on an existing file, hence the removal just before; creating the file anew
        // also makes the owner-only permissions apply.
        const bool opened = targetFile != nullptr ? targetFile->open(QIODevice::WriteOnly | QIODevice::NewOnly,
                                                                     QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                                                  : target->open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (!opened) {
            work->Error = target->errorString();
            return;
        }
        if (targetFile != nullptr) {
            ProjectBackup::MarkAsBeingWritten(targetFile->handle());
        }
        work->Copied = work->SourceDescriptor >= 0
                           ? FileCopy::CopyFromDescriptor(work->SourceDescriptor, *target, &work->Cancel, &work->Error)
                           : FileCopy::CopyContents(work->SourcePath, *target, &work->Cancel, &work->Error);
        target->close();
        // Buffered bytes may reach the disk only on closing, so a full disk can first show up
        // here, after the copy itself reported success.
        if (auto* file = qobject_cast<QFileDevice*>(target.get());
            work->Copied && file != nullptr && file->error() != QFileDevice::NoError) {
            work->Copied = false;
            work->Error = file->errorString();
        }
    });
    m_worker->setObjectName(QStringLiteral("ThreadCreateProjectBackup"));
    connect(m_worker, &QThread::finished, this, &ProjectBackupThread::AttemptDone, Qt::QueuedConnection);
    m_worker->start(QThread::LowPriority);
}

void ProjectBackupThread::AttemptDone()
{
    // A finished signal already queued when StopWorker ran may still arrive; it must not be taken
    // for the current worker's.
    if (m_worker == nullptr || sender() != m_worker) {
        return;
    }
    // The signal is emitted just before the thread really ends, and deleting a QThread that still
    // runs aborts the program.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    const std::shared_ptr<Work> work = std::move(m_work);

    if (!work->Copied) {
        QFile::remove(work->TargetPath);
        Finish(Outcome::Failed, work->Error);
        return;
    }
    const FileState after = ReadFileState();
    if (!after.Readable && !m_database.IsConnected()) {
        QFile::remove(work->TargetPath);
        Finish(Outcome::Cancelled);
        return;
    }
    // A transaction open at both moments leaves the two states equal, so it is tested separately.
    // A file that has become unreadable differs too, and the next attempt then reports the
    // failure.
    if (after != m_before || after.InTransaction) {
        QFile::remove(work->TargetPath);
        // With MaxAttempts at 3, the first and second dropped copies lead to another attempt and
        // the third ends the run.
        if (m_attempts < MaxAttempts) {
            BeginAttempt();
        } else {
            Finish(Outcome::KeptChanging);
        }
        return;
    }
    QString error;
    if (!ProjectBackup::Install(m_job.Folder, m_job.FileName, m_job.Tag, work->TargetPath, m_before.Modified, &error)) {
        QFile::remove(work->TargetPath);
        Finish(Outcome::Failed, error);
        return;
    }
    Finish(Outcome::Copied);
}

void ProjectBackupThread::StopWorker()
{
    if (m_worker == nullptr) {
        return;
    }
    // Disconnected first, so that the worker's end is not handled as a completed attempt.
    disconnect(m_worker, nullptr, this, nullptr);
    m_work->Cancel = true;
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    // Removed only after the wait, since a worker still running could create the file again.
    QFile::remove(m_work->TargetPath);
    m_work.reset();
}

void ProjectBackupThread::CancelAndWait()
{
    if (!m_running) {
        return;
    }
    // The copy may already be complete with AttemptDone still queued; it is dropped all the same.
    StopWorker();
    Finish(Outcome::Cancelled);
}

void ProjectBackupThread::Finish(Outcome outcome, const QString& error)
{
    // Cleared before the signal, so a directly connected listener can call Start again from its
    // handler.
    m_running = false;
    Result result;
    result.Status = outcome;
    result.Attempts = m_attempts;
    result.Error = error;
    Q_EMIT Finished(result);
}
