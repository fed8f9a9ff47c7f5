/*
 * Turns stored settings of uncertain type and content into rows and texts that font, size,
 * separator and colour choices can show. Nothing is remembered between calls, so the functions can
 * be used in any order. Font rows are built in stages: the top block is filled, the stored name is
 * looked up, and fallbacks run only while nothing is selected. Size and separator numbers share
 * one reader, and a range check then decides between the stored row and the default.
 */
#include "PreferencesValues.h"

#include "core/ConfigValue.h"
#include "platform/FontFamilies.h"

#include <QRegularExpression>

namespace PreferencesValues {

namespace {

int IndexIgnoringCase(const QStringList& names, const QString& name, int from = 0)
{
    for (int i = from; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

// A whole number as stored: an integer value, or a text of decimal digits (blanks around it allowed).
bool WholeNumber(const QVariant& stored, int& number)
{
    bool ok = false;
    // The stored type is tested first because QVariant would also convert a double or a boolean to
    // an int; here both end in the default branch.
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        number = stored.toInt(&ok);
        return ok;
    case QMetaType::QString:
        number = stored.toString().trimmed().toInt(&ok, 10);
        return ok;
    default:
        return false;
    }
}

} // namespace

QString FontRows::RowText(int row) const
{
    if (row >= 0 && row < SeparatorRow()) {
        return preferred.at(row);
    }
    // With 3 preferred names the separator is row 3, so row 4 gives index 0 of all. The separator
    // itself gives -1 and so an empty text.
    const int inAll = row - SeparatorRow() - 1;
    return inAll >= 0 && inAll < all.size() ? all.at(inAll) : QString();
}

const QStringList& PreferredFontNames()
{
    static const QStringList names{
        QStringLiteral("Arial"),        QStringLiteral("Courier"),   QStringLiteral("Courier New"),
        QStringLiteral("Georgia"),      QStringLiteral("Helvetica"), QStringLiteral("Helvetica Neue"),
        QStringLiteral("Symbol"),       QStringLiteral("Times"),     QStringLiteral("Times New Roman"),
        QStringLiteral("Trebuchet MS"), QStringLiteral("Verdana")};
    return names;
}

FontRows FillFontRows(const QStringList& families, const QString& storedName)
{
    FontRows rows;
    for (const QString& family : families) {
        // The second test keeps families that differ only in case from filling the top block
        // twice; order and spelling stay those of families.
        if (IndexIgnoringCase(PreferredFontNames(), family) >= 0 && IndexIgnoringCase(rows.preferred, family) < 0) {
            rows.preferred.append(family);
        }
    }
    rows.all = families;
    if (families.isEmpty()) {
        return rows;
    }
    // Computed before a name may be prepended, which moves later rows down by one. The lambda
    // holds this value, so it must not be called after the prepend.
    const int firstAll = rows.SeparatorRow() + 1;
    const auto select = [&rows, firstAll](const QString& name) {
        const int top = IndexIgnoringCase(rows.preferred, name);
        if (top >= 0) {
            return top;
        }
        const int inAll = IndexIgnoringCase(rows.all, name);
        return inAll >= 0 ? firstAll + inAll : -1;
    };
    const QString stored = FontFamilies::WithoutFoundry(storedName.trimmed());
    rows.selected = select(stored);
    if (rows.selected < 0 && !stored.isEmpty()) {
        rows.preferred.prepend(stored);
        rows.selected = 0;
    }
    if (rows.selected < 0) {
        // The first of the two fallbacks in the popup's order.
        for (int row = 0; row < rows.RowCount() && rows.selected < 0; ++row) {
            const QString text = rows.RowText(row);
            if (row != rows.SeparatorRow() && (text.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0 ||
                                               text.compare(QLatin1String("Helvetica"), Qt::CaseInsensitive) == 0)) {
                rows.selected = row;
            }
        }
    }
    if (rows.selected < 0) {
        // An empty top block means nothing was prepended, so firstAll is still right: separator at
        // 0, first font at 1.
        rows.selected = rows.preferred.isEmpty() ? firstAll : 0;
    }
    return rows;
}

QStringList FontSizeRows()
{
    QStringList rows;
    for (int size = SmallestFontSize; size <= LargestFontSize; ++size) {
        rows.append(QString::number(size));
    }
    return rows;
}

int FontSizeRow(const QVariant& stored, int factorySize)
{
    int size = 0;
    if (!WholeNumber(stored, size) || size < SmallestFontSize || size > LargestFontSize) {
        size = factorySize;
    }
    // Size 12 gives row 4, in step with FontSizeRows. The factory size is not range-checked, so
    // callers must pass 8 to 100.
    return size - SmallestFontSize;
}

int SeparatorRow(const QVariant& stored)
{
    int row = 0;
    return WholeNumber(stored, row) && row >= 0 && row < SeparatorRowCount ? row : 0;
}

QString SeparatorLine(int row)
{
    // Lengths matter as much as characters, because ShownSeparatorRow compares the whole line:
    // changing one makes lines already stored show as custom.
    switch (row) {
    case 0:
        return QString(60, u'-');
    case 1:
        return QString(60, u'_');
    case 2:
        return QString(60, u'*');
    case 3:
        return QString(60, u'#');
    case 4:
        return QString(55, u'=');
    case 5:
        return QString(10, u' ');
    default:
        return QString();
    }
}

int ShownSeparatorRow(const QVariant& storedNumber, const QString& storedLine)
{
    const int row = SeparatorRow(storedNumber);
    // Number 1 stored with 60 dashes gives 6, since row 1 is underscores. An unreadable number
    // counts as row 0 first.
    return row != CustomSeparatorRow && SeparatorLine(row) != storedLine ? CustomSeparatorRow : row;
}

bool IsColourText(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,3})\\|(\\d{1,3})\\|(\\d{1,3})$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch()) {
        return false;
    }
    for (int part = 1; part <= 3; ++part) {
        // The pattern admits up to three digits, so "300|0|0" gets this far and is refused here.
        if (match.captured(part).toInt() > 255) {
            return false;
        }
    }
    return true;
}

QString ColourText(const QColor& colour)
{
    return QString::number(colour.red()) + u'|' + QString::number(colour.green()) + u'|' +
           QString::number(colour.blue());
}

QString ColourTextOrFactory(const QVariant& stored)
{
    const QString text = ConfigValue::ToText(stored);
    // Only outer blanks are removed: "007|1|2" keeps its zeros, unlike a text made by ColourText.
    return IsColourText(text) ? text.trimmed() : QStringLiteral("0|0|0");
}

} // namespace PreferencesValues
