#pragma once

#include <QStringList>

// The current log ("AppLog.dat") as tests read it: one item per line, without the date-time field.
QStringList LogMessages();
QStringList LogLevelsAndMessages();
