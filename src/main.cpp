#include "core/App.h"
#include "core/WMain.h"
#include "platform/LocalizedText.h"

#include <QDir>
#include <QStringList>
#include <QTimer>

int main(int argc, char** argv)
{
    App app(argc, argv);
    LocalizedText::SetTranslationFolder(QDir(app.ResourcesFolder()).filePath(QStringLiteral("translations")));
    app.Event_Open();
    WMain::Instance();
    // On Linux the system's request to open documents arrives as the paths on the command line, as a desktop
    // file passes them. They are handled once the event loop runs, so that the start window can close itself when
    // a project window opens.
    const QStringList documents = QCoreApplication::arguments().mid(1);
    QTimer::singleShot(0, &app, [&app, documents] {
        for (const QString& path : documents) {
            app.Event_OpenDocument(path);
        }
    });
    return app.exec();
}
