#pragma once

// The program's features reach the lower layers only through handlers they register: the application core (error
// window, documents to open, activation) and the project window (the tasks its menus and search fields start) know
// nothing above them. Register connects them once, right after the application object exists; the program, the
// tests and the benchmarks all call it, so that each runs the same connected program.
namespace ProgramParts {

void Register();

} // namespace ProgramParts
