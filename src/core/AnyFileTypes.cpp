/*
 * Supplies a single file type, as a list built once and as separately written filter text.
 */
#include "AnyFileTypes.h"

namespace AnyFileTypes {

const QList<FileType>& Members()
{
    static const QList<FileType> members{
        FileType(QStringLiteral("special/any"), {}, QStringLiteral("????"), QStringLiteral("????"))};
    return members;
}

QString All()
{
    return QStringLiteral("special/any;");
}

} // namespace AnyFileTypes
