#pragma once

#include <QProcess>
#include <QString>
#include <memory>

// Another running program that has a project open: a child of the test program that takes the project's lock as the
// program does when it opens a project, connects to it, and holds both until it is ended. The test program runs the
// holder from a child-only function (see ChildRun) named "childHoldsAProjectOpen".
namespace OtherProgram {

// Starts the holder for the project at path and waits until it holds the project; empty when it could not.
std::unique_ptr<QProcess> HoldOpen(const QString& path);
// The child's part: takes the lock, connects, says so and waits until it is ended. Answers what failed.
QString RunHolder();

} // namespace OtherProgram
