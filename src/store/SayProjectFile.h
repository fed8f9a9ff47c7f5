#pragma once

#include <QString>

// The texts with which the project store names a file it cannot work with, and a record it will not store or show
// as it is. Each looks its text up afresh in the user's language (empty language) with its English default built in.
namespace SayProjectFile {
// "%1": the file's name.
QString NotAProjectFileMessage(const QString& language = QString());
// "%1": the file's name.
QString UnreadableProjectFileMessage(const QString& language = QString());
// "%1": the missing files' names, one per line.
QString AttachmentFilesMissingMessage(const QString& language = QString());
// "%1": the limit in megabytes.
QString RecordTextTooLargeMessage(const QString& language = QString());
// "%1": the size the text would take when stored, "%2": the limit, both in megabytes (Megabytes).
QString RecordTextTooLargeToSaveMessage(const QString& language = QString());
// "%1": the size a replaced text would take when stored, "%2": the limit, both in megabytes (Megabytes).
QString ReplacedTextTooLargeMessage(const QString& language = QString());

// A size in megabytes (MiB) with one decimal, rounded up, so that a size just above a limit never shows as the
// limit itself.
QString Megabytes(qint64 bytes);
// "%1": the file's name; "%2": the longest name in bytes.
QString NameTooLongMessage(const QString& language = QString());
} // namespace SayProjectFile
