#pragma once

#include <QString>

// Facts about the product that a translation may change: the base name of the release package and the language
// word of the user guide ("english" or "deutsch").
namespace SayMe {

QString SoftwarePackage(const QString& language = {});
QString SoftwareLanguage(const QString& language = {});

} // namespace SayMe
