#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The configuration sheet that the preferences window prints and saves: the product line with the release code,
// a headline, an empty line, then one line "key: value" per stored row in ascending order of the keys, each value
// exactly as stored (tabs included).
namespace ConfigurationSheet {

// The sheet's lines without their line ends.
QStringList Lines(const QVariantMap& rows, const QString& headline);
// The lines, each (the last one too) followed by a line end.
QString Text(const QVariantMap& rows, const QString& headline);

} // namespace ConfigurationSheet
