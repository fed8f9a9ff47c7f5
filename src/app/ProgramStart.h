#pragma once

#include <QStringList>

class App;

// The program's start-up road, shared by main() and the whole-process benchmark so that the benchmark times exactly
// what a user waits for.
namespace ProgramStart {

// Brings the program up (translations, start-up tasks, the start window) and, once the event loop runs, turns each
// of documents (the paths on the command line) into the open-document event.
void Begin(App& app, const QStringList& documents);

} // namespace ProgramStart
