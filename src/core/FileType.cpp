/*
 * Describes a file type and derives from its joined extension text both the dialogue pattern and
 * the test of a file name. Both go through ExtensionList, unless the type stands for any file.
 */
#include "FileType.h"

FileType::FileType(QString name, QString extensions, QString macType, QString macCreator)
    : m_name(std::move(name)), m_extensions(std::move(extensions)), m_macType(std::move(macType)),
      m_macCreator(std::move(macCreator))
{
}

QStringList FileType::ExtensionList() const
{
    return m_extensions.split(u';', Qt::SkipEmptyParts);
}

bool FileType::IsAnyFile() const
{
    return m_name == QLatin1String("special/any");
}

QString FileType::DialogFilter() const
{
    QStringList patterns;
    if (!IsAnyFile()) {
        for (const QString& extension : ExtensionList()) {
            patterns << QStringLiteral("*") + extension;
        }
    }
    // A type without extensions also gets the pattern for all files, although Matches accepts no
    // file for it.
    if (patterns.isEmpty()) {
        patterns << QStringLiteral("*");
    }
    return m_name + QStringLiteral(" (") + patterns.join(u' ') + QStringLiteral(")");
}

bool FileType::Matches(const QString& fileName) const
{
    if (IsAnyFile()) {
        return true;
    }
    const QStringList extensions = ExtensionList();
    for (const QString& extension : extensions) {
        // The point belongs to the extension: "Notes.TXT" matches ".txt", "notestxt" does not.
        if (fileName.endsWith(extension, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}
