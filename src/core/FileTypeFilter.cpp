/*
 * Resolves a filter text into file types by splitting it at ";" and looking up each name with
 * Find, then joins their dialogue patterns or tests a file name against them. A text without known
 * names gives an empty dialogue filter and accepts no file.
 */
#include "FileTypeFilter.h"

#include "AnyFileTypes.h"
#include "ConfigFileTypes.h"
#include "DocumentFileTypes.h"
#include "ProjectFileTypes.h"

#include <QStringList>

namespace FileTypeFilter {

namespace {

QList<const FileType*> TypesOf(const QString& filterText)
{
    QList<const FileType*> types;
    const QStringList names = filterText.split(u';', Qt::SkipEmptyParts);
    for (const QString& name : names) {
        if (const FileType* type = Find(name.trimmed())) {
            types << type;
        }
    }
    return types;
}

} // namespace

const FileType* Find(const QString& name)
{
    // The sets are searched in this order, so a name carried by two sets, such as "Unicode Text",
    // gives the document type.
    for (const QList<FileType>* set : {&ProjectFileTypes::Members(), &DocumentFileTypes::Members(),
                                       &AnyFileTypes::Members(), &ConfigFileTypes::Members()}) {
        for (const FileType& type : *set) {
            if (type.Name() == name) {
                return &type;
            }
        }
    }
    return nullptr;
}

QString ForDialog(const QString& filterText)
{
    QStringList filters;
    for (const FileType* type : TypesOf(filterText)) {
        filters << type->DialogFilter();
    }
    // Qt's file dialogues separate filters by two semicolons.
    return filters.join(QStringLiteral(";;"));
}

bool Accepts(const QString& filterText, const QString& fileName)
{
    for (const FileType* type : TypesOf(filterText)) {
        if (type->Matches(fileName)) {
            return true;
        }
    }
    return false;
}

} // namespace FileTypeFilter
