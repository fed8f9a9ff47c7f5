#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class AdvisoryFileLock;
class Database;
class ProjectBackupHold;
class QThread;
class WProjectView;

// The one long database job (a change of key, a clean-up) that a project window may run at a time, on its own
// connection, in a worker thread. While it runs, the window's ProjectData holds RunningKey = true: whatever else
// would use the connection or copy the file (record saves, the timed backup) waits for the job or skips its turn;
// a backup copy under way is cancelled and waited for when the job starts.
// The job gets the connection and the window's lock on the project file, nothing else (a change of key puts a new file
// in place and moves both to it); it reports through state that its starter shares with it.
class ProjectDatabaseJob : public QObject
{
    Q_OBJECT

public:
    // The ProjectData key of the running state (Boolean, absent means False).
    static QString RunningKey() { return QStringLiteral("DatabaseJobRunning"); }

    using Job = std::function<void(Database& database, AdvisoryFileLock& lock)>;

    static bool IsRunning(const WProjectView& window);
    // Starts job on window's ProjectDatabase; false, without starting it, while another job of the window runs.
    static bool Start(WProjectView& window, Job job);
    // Returns once no job of the window runs; the running state is then cleared.
    static void WaitFor(WProjectView& window);

    ~ProjectDatabaseJob() override;

private:
    explicit ProjectDatabaseJob(WProjectView& window);
    static ProjectDatabaseJob* Of(WProjectView& window);
    void Ended();

    WProjectView& m_window;
    QThread* m_thread = nullptr;
    // The file is rewritten as a whole while the job runs: no backup copy may be taken of it meanwhile.
    std::unique_ptr<ProjectBackupHold> m_backupHold;
};
