#include "FileFixtures.h"

#include "ChildRun.h"
#include "platform/AtomicFileWriter.h"
#include "platform/UnfinishedWriteJournal.h"

#include <QFile>

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ContentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QString WriteUntilKilled(const QString& path, const QString& journal)
{
    UnfinishedWriteJournal::SetFolder(journal);
    AtomicFileWriter writer(path);
    if (!writer.Open()) {
        return writer.ErrorString();
    }
    writer.Device().write("torn");
    writer.Device().flush();
    ChildRun::KillSelf();
}
