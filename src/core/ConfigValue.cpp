/*
 * Turns configuration values into text and back, testing the type held first so that typed values
 * and texts both work.
 */
#include "ConfigValue.h"

namespace ConfigValue {

QString ToText(const QVariant& value)
{
    // QVariant's own text for a Boolean is in lower case, so the words are written out here.
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    return value.toString();
}

bool ToBool(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    return value.toString().trimmed().compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

qint64 ToInteger(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qint64 whole = text.toLongLong(&ok);
        // A text such as "12.7" is cut towards zero to 12; "abc" gives 0.
        return ok ? whole : static_cast<qint64>(text.toDouble());
    }
    return value.toLongLong();
}

double ToNumber(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        return value.toString().trimmed().toDouble();
    }
    return value.toDouble();
}

} // namespace ConfigValue
