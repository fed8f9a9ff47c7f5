/*
 * Supplies the built-in defaults for two product facts translations may replace.
 */
#include "SayMe.h"

#include "platform/LocalizedText.h"

BWK_LOCALIZED_TEXT(SayMe, SoftwarePackage, "BWK_SoftwarePackage_AppIB")
BWK_LOCALIZED_TEXT(SayMe, SoftwareLanguage, "english")
