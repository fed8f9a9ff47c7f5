#pragma once

#include <QString>

// The texts with which the attachment operations report what went wrong beyond the refusals that every project
// shares: copies that failed, names or sizes that the project file cannot store. Each looks its text up afresh in
// the user's language (empty language) with its English default built in.
namespace SayAttachments {
// "%1": the file's name.
QString CopyFailedMessage(const QString& language = QString());
// "%1": the file's name.
QString DeleteFailedMessage(const QString& language = QString());
// "%1": the file's name, "%2": the folder it was to be saved in.
QString SaveCopyFailedMessage(const QString& language = QString());
// "%1": the largest total in megabytes.
QString StorageLimitExceededMessage(const QString& language = QString());
QString NameNotStorableMessage(const QString& language = QString());
// "%1": the file's name.
QString NotRegularFileMessage(const QString& language = QString());
// "%1": the attachment's name.
QString OpenFailedMessage(const QString& language = QString());
} // namespace SayAttachments
