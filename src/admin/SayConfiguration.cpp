/*
 * Supplies the English wording behind the text functions that the header declares, one
 * BWK_LOCALIZED_TEXT entry for each. An entry names the namespace, the function and the text, so
 * the first two must match the declaration exactly. The entries cover the window's labels, the
 * question about unsaved changes, the tasks menu and the messages its tasks need, in the same
 * order as the header, which makes a forgotten entry easy to spot.
 */
#include "SayConfiguration.h"

#include "platform/LocalizedText.h"

// Adjacent literals are joined with nothing between them, so a text split over several source
// lines must carry its own space at the break, as "this action cannot " does before "be undone.".
// In the newsletter text the carriage return does the parting instead, and a space there would
// show up at the end of its first line.
BWK_LOCALIZED_TEXT(SayConfiguration, GeneralSoftwareConfiguration, "My Preferences")
BWK_LOCALIZED_TEXT(SayConfiguration, Tab0, "Global Preferences")
BWK_LOCALIZED_TEXT(SayConfiguration, LTab0Section1, "Software Update")
BWK_LOCALIZED_TEXT(SayConfiguration, CBUpdateAutoSearch, "Search automatically for software updates")
BWK_LOCALIZED_TEXT(SayConfiguration, BBNewsletter, "Visit website...")
BWK_LOCALIZED_TEXT(SayConfiguration, LNewsletterMessage,
                   "Stay current with news about KEVOWORKS - subscribe to our newsletter !\r"
                   "Please visit our website for details.")
BWK_LOCALIZED_TEXT(SayConfiguration, LTab0Section2, "Other System Settings")
BWK_LOCALIZED_TEXT(SayConfiguration, CBReliableWANCheck, "Reliable WAN connectivity check")
BWK_LOCALIZED_TEXT(SayConfiguration, SaveSettings, "Save preferences")
BWK_LOCALIZED_TEXT(SayConfiguration, Tasks, "More tasks...")

BWK_LOCALIZED_TEXT(SayConfiguration, SaveChangesHeadline, "Do you want to save your changes ?")
BWK_LOCALIZED_TEXT(SayConfiguration, SaveChangesMessage, "Made changes to the configuration have not been saved yet.")

BWK_LOCALIZED_TEXT(SayConfiguration, BBTasksMenu1, "Restore the current settings from the database...")
BWK_LOCALIZED_TEXT(SayConfiguration, BBTasksMenu2, "Reset to factory default settings...")
BWK_LOCALIZED_TEXT(SayConfiguration, BBTasksMenu3, "Print configuration sheet...")
BWK_LOCALIZED_TEXT(SayConfiguration, BBTasksMenu4, "Save configuration sheet as text file...")
BWK_LOCALIZED_TEXT(SayConfiguration, BBTasksMenu5, "Export configuration (save AppSettings.db)...")
BWK_LOCALIZED_TEXT(SayConfiguration, BBTasksMenu6, "Import configuration (load AppSettings.db)...")
BWK_LOCALIZED_TEXT(SayConfiguration, ConfirmationQuestion, "Are you sure ?")
BWK_LOCALIZED_TEXT(SayConfiguration, ResetWarningMessage,
                   "The current software configuration will become overwritten. Please note that this action cannot "
                   "be undone.")
BWK_LOCALIZED_TEXT(SayConfiguration, ConfigurationLoadedHeadline, "Task completed...")
BWK_LOCALIZED_TEXT(SayConfiguration, ConfigurationLoadedMessage,
                   "The settings have been successfully loaded into memory and are now active. Please ensure that "
                   "anything is correct.")
BWK_LOCALIZED_TEXT(SayConfiguration, ImportConfigErrorHeadline, "Authenticity check failed !")
BWK_LOCALIZED_TEXT(SayConfiguration, ImportConfigErrorMessage,
                   "Cannot import the \"app settings\" database, because it appears being broken or invalid.")
BWK_LOCALIZED_TEXT(SayConfiguration, HeadlineConfigurationOverview, "Overview about the current configuration...")
