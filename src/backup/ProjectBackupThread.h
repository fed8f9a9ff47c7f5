#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

class Database;
class QIODevice;
class QThread;

// One backup run of an open project file at a time: the file's bytes are copied on a worker thread under a temporary
// name, and the copy becomes copy 1 (the older ones moving up) only when the file has not changed while it was read.
// The bytes are read through the descriptor that the window keeps open for the connection's life, never through a new
// one: on POSIX systems closing any descriptor of a file drops every lock the process holds on it, the engine's too.
// Whether it changed is told on the event loop from the connection that writes the file (its change counters and
// whether a transaction is open) and from the file's size and modification time; a copy that a save overlapped is
// dropped and made again, so a copy never mixes two states of the file. The worker gets copies of the paths and
// shares nothing else; its result comes back to this object, so a run whose owner is gone ends unseen.
class ProjectBackupThread : public QObject
{
    Q_OBJECT

public:
    // What a run works on, taken on the event loop before it starts.
    struct Job
    {
        QString FilePath;
        QString FileName;
        QString Tag;
        QString Folder;
        // An open descriptor of the project file that stays open while the run lasts; -1 where there is none (a
        // system without POSIX record locks), and then the file is read by its path.
        int SourceDescriptor = -1;
    };

    enum class Outcome
    {
        // A new copy 1 is in place.
        Copied,
        // The project file carries the modification time of copy 1: nothing to copy.
        Unchanged,
        // The copy could not be made or put in place; every existing copy is as it was before the run.
        Failed,
        // The file changed during every attempt; nothing was rotated.
        KeptChanging,
        // Cancelled (by a hold, or because the project's connection has closed); nothing was rotated.
        Cancelled
    };

    struct Result
    {
        Outcome Status = Outcome::Failed;
        // Copies made, counting those dropped because the file changed meanwhile.
        int Attempts = 0;
        QString Error;
    };

    // Opens the device that receives a copy, given its path; the run opens it for writing and closes it.
    using TargetFactory = std::function<std::unique_ptr<QIODevice>(const QString& path)>;

    static constexpr int MaxAttempts = 3;

    // database: the connection through which the project file is written; it must outlive the runs (the owner
    // destroys this object, which waits for a running copy, before it closes the connection for good).
    ProjectBackupThread(Database& database, QObject* parent = nullptr);
    ~ProjectBackupThread() override;

    // Starts a run unless one is going on or runs are held. True when the run has started; it ends with Finished,
    // which for a file unchanged since copy 1 comes before Start returns.
    bool Start(const Job& job);
    bool IsRunning() const { return m_running; }

    // While held (holds count), Start refuses to start a run.
    void Hold();
    void Release();
    bool IsHeld() const { return m_holds > 0; }
    // Stops a running copy and waits for its worker; nothing is rotated, the unfinished copy is removed, and
    // Finished reports Cancelled.
    void CancelAndWait();

    // Tests replace the device that receives the copy (to fail it, or to act while the copy is half made).
    void SetTargetFactory(TargetFactory factory);

Q_SIGNALS:
    void Finished(const ProjectBackupThread::Result& result);

private:
    // The facts that tell whether the project file changed between two moments.
    struct FileState
    {
        bool Readable = false;
        bool InTransaction = false;
        qint64 TotalChanges = 0;
        qint64 DataVersion = 0;
        std::filesystem::file_time_type Modified{};
        std::uintmax_t Size = 0;
        bool operator==(const FileState& other) const = default;
    };
    // What the worker sees: its own copies of the inputs, and its result.
    struct Work
    {
        QString SourcePath;
        int SourceDescriptor = -1;
        QString TargetPath;
        TargetFactory Factory;
        std::atomic<bool> Cancel{false};
        bool Copied = false;
        QString Error;
    };

    FileState ReadFileState() const;
    void BeginAttempt();
    void AttemptDone();
    // Stops the worker, if any, and waits for it; its unfinished copy is removed.
    void StopWorker();
    void Finish(Outcome outcome, const QString& error = QString());

    Database& m_database;
    TargetFactory m_factory;
    Job m_job;
    FileState m_before;
    std::shared_ptr<Work> m_work;
    QThread* m_worker = nullptr;
    int m_attempts = 0;
    int m_holds = 0;
    bool m_running = false;
};
