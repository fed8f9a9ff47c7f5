#pragma once

#include "ProjectFile.h"

#include <QByteArray>
#include <QString>

class Database;

// Project files connected ahead of their windows. Connecting is the longest step of opening a project: the key
// derivation that the file format fixes. For the projects named on the command line it runs on a worker thread while
// the program starts up (the settings file's own key derivation among it), and the window then takes the finished
// connection. Used from the application's thread only; each started connection is taken once or discarded.
namespace ProjectPreopen {

// Starts connecting the file at path with key on a worker thread; a file already started is left alone.
void Start(const QString& path, const QByteArray& key);

// Connects database to the project at path with key as ProjectFile::Open does. A connection started for the same file
// and key is waited for and taken when it opened or found that the key does not fit; otherwise (none started, or it
// failed otherwise) the file is opened here, so that such a failure is reported as the file is now.
ProjectFile::OpenResult Open(Database& database, const QString& path, const QByteArray& key);

// Waits for the started connections that no window took and closes them.
void DiscardUnused();

} // namespace ProjectPreopen
