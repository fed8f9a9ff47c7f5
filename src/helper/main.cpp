#include "App.h"

#include <QTimer>

int main(int argc, char** argv)
{
    // Decided before the application object exists: a start with a switch needs no window system, and must end at
    // once and without a word also where none can be reached.
    if (App::HoldsAssociationSwitch(App::CommandLineOf(argc, argv))) {
        return 0;
    }
    App app(argc, argv);
    // The start runs inside the event loop, so that a quit asked for during it ends the loop at once.
    QTimer::singleShot(0, &app, &App::Event_Open);
    return app.exec();
}
