/*
 * Registers the program's parts, begins the start with the command-line arguments, then runs the
 * event loop.
 */
#include "app/ProgramParts.h"
#include "app/ProgramStart.h"
#include "core/App.h"

#include <QStringList>

int main(int argc, char** argv)
{
    App app(argc, argv);
    ProgramParts::Register();
    // Drops the program name at index 0.
    ProgramStart::Begin(app, QCoreApplication::arguments().mid(1));
    return app.exec();
}
