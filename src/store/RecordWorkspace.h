#pragma once

#include "store/ProjectFormat.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The attached files of a shown record live as plain files in the "Attachments" folder of its workspace; these
// move them between that folder and the record's BinaryData container.
namespace RecordWorkspace {
// True for names that stay in the workspace but are never packed or listed: those beginning with "." or "_".
bool IsHiddenAttachmentName(const QString& name);

// The files of the record's "Attachments" folder that belong to the record (hidden names left out), in the order
// the folder lists them. Empty when the record has no valid workspace or no such folder.
QList<ProjectFormat::AttachmentFile> AttachmentFiles(const QString& IDTag);

// The packed attachments: the BinaryData value ("None" when no file is packed) and the attachments listing.
struct PackedAttachments
{
    QByteArray BinaryData;
    QString Listing;
};

// Packs every file that AttachmentFiles lists. False, with the reason in error, when the record has no valid
// workspace or a file cannot be read completely: the caller then keeps what is stored rather than storing a
// container with files missing.
bool PackAttachments(const QString& IDTag, PackedAttachments& packed, QString* error = nullptr);

// Makes the record's workspace afresh (its folder and "Attachments", also for a record without attachments) and
// unpacks binaryData into "Attachments" unless it is "None". A record whose IDTag gives no valid workspace folder
// name, or whose container is damaged or holds names that could reach outside the folder, is refused with a log
// entry; nothing is written outside the record's folder.
bool UnpackAttachments(const QString& IDTag, const QByteArray& binaryData, QString* error = nullptr);
} // namespace RecordWorkspace
