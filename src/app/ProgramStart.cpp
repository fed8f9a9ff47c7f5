#include "ProgramStart.h"

#include "SystemQuitRequest.h"
#include "core/App.h"
#include "core/MyIdentity.h"
#include "core/MyLog.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "core/WMain.h"
#include "dialogs/WGenericOneButtonNote.h"
#include "platform/AdvisoryFileLock.h"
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

BWK_LOCALIZED_TEXT(ProgramStart, SayDocumentMissing, "\"%1\" cannot be opened: there is no such file.")

namespace ProgramStart {

namespace {

// className: only windows of that class count; empty: every ordinary window.
bool AnyWindowShown(const char* className = nullptr)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [className](const QWidget* window) {
        return window->isVisible() && window->windowType() == Qt::Window &&
               (className == nullptr || window->inherits(className));
    });
}

// Another running program has the project open (and has told the user so through its note).
bool OpenInAnotherProgram(const QString& path)
{
    AdvisoryFileLock probe;
    return probe.TryLock(path) == AdvisoryFileLock::Result::HeldElsewhere;
}

void ShowDocumentMissing(const QString& path)
{
    MyLog::WriteEntry(QStringLiteral("Info"),
                      QStringLiteral("ProgramStart: the file %1 given to open does not exist.").arg(path), false);
    WGenericOneButtonNote::Instance()->ShowMe(SayProject::WindowErrorHeadline(),
                                              SayDocumentMissing().arg(QDir::toNativeSeparators(path)), Say1::Okay());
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
    SystemQuitRequest::Install(app);
    if (documents.isEmpty()) {
        WMain::Instance();
        return;
    }
    // On Linux the system's request to open documents arrives as the paths on the command line, as a desktop
    // file passes them. They are handled once the event loop runs. The start window, which would close as soon as a
    // project window opens, is built only when none did (a failed opening may have shown it already).
    QTimer::singleShot(0, &app, [&app, documents] {
        for (const QString& path : documents) {
            // The system never names a file that is not there, but a user typing a command may.
            if (!QFileInfo::exists(path)) {
                ShowDocumentMissing(path);
                continue;
            }
            app.Event_OpenDocument(path);
        }
        ProjectPreopen::DiscardUnused();
        // Every project asked for is open in the program that runs already, which the note has said: the user works
        // there, and a second program with nothing open would only stand in the way.
        if (!AnyWindowShown("WProjectView") &&
            std::all_of(documents.cbegin(), documents.cend(), OpenInAnotherProgram)) {
            app.RequestQuit();
            return;
        }
        if (!AnyWindowShown()) {
            WMain::Instance();
        }
    });
}

} // namespace ProgramStart
