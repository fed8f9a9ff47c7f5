#pragma once

#include "platform/Database.h"

#include <QDateTime>
#include <QString>

// Project files for the tests without a key derivation for each one. The engine stretches the key over 256,000
// rounds for every connection, which made the tests' own set-up and read-back cost more than the work under test.
// One empty project is made per program through ProjectFile::Create and copied for each test; since every copy keeps
// the template's salt, its derived key is worked out once and handed to the engine as a raw key. The files stay
// real project files: the program under test still opens them with the default key and derives it as always.
namespace ProjectTemplate {

// An empty project at path with the description and dates that ProjectFile::Create writes for that name and moment,
// replacing any file there.
bool Create(const QString& path, const QDateTime& moment = QDateTime::currentDateTime());

// Connects database to path with the default key, as Database::Connect would, without a derivation when the file
// carries the template's salt (a copy made by Create that has kept the default key).
bool Connect(Database& database, const QString& path, Database::Mode mode = Database::Mode::OpenExisting);

} // namespace ProjectTemplate
