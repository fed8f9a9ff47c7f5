#include "store/GeneralTasks.h"

#include "core/App.h"
#include "core/MyIdentity.h"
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

// Removes one item directly inside "Workspace": a folder with all its contents (symbolic links are removed, never
// followed), or a file. Keeps going past items that cannot be deleted.
bool RemoveWorkspaceItem(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0))) {
        return false;
    }
    const QString path = QDir(App::Instance()->WorkspaceFolder()).filePath(name);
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

QString RecordWorkspaceFolder(const QString& IDTag)
{
    const QString folderName = IDTagToFolderName(IDTag);
    if (!IsValidWorkspaceFolderName(folderName)) {
        return QString();
    }
    return QDir(App::Instance()->WorkspaceFolder()).filePath(folderName);
}

QString RecordAttachmentsFolder(const QString& IDTag)
{
    const QString workspace = RecordWorkspaceFolder(IDTag);
    return workspace.isEmpty() ? QString() : QDir(workspace).filePath(QStringLiteral("Attachments"));
}

void DeleteRecordWorkspace(const QString& IDTag)
{
    const QString folderName = IDTagToFolderName(IDTag);
    if (!IsValidWorkspaceFolderName(folderName)) {
        return;
    }
    RemoveWorkspaceItem(folderName);
}

bool CleanupWorkspace()
{
    static const QRegularExpression workspaceName(QStringLiteral("\\d{22}"));
    const QDir workspace(App::Instance()->WorkspaceFolder());
    // All names are taken before the first delete, so the removals cannot disturb the listing.
    const QStringList names =
        workspace.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    bool allRemoved = true;
    for (const QString& name : names) {
        // A name with a blank, "-", "." or ":" would be asked for under another name (those characters taken out),
        // which may be another item's: such an item is left alone.
        if (!workspaceName.match(name).hasMatch() || name.contains(FolderNameRemovals())) {
            continue;
        }
        if (!RemoveWorkspaceItem(name)) {
            allRemoved = false;
        }
    }
    return allRemoved;
}

QColor StringToColor(const QString& text)
{
    static const QRegularExpression parts(QStringLiteral("(.+)\\|(.+)\\|(.+)"));
    const QRegularExpressionMatch match = parts.match(text);
    if (!match.hasMatch()) {
        return QColor(0, 0, 0);
    }
    const auto component = [&](int group) {
        return static_cast<int>(std::clamp<qint64>(ProjectFormat::LeadingWholeNumber(match.captured(group)), 0, 255));
    };
    return QColor(component(1), component(2), component(3));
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
