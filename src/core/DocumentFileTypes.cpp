/*
 * Keeps the document types in one list, built at the first call and shared by reference. The
 * accessors pick entries by position, so a new type inserted before the last one would shift what
 * they return.
 */
#include "DocumentFileTypes.h"

namespace DocumentFileTypes {

const QList<FileType>& Members()
{
    static const QList<FileType> members{FileType(QStringLiteral("Unicode Text"), QStringLiteral(".txt;.text"),
                                                  QStringLiteral("TEXT"), QStringLiteral("????")),
                                         FileType(QStringLiteral("Tab Delimited Data"),
                                                  QStringLiteral(".tsv;.tdd;.csv"), QStringLiteral("TEXT"),
                                                  QStringLiteral("????")),
                                         FileType(QStringLiteral("application/rtf"), QStringLiteral(".rtf"),
                                                  QStringLiteral("TEXT"), QStringLiteral("MSWD"))};
    return members;
}

const FileType& UnicodeText()
{
    return Members().at(0);
}

const FileType& ApplicationRtf()
{
    return Members().at(2);
}

QString All()
{
    // These names must equal those in Members() letter for letter, since FileTypeFilter finds
    // types by exact comparison.
    return QStringLiteral("Unicode Text;Tab Delimited Data;application/rtf;");
}

} // namespace DocumentFileTypes
