#pragma once

#include <QString>
#include <QVariant>

// The text form in which configuration values are stored, and the readings back from either form: Booleans as the
// words True and False, whole numbers in decimal digits, texts unchanged.
namespace ConfigValue {

QString ToText(const QVariant& value);
bool ToBool(const QVariant& value);
qint64 ToInteger(const QVariant& value);
double ToNumber(const QVariant& value);

} // namespace ConfigValue
