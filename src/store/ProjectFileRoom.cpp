#include "ProjectFileRoom.h"

#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>

namespace ProjectFileRoom {

namespace {
// Beyond the project's own size: the new file's first pages and journal are written before the old pages are
// dropped, and a disk that is filled to the last page has no room for the folder entry either.
constexpr qint64 Slack = 1024 * 1024;
} // namespace

Check ForRewrite(const QString& projectPath)
{
    const QFileInfo file(projectPath);
    Check check;
    check.Needed = file.size() + Slack;
    QStorageInfo storage(file.absolutePath());
    storage.refresh();
    check.Available = storage.isValid() ? storage.bytesAvailable() : 0;
    return check;
}

QString SizeText(qint64 bytes)
{
    return QLocale::system().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace ProjectFileRoom
