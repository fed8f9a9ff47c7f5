// The two functions of the program's core that the store's text formats call, for fuzz targets that link those
// formats alone: the log (whose entries no target looks at) and the stamp of a new key (which no target makes).
#include "core/MyLog.h"
#include "core/MyStaticBasisTools.h"

#include <cstdlib>

bool MyLog::WriteEntry(const QString&, const QString&, bool)
{
    return true;
}

QString MyStaticBasisTools::UniqueStamp(bool, bool, bool)
{
    std::abort();
}
