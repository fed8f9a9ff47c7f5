/*
 * Builds the file type list once, on first use, and shares it with all callers.
 */
#include "ProjectFileTypes.h"

namespace ProjectFileTypes {

const QList<FileType>& Members()
{
    static const QList<FileType> members{
        FileType(QStringLiteral("KEVO Burrowkeep - Project"), QStringLiteral(".burrow"), QStringLiteral("KBWK"), {})};
    return members;
}

const FileType& Project()
{
    // The project type has to stay first.
    return Members().at(0);
}

} // namespace ProjectFileTypes
