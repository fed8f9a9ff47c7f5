#pragma once

#include "backup/ProjectBackupThread.h"

#include <QDateTime>
#include <QObject>
#include <functional>

class WProjectView;

// The timed backup of a project window: the handler of its timer TimerCreateProjectBackup and the starting of its
// backup run ThreadCreateProjectBackup, by the timer and after record saves. It takes the run's inputs from the
// window's ProjectData on the event loop and keeps the window's LastProjectBackup.
class CProjectBackupHandlers : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    explicit CProjectBackupHandlers(WProjectView& window);

    // The handlers of window; every project window has them from its construction on.
    static CProjectBackupHandlers* Of(const WProjectView& window);

    // After a record save: starts a run while "AutoProjectBackup2" is on and none is going on.
    static void RecordSaved(WProjectView& window);

    // The timer's tick: while "AutoProjectBackup1" is on, the first tick starts a run and later ticks start one once
    // ten minutes have passed since the last copy.
    void TimerCreateProjectBackup_Action();

    // Starts a run unless one is going on (or runs are held); true when one has started. A window that does not know
    // its file's path yet starts none. The first run gives the window its backup tag.
    bool StartBackupRun();

    // The clock behind LastProjectBackup and the ten-minute rule; tests set their own.
    void SetClock(Clock clock);

    ProjectBackupThread* ThreadCreateProjectBackup = nullptr;

private:
    void ThreadCreateProjectBackup_Finished(const ProjectBackupThread::Result& result);

    WProjectView& m_window;
    Clock m_clock;
};
