/*
 * Hands the application core, the start window and the project window the functions they call
 * upward, as function pointers and lambdas. The lambdas run later, when the receiving side calls
 * them, so the error window, the window parts and the password tool are not touched during
 * registration itself.
 */
#include "ProgramParts.h"

#include "AppCommands.h"
#include "assistance/UpdatesAutoSearch.h"
#include "core/App.h"
#include "core/MyLog.h"
#include "core/WMain.h"
#include "dialogs/WSoftwareErrorMessage.h"
#include "projectdialogs/WPasswordTool.h"
#include "projecttasks/records/CRecordTasksHandlers.h"
#include "projecttasks/search/CProjectSearchRow.h"
#include "projecttasks/search/CRecordFindRow.h"
#include "projectwindow/ProjectWindowParts.h"

namespace ProgramParts {

void Register()
{
    App* app = App::Instance();
    // An error logged with the show flag reaches the user through the error window, from the first moment on.
    MyLog::SetErrorPresenter([](const QString& message) { WSoftwareErrorMessage::Instance()->ShowMe(message); });
    app->SetCommandRegistration(&AppCommands::RegisterHandlers);
    app->SetActivationHandler(&UpdatesAutoSearch::OnActivation);
    app->SetDocumentOpener(&AppCommands::OpenDocument);
    WMain::SetProjectCommands(&AppCommands::NewProject, &AppCommands::OpenProject);
    // Each factory returns a new object bound to the window it is given; no pointer to it is kept
    // here.
    ProjectWindowParts::AddWindowPart([](WProjectView& window) { return new CRecordFindRow(window); });
    ProjectWindowParts::AddWindowPart([](WProjectView& window) { return new CRecordTasksHandlers(window); });
    ProjectWindowParts::AddWindowPart([](WProjectView& window) { return new CProjectSearchRow(window); });
    ProjectWindowParts::SetPasswordTool([](QWidget& parent, const std::function<void(const QString&)>& take) {
        WPasswordTool::Instance()->ShowMe(parent, take);
    });
}

} // namespace ProgramParts
