#include "ProgramParts.h"

#include "projectdialogs/WPasswordTool.h"
#include "projecttasks/records/CRecordTasksHandlers.h"
#include "projecttasks/search/CProjectSearchRow.h"
#include "projecttasks/search/CRecordFindRow.h"
#include "projectwindow/ProjectWindowParts.h"

namespace ProgramParts {

void Register()
{
    ProjectWindowParts::AddWindowPart([](WProjectView& window) { return new CRecordFindRow(window); });
    ProjectWindowParts::AddWindowPart([](WProjectView& window) { return new CRecordTasksHandlers(window); });
    ProjectWindowParts::AddWindowPart([](WProjectView& window) { return new CProjectSearchRow(window); });
    ProjectWindowParts::SetPasswordTool([](QWidget& parent, const std::function<void(const QString&)>& take) {
        WPasswordTool::Instance()->ShowMe(parent, take);
    });
}

} // namespace ProgramParts
