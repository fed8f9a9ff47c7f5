/*
 * Lays out a temporary program root with an empty bin folder and a copy of the source tree's
 * resources beside it. The constructor does the copying, and the root goes away with the object.
 */
#include "TestProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

void CopyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The path relative to from is put under to, so nested folders keep their shape.
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        if (it.fileInfo().isDir()) {
            QDir().mkpath(target);
        } else {
            QFile::copy(source, target);
        }
    }
}

} // namespace

TestProgramFolder::TestProgramFolder()
{
    QDir(m_root.path()).mkpath(QStringLiteral("bin"));
    CopyTree(QStringLiteral(BWK_SOURCE_DIR "/resources"), ResourcesFolder());
}

QString TestProgramFolder::ProgramFolder() const
{
    return QDir(m_root.path()).filePath(QStringLiteral("bin"));
}

QString TestProgramFolder::ResourcesFolder() const
{
    return QDir(m_root.path()).filePath(QStringLiteral("Resources"));
}
