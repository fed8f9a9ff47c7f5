#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The data the benchmark measures on, made afresh in every run through the program's own store code, so that it is
// exactly what the program itself would write: a project of many records with styled text of a few kilobytes each,
// and one record whose attachments are tens of megabytes.
namespace BenchData {

struct Project
{
    QString Path;
    // Every record's key in record index order.
    QStringList IDTags;
    // The record that carries the large attachments, and its container and listing as stored.
    QString AttachmentsIDTag;
    QByteArray AttachmentsContainer;
    QString AttachmentsListing;
    qint64 AttachmentFileBytes = 0;
    qint64 TextBytes = 0;
};

// The mean size of a record's stored RTF, as the tables name it: "about 620 bytes" or "about 5.3 KB".
QString MeanRecordSize(const Project& project);

// One record's text: paragraphs of words in changing fonts, sizes, styles and colours (with some characters beyond
// ASCII) written as RTF by our writer, grown paragraph by paragraph until it reaches targetBytes.
QByteArray RecordRtf(quint32 seed, int targetBytes);

// Creates the project at path (which must not exist): recordCount records with about textBytes of RTF each, and
// attachmentBytes of attachments in three files on the first record, packed from that record's workspace. The
// workspace is removed again afterwards. False with the reason in error on any failure.
bool Generate(const QString& path, int recordCount, int textBytes, qint64 attachmentBytes, Project& project,
              QString& error);

} // namespace BenchData
