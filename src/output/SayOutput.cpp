/*
 * Supplies the English texts behind the functions of SayOutput.h. Those functions take only a
 * language, so %1 and %2 remain in the result for the caller to fill, and a reworded text must
 * keep its markers.
 */
#include "SayOutput.h"

#include "platform/LocalizedText.h"

BWK_LOCALIZED_TEXT(SayOutput, TargetRefusedHeadline, "File not written")
BWK_LOCALIZED_TEXT(SayOutput, TargetRefusedMessage,
                   "The chosen file is an open project file, the settings database or the application log. "
                   "Please choose another file.")
BWK_LOCALIZED_TEXT(SayOutput, WriteFailedMessage, "The file %1 cannot be written: %2")
BWK_LOCALIZED_TEXT(SayOutput, ImportProgress, "Importing files: %1 of %2 done.")
BWK_LOCALIZED_TEXT(SayOutput, ImportStopping, "Stopping the import: storing the files read so far...")
BWK_LOCALIZED_TEXT(SayOutput, ImportSkippedMessage, "%1 items have not been imported:")
BWK_LOCALIZED_TEXT(SayOutput, ImportSkippedMore, "... and %1 more (see the log).")
