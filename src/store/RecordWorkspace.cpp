/*
 * Carries a record's attachments between its workspace folder and a packed container. Packing
 * lists the folder with AttachmentFiles, adds each file to a VirtualVolume and returns the
 * container with its listing; unpacking prepares the workspace, by taking over an empty one or
 * making it afresh, and extracts the container into it. MissingAttachmentFiles uses the same
 * listing, so a link or a hidden name counts as missing even when it is on disk. Failures return
 * false, with the reason in error where the caller passed one.
 */
#include "store/RecordWorkspace.h"

#include "core/MyLog.h"
#include "core/ProgramWorkspace.h"
#include "platform/VirtualVolume.h"
#include "store/GeneralTasks.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace RecordWorkspace {
namespace {
// Sets the message and gives the false that the caller returns, so a failing path is one
// statement. A null error is allowed.
bool Refuse(const QString& message, QString* error)
{
    if (error != nullptr) {
        *error = message;
    }
    return false;
}

// Renames the workspace of fromIDTag to that of toIDTag when it holds an empty "Attachments" folder and nothing else
// and toIDTag has none yet: then it is the same as a workspace made afresh.
bool TakeOverEmptyWorkspace(const QString& windowFolder, const QString& fromIDTag, const QString& toIDTag)
{
    const QString from = GeneralTasks::RecordWorkspaceFolder(windowFolder, fromIDTag);
    const QString to = GeneralTasks::RecordWorkspaceFolder(windowFolder, toIDTag);
    // Two keys can lead to the same folder. There is nothing to rename then, and the caller makes
    // the workspace afresh.
    if (from.isEmpty() || to.isEmpty() || from == to) {
        return false;
    }
    const QFileInfo target(to);
    const QFileInfo source(from);
    // exists() follows links and is false for a broken one, so isSymLink() is asked as well;
    // otherwise a dangling link at the target would pass for a free name.
    if (target.exists() || target.isSymLink() || source.isSymLink() || !source.isDir()) {
        return false;
    }
    // Hidden and system entries are counted too. A file left out here would be carried along
    // unnoticed into the other record's workspace.
    const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QFileInfoList items = QDir(from).entryInfoList(everything);
    if (items.size() != 1 || items.front().fileName() != QLatin1String("Attachments") || items.front().isSymLink() ||
        !items.front().isDir() || !QDir(items.front().filePath()).isEmpty(everything)) {
        return false;
    }
    // A failed rename is no error: UnpackAttachments then goes on to delete and make the folder.
    return QDir().rename(from, to);
}
} // namespace

bool IsHiddenAttachmentName(const QString& name)
{
    return name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char('_'));
}

QList<ProjectFormat::AttachmentFile> AttachmentFiles(const QString& windowFolder, const QString& IDTag)
{
    QList<ProjectFormat::AttachmentFile> files;
    const QString folder = GeneralTasks::RecordAttachmentsFolder(windowFolder, IDTag);
    if (folder.isEmpty()) {
        return files;
    }
    // Hidden and System also bring in files that carry those attributes, so they are packed like
    // others. System can add entries that are no plain files, which the loop drops. Sorting by
    // name fixes the order in which PackAttachments adds them.
    const QFileInfoList items =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& item : items) {
        // Only plain files: a link would pack whatever it points to.
        if (item.isSymLink() || !item.isFile() || IsHiddenAttachmentName(item.fileName())) {
            continue;
        }
        files.append({item.fileName(), item.size()});
    }
    return files;
}

QStringList MissingAttachmentFiles(const QString& windowFolder, const QString& IDTag, const QStringList& listed)
{
    QSet<QString> present;
    for (const ProjectFormat::AttachmentFile& file : AttachmentFiles(windowFolder, IDTag)) {
        present.insert(file.Name);
    }
    QStringList missing;
    for (const QString& name : listed) {
        // Names must match exactly, letter case included: "Plan.pdf" is missing when the folder
        // holds "plan.pdf". The result keeps the order of listed, and a name listed twice is
        // reported twice.
        if (!present.contains(name)) {
            missing.append(name);
        }
    }
    return missing;
}

