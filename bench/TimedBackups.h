#pragma once

#include "core/App.h"

// The program copies an open project file on a worker thread by itself: a first copy once a window has been open ten
// seconds, then every ten minutes (and, when the user asks for it, after each save). A copy that starts inside a
// measured round reads the whole file beside the road and its floor and slows both, so the benchmark measures with
// those copies off. Only this run's settings change; the settings file is not written.
namespace TimedBackups {

// Call it once the settings are loaded (App::Event_Open), before a project window opens.
inline void TurnOff(App& app)
{
    app.ConfigDetails.insert(QStringLiteral("AutoProjectBackup1"), false);
    app.ConfigDetails.insert(QStringLiteral("AutoProjectBackup2"), false);
}

} // namespace TimedBackups
