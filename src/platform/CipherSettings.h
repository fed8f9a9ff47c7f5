#pragma once

#include <QStringList>

// The cipher parameters every Burrowkeep file is written with. They are pinned here, in one place, so that a later
// engine release with other defaults still opens the files written today.
struct CipherSettings
{
    // The pragmas that set them on a connection's main file, or on the attached file of that schema name.
    static QStringList Pragmas(const QString& schema = QString());
    // Every file is a whole number of pages of this size.
    static constexpr int PageSize = 4096;
};
