/*
 * Turns stored settings into a plain-text sheet: one function builds the lines, the other joins
 * them.
 */
#include "ConfigurationSheet.h"

#include "core/ConfigValue.h"
#include "core/MyIdentity.h"
#include "core/ProductRelease.h"

#include <algorithm>

namespace ConfigurationSheet {

QStringList Lines(const QVariantMap& rows, const QString& headline)
{
    QStringList lines{ProductRelease::ProductLine(), headline, QString()};
    QStringList keys = rows.keys();
    // QString compares by UTF-16 code unit, so capitals come before small letters: "Zoom" stands
    // ahead of "area".
    std::sort(keys.begin(), keys.end());
    for (const QString& key : keys) {
        lines.append(key + QStringLiteral(": ") + ConfigValue::ToText(rows.value(key)));
    }
    return lines;
}

QString Text(const QVariantMap& rows, const QString& headline)
{
    QString text;
    for (const QString& line : Lines(rows, headline)) {
        text += line + u'\n';
    }
    return text;
}

} // namespace ConfigurationSheet
