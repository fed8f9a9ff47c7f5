#include "ProjectTasksAttachments.h"

#include "core/App.h"
#include "core/MyBevelButton.h"
#include "core/MyLog.h"
#include "core/MyStaticBasisTools.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "dialogs/WGenericOneButtonDialogue.h"
#include "dialogs/WGenericTwoButtonDialogue.h"
#include "platform/AtomicFileWriter.h"
#include "platform/DesktopOpener.h"
#include "platform/FileCopy.h"
#include "platform/FileTimes.h"
#include "platform/ModalSeam.h"
#include "platform/VirtualVolume.h"
#include "projectwindow/WProjectView.h"
#include "store/GeneralTasks.h"
#include "store/ProjectFormat.h"
#include "store/RecordWorkspace.h"
#include "store/SayAttachments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QUrl>
#include <sqlcipher/sqlite3.h>

namespace ProjectTasks {

namespace {

const QString KeyModified = QStringLiteral("CurrentRecordModifiedFlag");
const QString KeyAttachmentsModified = QStringLiteral("CurrentRecordAttachmentsModifiedFlag");

// What the container adds per file at most (tar header, pax extension, padding) and once at its end.
constexpr qint64 ContainerAllowancePerFile = 2048;
constexpr qint64 ContainerClosingAllowance = 1024;
// Used when the engine cannot be asked: its own factory limit.
constexpr qint64 EngineFactoryLength = 1000000000;
// An attachment in the workspace is the user's plaintext: readable by the owner only.
constexpr AtomicFileWriter::Access WorkspaceFilePermissions = AtomicFileWriter::Access::OwnerOnly;

QString AttachmentsFolder(const WProjectView& window)
{
    return GeneralTasks::RecordAttachmentsFolder(
        window.RecordWorkspaces, window.ProjectData.value(QStringLiteral("CurrentRecordIDTag")).toString());
}

// Every item of the folder that counts towards the attachments, in the order in which the folder is listed.
QFileInfoList FolderItems(const QString& folder)
{
    return QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
}

void Note(WProjectView& window, const QString& headline, const QString& message)
{
    WGenericOneButtonDialogue::Instance()->ShowMe(&window, headline, message, Say1::Okay());
}

void Refuse(WProjectView& window, const QString& message)
{
    Note(window, SayProject::WindowImportantInformationHeadline(), message);
}

// Copies source to target through a file that replaces target only once it is complete, so that target is either
// the whole copy or untouched. The copy keeps the source's modification date.
bool CopyWhole(const QString& source, const QString& target, QString& error,
               AtomicFileWriter::Access access = AtomicFileWriter::Access::AsOrdinaryFile)
{
    AtomicFileWriter output(target, access);
    if (!output.Open()) {
        error = output.ErrorString();
        return false;
    }
    if (!FileCopy::CopyContents(source, output.Device(), nullptr, &error)) {
        return false;
    }
    if (!output.Commit()) {
        error = output.ErrorString();
        return false;
    }
    FileTimes::CopyModified(source, target);
    return true;
}

QListWidgetItem* RowOfName(const QListWidget& list, const QString& name)
{
    QListWidgetItem* caseless = nullptr;
    for (int row = 0; row < list.count(); ++row) {
        QListWidgetItem* item = list.item(row);
        const QString tag = item->data(WProjectView::RowTagRole).toString();
        if (tag == name) {
            return item;
        }
        if (caseless == nullptr && tag.compare(name, Qt::CaseInsensitive) == 0) {
            caseless = item;
        }
    }
    return caseless;
}

// A file's path inside a folder, joined by hand: QDir::filePath takes a name that begins with ":" for the path of a
// resource of Qt's, and such a name is a valid attachment name.
QString ChildPath(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

QListWidgetItem* AppendRow(QListWidget& list, const QString& name, qint64 size)
{
    auto* item = new QListWidgetItem(ProjectFormat::AttachmentRowText(size, name));
    item->setData(WProjectView::RowTagRole, name);
    list.addItem(item);
    return item;
}

QListWidgetItem* RowOf(const WProjectView& window, int row)
{
    if (row == -1) {
        const QList<QListWidgetItem*> selected = window.LBAttachments->selectedItems();
        return selected.isEmpty() ? nullptr : selected.constFirst();
    }
    return window.LBAttachments->item(row);
}

// The file of a row: the child of the attachment folder named by the row's tag; empty when the tag could name
// anything else.
QString FileOfRow(const WProjectView& window, const QListWidgetItem& item)
{
    const QString folder = AttachmentsFolder(window);
    const QString name = item.data(WProjectView::RowTagRole).toString();
    if (folder.isEmpty() || !VirtualVolume::IsValidEntryName(name)) {
        return QString();
    }
    return ChildPath(folder, name);
}

void LogError(const QString& message)
{
    MyLog::WriteEntry(QStringLiteral("Error"), message, false);
}

} // namespace

qint64 AttachmentsStorageLimit(WProjectView& window)
{
    qint64 engineLength = EngineFactoryLength;
    if (sqlite3* handle = window.ProjectDatabase.Handle()) {
        const int length = sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, -1);
        if (length > 0) {
            engineLength = length;
        }
    }
    // The engine's limit holds for a whole row, so the record's text, listing and hyperlinks need room beside the
    // container.
    return engineLength - engineLength / 16;
}

bool AddAttachment(WProjectView& window)
{
    const QString chosen =
        ModalSeam::OpenFileName(&window, Say1::OpenFile(), MyStaticBasisTools::LastFolderGet(), QString());
    MyStaticBasisTools::LastFolderSet(chosen);
    if (chosen.isEmpty() || !QFileInfo::exists(chosen)) {
        return false;
    }
    return AddAttachmentFile(window, chosen);
}

bool AddAttachmentFile(WProjectView& window, const QString& path)
{
    const QFileInfo source(path);
    if (path.isEmpty() || !source.exists()) {
        return false;
    }
    if (source.isDir()) {
        Refuse(window, SayProject::WindowNotificationNoFolderUploads());
        return false;
    }
    const QString name = source.fileName();
    // A pipe would stop the window until something writes into it, and a device such as /dev/zero never ends. The
    // copy checks what it opened as well, should the name be replaced meanwhile.
    if (!source.isFile()) {
        Refuse(window, SayAttachments::NotRegularFileMessage().arg(name));
        return false;
    }
    if (RecordWorkspace::IsHiddenAttachmentName(name)) {
        Refuse(window, SayProject::WindowNotificationNoSystemFileUploads());
        return false;
    }
    // The container must be able to hold the name, or the next save of the record would fail.
    if (!VirtualVolume::IsValidEntryName(name)) {
        Refuse(window, SayAttachments::NameNotStorableMessage());
        return false;
    }

    const QString folder = AttachmentsFolder(window);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        LogError(QStringLiteral("ProjectTasks.AddAttachment: The record shown has no attachment folder."));
        Note(window, SayProject::WindowErrorHeadline(), SayAttachments::CopyFailedMessage().arg(name));
        return false;
    }

