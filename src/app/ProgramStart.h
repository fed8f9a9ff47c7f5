#pragma once

#include <QString>
#include <QStringList>

class App;

// The program's start-up road, shared by main() and the whole-process benchmark so that the benchmark times exactly
// what a user waits for.
namespace ProgramStart {

// Brings the program up (translations, start-up tasks, the start window) and, once the event loop runs, turns each
// of documents (the paths on the command line) into the open-document event.
// A path on the command line that does not exist is named in a note; when every path names a project that another
// running program has open, the program ends after that program's note instead of showing its start window.
void Begin(App& app, const QStringList& documents);

QString SayDocumentMissing(const QString& language = QString());

} // namespace ProgramStart
