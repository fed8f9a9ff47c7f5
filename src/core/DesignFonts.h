#pragma once

#include <QFont>

// The fonts of the windows' designs, which name their sizes in points of a standard size of 13.
namespace DesignFonts {

// A font for a size of the design (0: the standard size), relative to this system's standard size.
QFont Sized(const QFont& base, int designSize, bool bold = false);

} // namespace DesignFonts
