#include "ProjectPreopen.h"

#include "platform/Database.h"

#include <future>
#include <vector>

namespace ProjectPreopen {

namespace {

struct Connection
{
    Database database;
    ProjectFile::OpenResult result = ProjectFile::OpenResult::Failed;
};

struct Started
{
    QString path;
    QByteArray key;
    std::future<Connection> connection;
};

std::vector<Started>& StartedConnections()
{
    static std::vector<Started> started;
    return started;
}

// One spelling per file, whether it was given relative, absolute, with native separators or through a link; it is
// also the path that the connection opens, as the window would.
QString SameFile(const QString& path)
{
    return ProjectFile::ResolvedPath(path);
}

} // namespace

void Start(const QString& path, const QByteArray& key)
{
    const QString file = SameFile(path);
    for (const Started& started : StartedConnections()) {
        if (started.path == file) {
            return;
        }
    }
    // The worker owns copies of its inputs and its own connection; the application's thread takes the connection
    // only after the worker has finished with it.
    StartedConnections().push_back({file, key, std::async(std::launch::async, [file, key] {
                                        Connection connection;
                                        connection.result = ProjectFile::Open(connection.database, file, key);
                                        return connection;
                                    })});
}

ProjectFile::OpenResult Open(Database& database, const QString& path, const QByteArray& key)
{
    std::vector<Started>& started = StartedConnections();
    const QString file = SameFile(path);
    for (auto entry = started.begin(); entry != started.end(); ++entry) {
        if (entry->path != file) {
            continue;
        }
        const bool sameKey = entry->key == key;
        Connection connection = entry->connection.get();
        started.erase(entry);
        // A key that does not fit the file does not fit it a moment later either; any other failure is tried again.
        if (sameKey && connection.result != ProjectFile::OpenResult::Failed) {
            database = std::move(connection.database);
            return connection.result;
        }
        break;
    }
    return ProjectFile::Open(database, path, key);
}

void DiscardUnused()
{
    // Each future's end waits for its worker; its connection closes with it.
    StartedConnections().clear();
}

} // namespace ProjectPreopen
