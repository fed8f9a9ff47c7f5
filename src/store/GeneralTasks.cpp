#include "store/GeneralTasks.h"

#include "core/App.h"
#include "core/MyIdentity.h"
#include "core/ProgramWorkspace.h"
#include "store/ProjectFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
const QRegularExpression& FolderNameRemovals()
{
    static const QRegularExpression removals(QStringLiteral("[ \\-\\.\\:]"));
    return removals;
}

// Removes one record workspace directly inside a window's folder: a folder with all its contents (symbolic links are
// removed, never followed), or a file.
bool RemoveWorkspaceItem(const QString& windowFolder, const QString& name)
{
    if (windowFolder.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')) || name.contains(QChar(0))) {
        return false;
    }
    const QString path = QDir(windowFolder).filePath(name);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        return true;
    }
    if (info.isDir() && !info.isSymLink()) {
        return QDir(path).removeRecursively();
    }
    return QFile::remove(path);
}
} // namespace

namespace GeneralTasks {
QString IDTagToFolderName(const QString& IDTag)
{
    QString folderName = IDTag;
    folderName.remove(FolderNameRemovals());
    return folderName;
}

bool IsValidWorkspaceFolderName(const QString& folderName)
{
    if (folderName.isEmpty()) {
        return false;
    }
    for (const QChar c : folderName) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

QString RecordWorkspaceFolder(const QString& windowFolder, const QString& IDTag)
{
    const QString folderName = IDTagToFolderName(IDTag);
    if (windowFolder.isEmpty() || !IsValidWorkspaceFolderName(folderName)) {
        return QString();
    }
    return QDir(windowFolder).filePath(folderName);
}

QString RecordAttachmentsFolder(const QString& windowFolder, const QString& IDTag)
{
    const QString workspace = RecordWorkspaceFolder(windowFolder, IDTag);
    return workspace.isEmpty() ? QString() : QDir(workspace).filePath(QStringLiteral("Attachments"));
}

void DeleteRecordWorkspace(const QString& windowFolder, const QString& IDTag)
{
    const QString folderName = IDTagToFolderName(IDTag);
    if (!IsValidWorkspaceFolderName(folderName)) {
        return;
    }
    RemoveWorkspaceItem(windowFolder, folderName);
}

bool CleanupWorkspace()
{
    return ProgramWorkspace::RemoveAbandoned(App::Instance()->WorkspaceFolder());
}

QColor StringToColor(const QString& text)
{
    // Read without a pattern, as this runs once per row of the record index. The three parts are found as a greedy
    // "first|second|third" within one line would find them: the third is all behind the last '|' that leaves it not
    // empty, the second reaches back to the '|' before that (not empty either), the first is the rest of the line;
    // the first line that holds such parts counts.
    const QStringView all(text);
    qsizetype lineStart = 0;
    while (lineStart <= all.size()) {
        qsizetype lineEnd = all.indexOf(u'\n', lineStart);
        if (lineEnd < 0) {
            lineEnd = all.size();
        }
        const QStringView line = all.sliced(lineStart, lineEnd - lineStart);
        const qsizetype second = line.size() >= 2 ? line.lastIndexOf(u'|', line.size() - 2) : -1;
        const qsizetype first = second >= 3 ? line.lastIndexOf(u'|', second - 2) : -1;
        if (first >= 1) {
            const auto component = [](QStringView part) {
                return static_cast<int>(std::clamp<qint64>(ProjectFormat::LeadingWholeNumber(part), 0, 255));
            };
            return QColor(component(line.first(first)), component(line.sliced(first + 1, second - first - 1)),
                          component(line.sliced(second + 1)));
        }
        lineStart = lineEnd + 1;
    }
    return QColor(0, 0, 0);
}

std::optional<QString> RecentProjectFilesWith(const QString& recentFiles, const QString& path)
{
    constexpr int slotCount = 5;
    QStringList slotTexts = recentFiles.split(QLatin1Char('\t'));
    slotTexts.resize(slotCount);
    for (const QString& slot : std::as_const(slotTexts)) {
        if (slot.compare(path, Qt::CaseInsensitive) == 0) {
            return std::nullopt;
        }
    }
    slotTexts.prepend(path);
    slotTexts.resize(slotCount);
    return slotTexts.join(QLatin1Char('\t'));
}

bool AddRecentProjectFile(const QString& path)
{
    App* app = App::Instance();
    const QString key = QStringLiteral("RecentProjectFiles");
    const std::optional<QString> updated = RecentProjectFilesWith(app->ConfigDetails.value(key).toString(), path);
    if (updated) {
        app->ConfigDetails.insert(key, *updated);
        // A failing save reports itself; the list in memory is right either way.
        MyIdentity::ConfigSave(true);
    }
    return true;
}
} // namespace GeneralTasks
