#include "SayAttachments.h"

#include "platform/LocalizedText.h"

BWK_LOCALIZED_TEXT(SayAttachments, CopyFailedMessage,
                   "The file \"%1\" could not be copied into the record's attachments. No changes have been applied "
                   "to the attachments.")
BWK_LOCALIZED_TEXT(SayAttachments, DeleteFailedMessage,
                   "The file \"%1\" could not be removed from the record's attachments.")
BWK_LOCALIZED_TEXT(SayAttachments, SaveCopyFailedMessage,
                   "The file \"%1\" could not be saved in the folder \"%2\". Please check that the folder can be "
                   "written to and has enough free space.")
BWK_LOCALIZED_TEXT(SayAttachments, StorageLimitExceededMessage,
                   "The attachments of one record cannot exceed %1 MB in all, the most that the project file can "
                   "store in a record. The file has not been added.")
BWK_LOCALIZED_TEXT(SayAttachments, NameNotStorableMessage,
                   "The name of this file cannot be stored in the project file. Please rename the file and add it "
                   "again.")
BWK_LOCALIZED_TEXT(SayAttachments, NotRegularFileMessage,
                   "\"%1\" is not an ordinary file (it is a pipe, a device or a socket) and cannot be attached.")
BWK_LOCALIZED_TEXT(SayAttachments, OpenFailedMessage,
                   "The attachment \"%1\" could not be opened: no program on this computer took it (is a program for "
                   "this kind of file set up?).")
