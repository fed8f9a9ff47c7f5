#include "UpdatesAutoSearch.h"

#include "MyIdentityUpdates.h"
#include "WUpdatesCheck.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace UpdatesAutoSearch {

namespace {
bool& Running()
{
    static bool running = false;
    return running;
}
} // namespace

void OnActivation()
{
    if (Running() || !MyIdentity::UpdatesCheckDue(30)) {
        return;
    }
    Running() = true;
    MyIdentity::UpdatesCheck(QCoreApplication::instance(), [](const QVariantMap& result) {
        Running() = false;
        if (result.value(QStringLiteral("UpdateAvailable")).toBool()) {
            // The window shows this search's outcome rather than asking the server a second time.
            WUpdatesCheck::InstanceFor(result)->Show();
        }
    });
}

} // namespace UpdatesAutoSearch
