/*
 * Restarts the running test program as a child process and passes values to it through environment
 * variables. One variable marks the child, and each argument gets a variable of its own, written
 * by Start and read back by Argument.
 */
#include "ChildRun.h"

#include "TestWaits.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace ChildRun {

namespace {
const QString ChildVariable = QStringLiteral("BWK_TEST_CHILD");
QString ArgumentVariable(const QString& key)
{
    // The key "path" becomes BWK_TEST_CHILD_path. Start and Argument both build the name here, so
    // they cannot drift apart.
    return ChildVariable + QLatin1Char('_') + key;
}
} // namespace

bool IsChild()
{
    return qEnvironmentVariableIsSet("BWK_TEST_CHILD");
}

QString Argument(const QString& key)
{
    return qEnvironmentVariable(ArgumentVariable(key).toLocal8Bit().constData());
}

std::unique_ptr<QProcess> Start(const QString& testFunction, const QMap<QString, QString>& arguments)
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(ChildVariable, QStringLiteral("1"));
    for (auto it = arguments.constBegin(); it != arguments.constEnd(); ++it) {
        environment.insert(ArgumentVariable(it.key()), it.value());
    }
    child->setProcessEnvironment(environment);
    child->setProcessChannelMode(QProcess::MergedChannels);
    // Qt Test treats a plain argument as the name of the one function to run.
    child->start(QCoreApplication::applicationFilePath(), {testFunction});
    return child;
}

bool RunUntilKilled(const QString& testFunction, const QMap<QString, QString>& arguments)
{
    const std::unique_ptr<QProcess> child = Start(testFunction, arguments);
    if (!child->waitForFinished(TestWaits::EventLoopMs)) {
        child->kill();
        child->waitForFinished();
    }
    // A child ended by a signal is reported with the signal's number.
    const bool killed = child->exitStatus() == QProcess::CrashExit && child->exitCode() == SIGKILL;
    if (!killed) {
        qWarning("%s", child->readAll().constData());
    }
    return killed;
}

void KillSelf()
{
    // SIGKILL gives the process no chance to write out its buffers, so pending output is flushed
    // first.
    std::fflush(nullptr);
    ::raise(SIGKILL);
    // The function is declared noreturn, but raise can return as far as the compiler knows.
    std::abort();
}

} // namespace ChildRun
