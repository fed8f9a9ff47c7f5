#pragma once

#include <QString>

// Settings that an administrator may give one installation, in "Burrowkeep.ini" in the program's folder (INI form,
// e.g. "[Security]" / "DefaultDatabaseKey=..."). The program only reads this file, never writes it; a missing file or
// key, or an empty value, means the factory value. Values holding ";", "#" or "\"" are
// written in double quotes.
namespace SiteSettings {

QString FilePath();
QString Value(const QString& key, const QString& factoryValue);

} // namespace SiteSettings
