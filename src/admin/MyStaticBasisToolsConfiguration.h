#pragma once

// The settings tasks of the preferences window's tasks menu that work on files. Each reaches the window through
// WManageConfiguration::Instance(), the parent of its dialogues.
namespace MyStaticBasisTools {

// Builds the configuration sheet into the window's print buffer and prints it; always true.
bool ConfigPrintSheet();
// Saves the configuration sheet as UTF-8 text; false when the dialogue was cancelled or the file not written.
bool ConfigSaveSheet();

// Copies the settings database to a file the user chooses; false when cancelled, refused or failed.
bool ConfigExport();
// Puts a settings database the user chooses in place of the live one after the authenticity check, and loads it;
// false when cancelled, refused or failed (a refusal is shown, a failure logged and shown).
bool ConfigImport();

} // namespace MyStaticBasisTools
