#pragma once

#include <QString>
#include <QStringList>

// A kind of file that the dialogues offer and the lists accept: a name (which is also the filter text that stands
// for the type), the file name extensions with their leading point joined by ";", and the classic four-character
// type and creator codes ("????" for any). The type named "special/any" stands for every file.
class FileType
{
public:
    FileType(QString name, QString extensions, QString macType, QString macCreator);

    const QString& Name() const { return m_name; }
    const QString& Extensions() const { return m_extensions; }
    const QString& MacType() const { return m_macType; }
    const QString& MacCreator() const { return m_macCreator; }

    // A type used as text is its name.
    operator QString() const { return m_name; }

    QStringList ExtensionList() const;
    bool IsAnyFile() const;
    // "Unicode Text (*.txt *.text)"; "special/any (*)".
    QString DialogFilter() const;
    // Whether a file of that name is of this type (by extension, ignoring letter case).
    bool Matches(const QString& fileName) const;

private:
    QString m_name;
    QString m_extensions;
    QString m_macType;
    QString m_macCreator;
};
