#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The installed font families as the program names them. The font database tells two families of one name from
// different foundries apart by a tag ("C059 [UKWN]"); that tag is the database's own, no font is called so, and a
// setting or a document that kept it would name a font that no other program, and no other machine, knows.
namespace FontFamilies {

// The installed families in the system's order, each name once and without a foundry tag.
QStringList Installed();

// name without blanks at either end and without a trailing foundry tag (nor one that stood behind it); a name that
// would be left empty keeps its tag.
QString WithoutFoundry(const QString& name);

// Tests choose the installed list here (it passes through the same clean-up as the font database's); nullopt
// gives the font database back.
void SetInstalledForTests(std::optional<QStringList> families);

} // namespace FontFamilies