    const QFileInfoList items = FolderItems(folder);
    qint64 total = source.size();
    qint64 packed = source.size() + ContainerAllowancePerFile + ContainerClosingAllowance;
    for (const QFileInfo& item : items) {
        total += item.size();
        packed += item.size() + ContainerAllowancePerFile;
    }
    if (App::Instance()->ConfigBool(QStringLiteral("PerformanceWarnings")) && total >= AttachmentsPerformanceLimit) {
        Refuse(window, SayProject::WindowNotificationAttachmentsSizeExceeded());
        return false;
    }
    // Whatever the setting says, the save must be able to store what the user believes is attached.
    const qint64 storageLimit = AttachmentsStorageLimit(window);
    if (packed > storageLimit) {
        Refuse(window, SayAttachments::StorageLimitExceededMessage().arg(storageLimit / 1048576));
        return false;
    }

    QString matched;
    for (const QFileInfo& item : items) {
        if (item.fileName().compare(name, Qt::CaseInsensitive) == 0) {
            matched = item.fileName();
            break;
        }
    }

    const QString target = ChildPath(folder, name);
    QString error;
    if (!matched.isEmpty()) {
        const QString answer = WGenericTwoButtonDialogue::Instance()->ShowMe(
            &window, SayProject::WindowConfirmReplaceAttachmentHeadline(),
            SayProject::WindowConfirmReplaceAttachmentMessage(), SayProject::ButtonConfirmProceed(), Say1::Cancel());
        if (answer == QLatin1String("1")) {
            // A copy that was opened is read-only (ExecuteAttachment); the file written in its place is the user's
            // new choice, so the old one is made writable for its owner to be replaced.
            QFile::setPermissions(ChildPath(folder, matched), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            // The new file is complete in the folder before the old one goes, so that a failed copy loses nothing
            // (and a file chosen from this very folder is read before anything replaces it).
            if (!CopyWhole(path, target, error, WorkspaceFilePermissions)) {
                LogError(QStringLiteral("ProjectTasks.AddAttachment: Cannot copy %1 into the attachments (%2).")
                             .arg(name, error));
                Note(window, SayProject::WindowErrorHeadline(), SayAttachments::CopyFailedMessage().arg(name));
                return false;
            }
            // A name that differs only in letter case is a second file where names tell case apart; where they do
            // not, the copy has already taken the old file's place and the listing shows only the new name.
            bool oldRemains = false;
            if (matched != name &&
                QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).contains(matched) &&
                !QFile::remove(ChildPath(folder, matched))) {
                oldRemains = true;
                LogError(
                    QStringLiteral("ProjectTasks.AddAttachment: Cannot remove the replaced file %1.").arg(matched));
                Note(window, SayProject::WindowErrorHeadline(), SayAttachments::DeleteFailedMessage().arg(matched));
            }
            // The row of the replaced file stays, showing the new file.
            QListWidgetItem* row = RowOfName(*window.LBAttachments, matched);
            if (row == nullptr) {
                row = AppendRow(*window.LBAttachments, name, 0);
            }
            row->setData(WProjectView::RowTagRole, name);
            row->setText(ProjectFormat::AttachmentRowText(QFileInfo(target).size(), name));
            if (oldRemains) {
                AppendRow(*window.LBAttachments, matched, QFileInfo(ChildPath(folder, matched)).size());
            }
        }
    } else {
        if (!CopyWhole(path, target, error, WorkspaceFilePermissions)) {
            LogError(QStringLiteral("ProjectTasks.AddAttachment: Cannot copy %1 into the attachments (%2).")
                         .arg(name, error));
            Note(window, SayProject::WindowErrorHeadline(), SayAttachments::CopyFailedMessage().arg(name));
            return false;
        }
        AppendRow(*window.LBAttachments, name, QFileInfo(target).size());
    }

