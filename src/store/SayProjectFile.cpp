#include "SayProjectFile.h"

#include "platform/LocalizedText.h"

BWK_LOCALIZED_TEXT(SayProjectFile, NotAProjectFileMessage,
                   "\"%1\" is not a project file. Please choose a project file.")
BWK_LOCALIZED_TEXT(SayProjectFile, UnreadableProjectFileMessage,
                   "The project file \"%1\" cannot be read; it may be damaged or unavailable. The reason has been "
                   "written to the log.")
BWK_LOCALIZED_TEXT(SayProjectFile, AttachmentFilesMissingMessage,
                   "The record has not been saved, because these attached files are no longer in its workspace:\n%1\n\n"
                   "Please reload the record or remove these files from the list of attachments.")
BWK_LOCALIZED_TEXT(SayProjectFile, RecordTextTooLargeMessage,
                   "The text of this record is larger than %1 MB and cannot be shown. The record has not been loaded.")
BWK_LOCALIZED_TEXT(SayProjectFile, RecordTextTooLargeToSaveMessage,
                   "The text of this record would take %1 MB when stored, more than the %2 MB that a record can "
                   "show. The record has not been saved; its text stays in the window. Please shorten it or divide "
                   "it among several records.")
BWK_LOCALIZED_TEXT(SayProjectFile, ReplacedTextTooLargeMessage,
                   "The replacement would make the stored text of a record %1 MB large, more than the %2 MB that a "
                   "record can show. Nothing has been replaced.")
BWK_LOCALIZED_TEXT(SayProjectFile, NameTooLongMessage,
                   "The name of the project file \"%1\" is too long. The database engine keeps a file beside it "
                   "whose name adds \"-journal\", and names may have at most 255 bytes, so a project's name may have "
                   "at most %2 bytes. Please choose a shorter name.")

namespace SayProjectFile {

QString Megabytes(qint64 bytes)
{
    constexpr qint64 Megabyte = 1024 * 1024;
    const qint64 tenths = (bytes * 10 + Megabyte - 1) / Megabyte;
    return QString::number(tenths / 10) + u'.' + QString::number(tenths % 10);
}

} // namespace SayProjectFile
