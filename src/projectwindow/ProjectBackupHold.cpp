/*
 * Holds a window's backup thread from construction to destruction; without backup handlers the
 * pointer stays null and nothing is held.
 */
#include "ProjectBackupHold.h"

#include "CProjectBackupHandlers.h"
#include "backup/ProjectBackupThread.h"

ProjectBackupHold::ProjectBackupHold(WProjectView& window)
{
    if (CProjectBackupHandlers* handlers = CProjectBackupHandlers::Of(window)) {
        m_thread = handlers->ThreadCreateProjectBackup;
        // Held before cancelling, so that no new run starts once the old one ends.
        m_thread->Hold();
        m_thread->CancelAndWait();
    }
}

ProjectBackupHold::~ProjectBackupHold()
{
    // Also null once the thread object is deleted.
    if (!m_thread.isNull()) {
        m_thread->Release();
    }
}

bool ProjectBackupHold::IsBackupRunning(const WProjectView& window)
{
    const CProjectBackupHandlers* handlers = CProjectBackupHandlers::Of(window);
    return handlers != nullptr && handlers->ThreadCreateProjectBackup->IsRunning();
}