    window.ProjectData.insert(KeyModified, true);
    window.ProjectData.insert(KeyAttachmentsModified, true);
    window.UpdateGUI();
    return true;
}

bool DeleteAttachment(WProjectView& window)
{
    QListWidgetItem* chosen = nullptr;
    for (int row = 0; row < window.LBAttachments->count(); ++row) {
        QListWidgetItem* item = window.LBAttachments->item(row);
        if (!item->isSelected()) {
            continue;
        }
        const QString answer = WGenericTwoButtonDialogue::Instance()->ShowMe(
            &window, SayProject::WindowConfirmDeleteFileHeadline(), SayProject::WindowConfirmDeleteFileMessage(),
            SayProject::ButtonConfirmDeleteFile(), Say1::Cancel());
        if (answer == QLatin1String("1")) {
            chosen = item;
            break;
        }
    }
    if (chosen != nullptr) {
        const QString file = FileOfRow(window, *chosen);
        const QFileInfo info(file);
        // A row whose file is already gone is simply taken off the list.
        if (!file.isEmpty() && (info.exists() || info.isSymLink()) && !QFile::remove(file)) {
            const QString name = chosen->data(WProjectView::RowTagRole).toString();
            LogError(QStringLiteral("ProjectTasks.DeleteAttachment: Cannot remove the file %1.").arg(name));
            Note(window, SayProject::WindowErrorHeadline(), SayAttachments::DeleteFailedMessage().arg(name));
        } else {
            delete window.LBAttachments->takeItem(window.LBAttachments->row(chosen));
            window.ProjectData.insert(KeyModified, true);
            window.ProjectData.insert(KeyAttachmentsModified, true);
            window.BBAttachmentsDelete->setEnabled(false);
        }
    }
    window.UpdateGUI();
    return true;
}

