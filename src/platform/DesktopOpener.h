#pragma once

#include <QUrl>
#include <functional>

// Hands a file or a web address to the system's default application. Tests replace the opener, so that no test ever
// starts another program.
class DesktopOpener
{
public:
    using Opener = std::function<bool(const QUrl&)>;

    static bool Open(const QUrl& url);
    // Replaces the system opener; an empty function restores it.
    static void SetOpener(Opener opener);
};
