#pragma once

#include "MyIdentity.h"

#include <QString>

// The product and the running release, as the configuration sheet, the printed log, the system data report, the
// about window and the update check write them.
namespace ProductRelease {

inline QString ProductName()
{
    return QStringLiteral("KEVO Burrowkeep");
}

// The product's short form followed by the release number; compared with the code found on the product's web page.
inline QString ReleaseCode()
{
    return QString::fromLatin1(MyIdentity::ReleaseCode);
}

// "KEVO Burrowkeep | BWK1982"
inline QString ProductLine()
{
    return ProductName() + QStringLiteral(" | ") + ReleaseCode();
}

} // namespace ProductRelease
