#pragma once

#include "SystemDataReport.h"

// Gathers the system data report's values from the running program and machine: the clock, the program file, the
// screens, the welcome sound (played once at volume 0) and the audio outputs, the reliable reachability check, the
// network interfaces, the configuration, the current log and the process's own environment (read, never run).
namespace SystemDataSources {

SystemDataReport::Inputs Gather();

} // namespace SystemDataSources
