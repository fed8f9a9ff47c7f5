#include "App.h"

#include <QTimer>

int main(int argc, char** argv)
{
    App app(argc, argv);
    // The start runs inside the event loop, so that a quit asked for during it ends the loop at once.
    QTimer::singleShot(0, &app, &App::Event_Open);
    return app.exec();
}
