/*
 * A URL goes to the function held in one static slot while that is non-empty, otherwise to the
 * desktop services.
 */
#include "DesktopOpener.h"

#include <QDesktopServices>

namespace {
DesktopOpener::Opener& Replacement()
{
    static DesktopOpener::Opener opener;
    return opener;
}
} // namespace

bool DesktopOpener::Open(const QUrl& url)
{
    if (Replacement()) {
        return Replacement()(url);
    }
    return QDesktopServices::openUrl(url);
}

void DesktopOpener::SetOpener(Opener opener)
{
    Replacement() = std::move(opener);
}
