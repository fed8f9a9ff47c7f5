#pragma once

#include <QPointer>

class ProjectBackupThread;
class WProjectView;

// Keeps a project window's backup runs out of the way while its project file is rewritten as a whole (a new key,
// a clean-up): a run going on is cancelled and waited for when the hold is made, and no run starts until the hold
// is gone. Holds may overlap; each is released with its object.
class ProjectBackupHold
{
public:
    explicit ProjectBackupHold(WProjectView& window);
    ~ProjectBackupHold();
    ProjectBackupHold(const ProjectBackupHold&) = delete;
    ProjectBackupHold& operator=(const ProjectBackupHold&) = delete;

    // True while a backup run of window is copying its project file.
    static bool IsBackupRunning(const WProjectView& window);

private:
    QPointer<ProjectBackupThread> m_thread;
};
