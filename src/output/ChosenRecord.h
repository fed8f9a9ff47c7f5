#pragma once

#include <QString>

// One record chosen for output, as its record index row shows it.
struct ChosenRecord
{
    QString IDTag;
    QString Title;  // the row's text: the title behind three blanks per level
    QString Colour; // colour text, "r|g|b"
    bool Completed = false;
};
