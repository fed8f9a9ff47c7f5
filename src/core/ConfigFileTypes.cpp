/*
 * Holds the file types in one fixed list, built at the first call; the named accessors return
 * references into it by position, so the order of the entries matters.
 */
#include "ConfigFileTypes.h"

namespace ConfigFileTypes {

const QList<FileType>& Members()
{
    static const QList<FileType> members{FileType(QStringLiteral("Unicode Text"), QStringLiteral(".txt;.text"),
                                                  QStringLiteral("TEXT"), QStringLiteral("????")),
                                         FileType(QStringLiteral("Internal database"), QStringLiteral(".db"), {}, {})};
    return members;
}

const FileType& UnicodeText()
{
    return Members().at(0);
}

const FileType& InternalDatabase()
{
    return Members().at(1);
}

} // namespace ConfigFileTypes