bool PackAttachments(const QString& windowFolder, const QString& IDTag, PackedAttachments& packed, QString* error)
{
    const QString folder = GeneralTasks::RecordAttachmentsFolder(windowFolder, IDTag);
    if (folder.isEmpty()) {
        return Refuse(QStringLiteral("The record key \"%1\" names no workspace folder.").arg(IDTag), error);
    }
    const QList<ProjectFormat::AttachmentFile> files = AttachmentFiles(windowFolder, IDTag);
    // A folder that does not exist lists as empty too, so it packs successfully as a record
    // without attachments.
    if (files.isEmpty()) {
        packed = {ProjectFormat::NoAttachments(), QString()};
        return true;
    }
    qint64 expected = 0;
    for (const ProjectFormat::AttachmentFile& file : files) {
        // An estimate from the listed sizes plus an allowance per file: files of 1000 and 500
        // bytes reserve 5596. The listing returned uses the stored sizes instead.
        expected += file.Size + 2048;
    }
    VirtualVolume volume;
    volume.Reserve(expected);
    QList<ProjectFormat::AttachmentFile> listed;
    for (const ProjectFormat::AttachmentFile& file : files) {
        // The size that went into the container, should the file have changed since it was listed.
        qint64 stored = 0;
        // Joined by hand: QDir::filePath takes a name that begins with ":" for the path of a resource of Qt's.
        if (!volume.AddFile(file.Name, folder + QLatin1Char('/') + file.Name, &stored)) {
            return Refuse(volume.ErrorMessage(), error);
        }
        listed.append({file.Name, stored});
    }
    if (!volume.Finish()) {
        return Refuse(volume.ErrorMessage(), error);
    }
    // Assigned only after Finish has succeeded, so a failure on the way leaves the caller's packed
    // as it was.
    packed = {volume.TakeContainer(), ProjectFormat::AttachmentsListing(listed)};
    return true;
}

bool UnpackAttachments(const QString& windowFolder, const QString& IDTag, const QByteArray& binaryData, QString* error,
                       const QString& previousIDTag)
{
    const QString folder = GeneralTasks::RecordAttachmentsFolder(windowFolder, IDTag);
    // Checked before anything on disk is touched, so a key without a folder deletes nothing.
    if (folder.isEmpty()) {
        const QString message =
            QStringLiteral("RecordWorkspace.UnpackAttachments: The record key \"%1\" cannot name a workspace folder; "
                           "the record is not loaded.")
                .arg(IDTag);
        MyLog::WriteEntry(QStringLiteral("Error"), message, false);
        return Refuse(message, error);
    }
    const bool none = ProjectFormat::IsNoAttachments(binaryData);
    // Only a record without attachments can use the shortcut, as the folder taken over is empty.
    // On success the previous record's workspace no longer exists under its old name.
    if (none && !previousIDTag.isEmpty() && TakeOverEmptyWorkspace(windowFolder, previousIDTag, IDTag)) {
        return true;
    }
    // Afresh: what an earlier showing of the record left behind must not mix with the stored attachments.
    GeneralTasks::DeleteRecordWorkspace(windowFolder, IDTag);
    if (!ProgramWorkspace::MakePrivateFolder(folder)) {
        return Refuse(QStringLiteral("The folder %1 cannot be made.").arg(folder), error);
    }
    // The empty folder just made is the complete result; there is no container to extract.
    if (none) {
        return true;
    }
    QString reason;
    if (!VirtualVolume::ExtractTo(binaryData, folder, nullptr, &reason)) {
        const QString message =
            QStringLiteral("RecordWorkspace.UnpackAttachments: The attachments of record %1 cannot be unpacked: %2")
                .arg(IDTag, reason);
        MyLog::WriteEntry(QStringLiteral("Error"), message, false);
        return Refuse(message, error);
    }
    return true;
}
} // namespace RecordWorkspace
