/*
 * Compares run styles with exact sizes and with colours reduced by rgb(), which ignores alpha:
 * #80FF0000 equals #FFFF0000.
 */
#include "StyleRun.h"

bool StyleRun::SameStyle(const StyleRun& other) const
{
    return size == other.size && bold == other.bold && italic == other.italic && underline == other.underline &&
           colour.rgb() == other.colour.rgb() && fontName == other.fontName;
}

QColor StyleRun::NormalColour(const QColor& colour)
{
    return colour.isValid() ? QColor(colour.rgb()) : QColor(0, 0, 0);
}
