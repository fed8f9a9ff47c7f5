/*
 * HoldOpen starts a child process and reads its output until an agreed line appears; RunHolder,
 * running in that child, locks and opens the project, prints the line and then blocks on its
 * standard input.
 */
#include "OtherProgram.h"

#include "ChildRun.h"
#include "TestWaits.h"
#include "core/MyIdentity.h"
#include "platform/AdvisoryFileLock.h"
#include "platform/Database.h"
#include "store/ProjectFile.h"

#include <QDeadlineTimer>
#include <cstdio>

namespace OtherProgram {

namespace {
constexpr char Held[] = "the project is held open\n";
} // namespace

std::unique_ptr<QProcess> HoldOpen(const QString& path)
{
    auto child = ChildRun::Start(QStringLiteral("childHoldsAProjectOpen"), {{QStringLiteral("path"), path}});
    QByteArray said;
    const QDeadlineTimer deadline(TestWaits::EventLoopMs);
    // The line may arrive in pieces, so the output is accumulated; short waits let an early exit
    // or the deadline end the loop.
    while (!said.contains(Held) && child->state() != QProcess::NotRunning && !deadline.hasExpired()) {
        child->waitForReadyRead(100);
        said += child->readAll();
    }
    if (!said.contains(Held)) {
        qWarning("%s", said.constData());
        child->kill();
        child->waitForFinished();
        return nullptr;
    }
    return child;
}

QString RunHolder()
{
    const QString path = ProjectFile::ResolvedPath(ChildRun::Argument(QStringLiteral("path")));
    // Declared before the connection, so it is destroyed after it.
    AdvisoryFileLock lock;
    if (lock.TryLock(path) != AdvisoryFileLock::Result::Locked) {
        return QStringLiteral("the project could not be locked");
    }
    Database connection;
    if (ProjectFile::Open(connection, path, MyIdentity::DefaultDatabaseKey()) != ProjectFile::OpenResult::Opened) {
        return QStringLiteral("the project could not be opened: ") + connection.ErrorMessage();
    }
    std::fputs(Held, stdout);
    // Output to a pipe is buffered, so without the flush the parent would wait until its deadline.
    std::fflush(stdout);
    // Until the test ends it.
    char line[16] = {};
    std::fgets(line, sizeof line, stdin);
    return QString();
}

} // namespace OtherProgram
