#pragma once

// The settings tasks of the preferences window's tasks menu that work on files. Each reaches the window through
// WManageConfiguration::Instance(), the parent of its dialogues.
namespace MyStaticBasisTools {

// Copies the settings database to a file the user chooses; false when cancelled, refused or failed.
bool ConfigExport();
// Puts a settings database the user chooses in place of the live one after the authenticity check, and loads it;
// false when cancelled, refused or failed (a refusal is shown, a failure logged and shown).
bool ConfigImport();

} // namespace MyStaticBasisTools
