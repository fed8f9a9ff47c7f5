#include "ProgramParts.h"

#include "AppCommands.h"
#include "assistance/UpdatesAutoSearch.h"
#include "core/App.h"
#include "core/MyLog.h"
#include "core/WMain.h"
#include "dialogs/WSoftwareErrorMessage.h"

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
}

} // namespace ProgramParts
