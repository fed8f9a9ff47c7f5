#pragma once

#include <QStringList>


// The cipher parameters every Burrowkeep file is written with. They are pinned here, in one place, so that a later
// engine release with other defaults still opens the files written today.
struct CipherSettings
{
    static QStringList Pragmas();
};

