#include "ProgramStart.h"

#include "core/App.h"
#include "core/MyIdentity.h"
#include "core/WMain.h"
#include "platform/AtomicFileWriter.h"
#include "platform/LocalizedText.h"
#include "store/ProjectFile.h"
#include "store/ProjectPreopen.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace ProgramStart {

namespace {

bool AnyWindowShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [](const QWidget* window) { return window->isVisible() && window->windowType() == Qt::Window; });
}

} // namespace

void Begin(App& app, const QStringList& documents)
{
    AtomicFileWriter::ReportFileSizeLimitAsError();
    // A project given on the command line is connected while the program starts: its key derivation and the
    // settings file's run side by side instead of one after the other.
    for (const QString& path : documents) {
        if (QFileInfo(path).isFile() && ProjectFile::CheckFileKind(path) == ProjectFile::FileKind::MayBeProject) {
            ProjectPreopen::Start(path, MyIdentity::DefaultDatabaseKey());
        }
    }
    LocalizedText::SetTranslationFolder(QDir(app.ResourcesFolder()).filePath(QStringLiteral("translations")));
    app.Event_Open();
    if (documents.isEmpty()) {
        WMain::Instance();
        return;
    }
    // On Linux the system's request to open documents arrives as the paths on the command line, as a desktop
    // file passes them. They are handled once the event loop runs. The start window, which would close as soon as a
    // project window opens, is built only when none did (a failed opening may have shown it already).
    QTimer::singleShot(0, &app, [&app, documents] {
        for (const QString& path : documents) {
            app.Event_OpenDocument(path);
        }
        ProjectPreopen::DiscardUnused();
        if (!AnyWindowShown()) {
            WMain::Instance();
        }
    });
}

} // namespace ProgramStart
