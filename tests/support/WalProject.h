#pragma once

// A project that the engine itself has put into WAL journal mode, as another tool may leave it.

#include "ProjectFixture.h"
#include "ProjectTemplate.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace WalProject {

// The IDTag of the record that MakeWalProject writes for walOnlyTexts' entry at index.
inline QString WalIDTag(int index)
{
    return QStringLiteral("wal-record-%1").arg(index);
}

// Makes a project at path with records (as ProjectFixture::MakeProject) in WAL journal mode, and one more Data row per
// entry of walOnlyTexts that stands only in its -wal file, not yet checkpointed: the files are taken while the
// connection that wrote them is still open, as when another tool that has the project open is killed.
inline bool MakeWalProject(const QString& path, const QList<ProjectFixture::Record>& records,
                           const QStringList& walOnlyTexts)
{
    const QString source = path + QStringLiteral(".source");
    if (!ProjectFixture::MakeProject(source, records)) {
        return false;
    }
    bool copied = false;
    {
        Database database;
        if (!ProjectTemplate::Connect(database, source) ||
            !database.Execute(QStringLiteral("PRAGMA journal_mode = WAL")) ||
            !database.Execute(QStringLiteral("PRAGMA wal_autocheckpoint = 0"))) {
            return false;
        }
        for (int i = 0; i < walOnlyTexts.size(); ++i) {
            Statement insert(database, QStringLiteral("INSERT INTO Data (IDTag, Text, BinaryData, Hyperlinks, "
                                                      "AdditionDate, UpdateDate) VALUES (?, ?, ?, '', '', '')"));
            if (!insert.BindText(0, WalIDTag(i)) || !insert.BindText(1, walOnlyTexts.at(i)) ||
                !insert.BindBlob(2, QByteArrayLiteral("None")) || !insert.Run()) {
                return false;
            }
        }
        copied =
            QFile::copy(source, path) && QFile::copy(source + QStringLiteral("-wal"), path + QStringLiteral("-wal"));
    }
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile::remove(source + suffix);
    }
    return copied && QFileInfo(path + QStringLiteral("-wal")).size() > 0;
}

} // namespace WalProject
