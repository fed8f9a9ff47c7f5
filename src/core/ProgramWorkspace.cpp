#include "core/ProgramWorkspace.h"

#include "platform/NamedMutex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {
const QString ProgramFolderPrefix = QStringLiteral("Program-");
// A folder is made under a name that the clean-up never takes for a program's, locked, and only then renamed:
// another program's clean-up must never see the folder before its lock is held.
const QString UnfinishedFolderPrefix = QStringLiteral(".Unfinished-");
const QString OwnerLockName = QStringLiteral("Owner");

bool IsProgramFolderName(const QString& name)
{
    return name.startsWith(ProgramFolderPrefix) || name.startsWith(UnfinishedFolderPrefix);
}

// A record workspace of the layout in which they lay directly in "Workspace".
bool IsOlderRecordWorkspaceName(const QString& name)
{
    static const QRegularExpression digits(QStringLiteral("\\d{22}"));
    static const QRegularExpression removed(QStringLiteral("[ \\-\\.\\:]"));
    return digits.match(name).hasMatch() && !name.contains(removed);
}

// A folder is removed with its contents (links are removed, never followed); anything else as itself.
bool RemoveItem(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        return true;
    }
    if (info.isDir() && !info.isSymLink()) {
        return QDir(path).removeRecursively();
    }
    return QFile::remove(path);
}

// True when a program holds the lock inside folder. A lock that cannot even be tried (another user's folder) counts
// as held: what cannot be checked is left alone.
bool IsOwned(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir() || info.isSymLink()) {
        return false;
    }
    NamedMutex probe(OwnerLockName, folder);
    if (!QFileInfo::exists(probe.LockFilePath()) && !QFileInfo(probe.LockFilePath()).isSymLink()) {
        // Never locked at all; only an unfinished folder can be in this state, and only for a moment.
        return info.fileName().startsWith(UnfinishedFolderPrefix);
    }
    const bool free = probe.TryLock();
    probe.Release();
    return !free;
}

QStringList ItemNames(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}
} // namespace

ProgramWorkspace::ProgramWorkspace(const QString& workspaceFolder) : m_workspaceFolder(workspaceFolder) {}

ProgramWorkspace::~ProgramWorkspace() = default;

bool ProgramWorkspace::MakePrivateFolder(const QString& folder)
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (QFileInfo(path).isDir()) {
        return true;
    }
    const QString parent = QFileInfo(path).absolutePath();
    if (parent != path && !MakePrivateFolder(parent)) {
        return false;
    }
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (!QDir().mkdir(path, ownerOnly)) {
        return QFileInfo(path).isDir();
    }
    // The mode given to a new folder loses what the umask takes; set afterwards, it is what was asked for.
    return QFile::setPermissions(path, ownerOnly);
}

bool ProgramWorkspace::EnsureReady()
{
    if (!m_folder.isEmpty() && m_lock != nullptr && m_lock->IsHeld() && QFileInfo(m_folder).isDir() &&
        QFileInfo::exists(m_lock->LockFilePath())) {
        return true;
    }
    // Gone or never made: a lock on a removed file guards nothing, so everything is made anew.
    m_lock.reset();
    m_folder.clear();
    if (!MakePrivateFolder(m_workspaceFolder)) {
        return false;
    }
    const QString suffix = QStringLiteral("%1-%2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    const QDir workspace(m_workspaceFolder);
    const QString unfinished = workspace.filePath(UnfinishedFolderPrefix + suffix);
    const QString finished = workspace.filePath(ProgramFolderPrefix + suffix);
    if (!QDir().mkdir(unfinished, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        return false;
    }
    auto lock = std::make_unique<NamedMutex>(OwnerLockName, unfinished);
    if (!lock->TryLock() || !QDir().rename(unfinished, finished)) {
        lock.reset();
        QDir(unfinished).removeRecursively();
        return false;
    }
    // The lock belongs to the open file, which the rename does not touch; only its path has changed.
    lock->FolderMoved(finished);
    m_lock = std::move(lock);
    m_folder = finished;
    return true;
}

QString ProgramWorkspace::NewWindowFolder()
{
    if (!EnsureReady()) {
        return QString();
    }
    ++m_windowCount;
    return QDir(m_folder).filePath(QStringLiteral("Window%1").arg(m_windowCount));
}

void ProgramWorkspace::Remove()
{
    if (!m_folder.isEmpty()) {
        QDir(m_folder).removeRecursively();
    }
    m_lock.reset();
    m_folder.clear();
}

bool ProgramWorkspace::RemoveAbandoned(const QString& workspaceFolder)
{
    bool allRemoved = true;
    // All names are taken before the first delete, so the removals cannot disturb the listing.
    const QStringList names = ItemNames(workspaceFolder);
    for (const QString& name : names) {
        const QString path = QDir(workspaceFolder).filePath(name);
        if (IsProgramFolderName(name)) {
            if (IsOwned(path)) {
                continue;
            }
        } else if (!IsOlderRecordWorkspaceName(name)) {
            continue;
        }
        if (!RemoveItem(path)) {
            allRemoved = false;
        }
    }
    return allRemoved;
}

bool ProgramWorkspace::OtherProgramRunning(const QString& workspaceFolder, const QString& ownFolder)
{
    const QString own = QFileInfo(ownFolder).fileName();
    const QStringList names = ItemNames(workspaceFolder);
    for (const QString& name : names) {
        if (name != own && name.startsWith(ProgramFolderPrefix) && IsOwned(QDir(workspaceFolder).filePath(name))) {
            return true;
        }
    }
    return false;
}
