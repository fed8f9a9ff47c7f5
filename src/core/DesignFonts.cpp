#include "DesignFonts.h"

#include <algorithm>

namespace DesignFonts {

QFont Sized(const QFont& base, int designSize, bool bold)
{
    QFont font = base;
    // The design's sizes count on a standard size of 13 points; the smaller sizes keep their distance below the
    // standard size of this system, so that they stay readable wherever the standard is smaller.
    if (designSize > 0 && base.pointSize() > 0) {
        font.setPointSize(std::max(7, base.pointSize() - std::max(0, (13 - designSize) / 2)));
    }
    font.setBold(bold);
    return font;
}

} // namespace DesignFonts