bool ExecuteAttachment(WProjectView& window, int row)
{
    const QListWidgetItem* item = RowOf(window, row);
    if (item == nullptr) {
        return false;
    }
    const QString file = FileOfRow(window, *item);
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        Note(window, SayProject::WindowErrorHeadline(), SayProject::WindowExecuteAttachmentError());
        LogError(QStringLiteral("ProjectTasks.ExecuteAttachment: Cannot find the selected file to execute."));
        return false;
    }
    // The copy is handed out read-only: the workspace is not packed again unless the list changes, so a program
    // that saved into it would lose the edit without a word. It refuses to save instead, and the user saves elsewhere
    // and attaches that file.
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    const QString name = item->data(WProjectView::RowTagRole).toString();
    const bool opened = DesktopOpener::Open(QUrl::fromLocalFile(file));
    if (!opened) {
        LogError(QStringLiteral("ProjectTasks.ExecuteAttachment: No program took the file %1.").arg(name));
        Note(window, SayProject::WindowErrorHeadline(), SayAttachments::OpenFailedMessage().arg(name));
    }
    window.UpdateGUI();
    return opened;
}

bool DownloadAttachment(WProjectView& window, int row)
{
    const QListWidgetItem* item = RowOf(window, row);
    if (item == nullptr) {
        return false;
    }
    const QString file = FileOfRow(window, *item);
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        Note(window, SayProject::WindowErrorHeadline(), SayProject::WindowDownloadAttachmentError());
        LogError(QStringLiteral("ProjectTasks.DownloadAttachment: Cannot find the selected file to download."));
        return false;
    }
    const QString folder = ModalSeam::ExistingFolder(&window, WProjectView::SayAttachmentsContextMenu1(),
                                                     MyStaticBasisTools::LastFolderGet());
    MyStaticBasisTools::LastFolderSet(folder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return false;
    }
    const QString name = item->data(WProjectView::RowTagRole).toString();
    const QString target = ChildPath(folder, name);
    const QFileInfo existing(target);
    if (existing.exists() || existing.isSymLink()) {
        // An older file of this name is never kept silently in place of the copy, nor replaced unasked.
        const QString answer = WGenericTwoButtonDialogue::Instance()->ShowMe(
            &window, SayProject::WindowConfirmReplaceAttachmentHeadline(),
            SayProject::WindowConfirmReplaceAttachmentMessage(), SayProject::ButtonConfirmProceed(), Say1::Cancel());
        if (answer != QLatin1String("1")) {
            return false;
        }
    }
    QString error;
    if (!CopyWhole(file, target, error)) {
        LogError(QStringLiteral("ProjectTasks.DownloadAttachment: Cannot save a copy of %1 (%2).").arg(name, error));
        Note(window, SayProject::WindowErrorHeadline(),
             SayAttachments::SaveCopyFailedMessage().arg(name, QDir::toNativeSeparators(folder)));
        return false;
    }
    window.UpdateGUI();
    return true;
}

} // namespace ProjectTasks
