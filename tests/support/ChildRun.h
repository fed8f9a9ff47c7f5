#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <memory>

// The test program started once more as a child that runs one of its own test functions, so that a test can kill
// real work at a chosen moment, or let it meet a limit set for that process alone, and then look at what was left.
// The child-only function starts with `if (!ChildRun::IsChild()) QSKIP(...)`, so an ordinary run passes over it.
namespace ChildRun {

// True inside a child run.
bool IsChild();
// The value the parent passed for key; empty when it passed none.
QString Argument(const QString& key);
// Starts this program running testFunction only, with arguments handed over in its environment. The child's output
// is merged and kept in the process for a failing test to show.
std::unique_ptr<QProcess> Start(const QString& testFunction, const QMap<QString, QString>& arguments = {});
// Runs testFunction in a child that kills itself with SIGKILL once it has done its part (a killed program cleans
// nothing up). True when the child ended so; otherwise its output is shown.
bool RunUntilKilled(const QString& testFunction, const QMap<QString, QString>& arguments = {});
// Ends the child as the system kills a program.
[[noreturn]] void KillSelf();

} // namespace ChildRun
