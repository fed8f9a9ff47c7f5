#pragma once

#include <QStringList>


// The cipher parameters every Burrowkeep file is written with. They are pinned here, in one place, so that a later
// engine release with other defaults still opens the files written today.
struct CipherSettings
{
    static QStringList Pragmas();
    // Every file is a whole number of pages of this size.
    static constexpr int PageSize = 4096;
};

