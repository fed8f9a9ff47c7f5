#include "SayOutput.h"

#include "platform/LocalizedText.h"

BWK_LOCALIZED_TEXT(SayOutput, TargetRefusedHeadline, "File not written")
BWK_LOCALIZED_TEXT(SayOutput, TargetRefusedMessage,
                   "The chosen file is an open project file, the settings database or the application log. "
                   "Please choose another file.")
