#include "QuitSignalWatcher.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <cstring>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#if defined(Q_OS_UNIX)
// [0] is written by the handler, [1] is read on the event loop.
int g_pipe[2] = {-1, -1};

void Handler(int signalNumber)
{
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // The write end does not block: with the pipe full, the arrivals already in it will quit the program anyway.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
    errno = savedErrno;
}
#endif

} // namespace

QuitSignalWatcher* QuitSignalWatcher::Instance()
{
    static QPointer<QuitSignalWatcher> watcher;
    if (watcher.isNull()) {
        watcher = new QuitSignalWatcher();
    }
    return watcher;
}

QuitSignalWatcher::QuitSignalWatcher() : QObject(QCoreApplication::instance())
{
#if defined(Q_OS_UNIX)
    if (g_pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_pipe) != 0) {
        qWarning("QuitSignalWatcher: no pipe for the quit signals (%s)", strerror(errno));
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignalWatcher::ReadPipe);
    struct sigaction action = {};
    action.sa_handler = &Handler;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on: the program's own waits do not have to know about the signals.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        ::sigaction(signalNumber, &action, nullptr);
    }
#endif
}

void QuitSignalWatcher::ReadPipe()
{
#if defined(Q_OS_UNIX)
    unsigned char bytes[16];
    ssize_t count = 0;
    while ((count = ::read(g_pipe[1], bytes, sizeof bytes)) > 0) {
        for (ssize_t index = 0; index < count; ++index) {
            Q_EMIT QuitRequested(bytes[index]);
        }
    }
#endif
}
