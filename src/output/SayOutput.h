#pragma once

#include <QString>

// Texts of the output helpers that every window which prints or saves text shares.
namespace SayOutput {

QString TargetRefusedHeadline(const QString& language = {});
QString TargetRefusedMessage(const QString& language = {});
// %1: the file's path, %2: the system's reason.
QString WriteFailedMessage(const QString& language = {});

// The progress of a folder import; %1 files of %2 are done.
QString ImportProgress(const QString& language = {});
QString ImportStopping(const QString& language = {});
// The one note after an import that skipped items; %1 is their number, a list of the items and reasons follows.
QString ImportSkippedMessage(const QString& language = {});
// The last line of that list when it names only some of the items; %1 is the number of the others.
QString ImportSkippedMore(const QString& language = {});

} // namespace SayOutput
