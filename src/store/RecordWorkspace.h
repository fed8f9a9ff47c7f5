#pragma once

#include "store/ProjectFormat.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The attached files of a shown record live as plain files in the "Attachments" folder of its workspace; these
// move them between that folder and the record's BinaryData container.
namespace RecordWorkspace {
// True for names that stay in the workspace but are never packed or listed: those beginning with "." or "_".
bool IsHiddenAttachmentName(const QString& name);

// windowFolder below is the folder of one project window's record workspaces (see GeneralTasks).

// The files of the record's "Attachments" folder that belong to the record (hidden names left out), in the order
// the folder lists them. Empty when the record has no valid workspace or no such folder.
QList<ProjectFormat::AttachmentFile> AttachmentFiles(const QString& windowFolder, const QString& IDTag);

// The names of listed that have no file in the record's "Attachments" folder: a listed attachment whose file has
// vanished must not be saved as "no attachment".
QStringList MissingAttachmentFiles(const QString& windowFolder, const QString& IDTag, const QStringList& listed);

// The packed attachments: the BinaryData value ("None" when no file is packed) and the attachments listing.
struct PackedAttachments
{
    QByteArray BinaryData;
    QString Listing;
};

// Packs every file that AttachmentFiles lists. False, with the reason in error, when the record has no valid
// workspace or a file cannot be read completely: the caller then keeps what is stored rather than storing a
// container with files missing.
bool PackAttachments(const QString& windowFolder, const QString& IDTag, PackedAttachments& packed,
                     QString* error = nullptr);

// Makes the record's workspace afresh (its folder and "Attachments", also for a record without attachments; closed
// to other users) and unpacks binaryData into "Attachments" unless it is "None". A record whose IDTag gives no valid
// workspace folder name, or whose container is damaged or holds names that could reach outside the folder, is
// refused with a log entry; nothing is written outside the record's folder. previousIDTag may name the record shown
// until now, whose workspace the caller removes next: for a record without attachments, a previous workspace that
// holds nothing but its empty "Attachments" folder is renamed into place, which spares removing one pair of folders
// and making another on every switch between such records.
bool UnpackAttachments(const QString& windowFolder, const QString& IDTag, const QByteArray& binaryData,
                       QString* error = nullptr, const QString& previousIDTag = QString());
} // namespace RecordWorkspace
