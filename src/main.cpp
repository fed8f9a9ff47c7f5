#include "core/App.h"
#include "core/ProgramStart.h"

#include <QStringList>

int main(int argc, char** argv)
{
    App app(argc, argv);
    ProgramStart::Begin(app, QCoreApplication::arguments().mid(1));
    return app.exec();
}
