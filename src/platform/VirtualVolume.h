#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

struct archive;

// A container that holds a flat set of named files in one blob and gives them back unchanged: an uncompressed pax
// tar, built and read in memory. Entry names are single file names, each once, given back as the very characters
// that were packed; a container whose names could reach outside the folder it is unpacked into (".", "..",
// separators, absolute names), that holds a name twice, or that holds anything but plain files, is refused before
// anything is written to disk.
class VirtualVolume
{
public:
    struct Entry
    {
        QString Name;
        QByteArray Content;
    };

    VirtualVolume();
    ~VirtualVolume();
    VirtualVolume(const VirtualVolume&) = delete;
    VirtualVolume& operator=(const VirtualVolume&) = delete;

    // True for a name that can stand for one file directly inside a folder on every system the program runs on.
    static bool IsValidEntryName(const QString& name);

    // Building. expectedBytes is a hint for how large the container will grow, so that large attachments are not
    // copied again and again while it grows. Each Add streams one file into the container (a file is read straight
    // into it, not through a buffer of its own); a name already added is refused. After a failure the volume refuses
    // everything further and ErrorMessage says why. storedBytes receives the size of the file as it went into the
    // container.
    void Reserve(qint64 expectedBytes);
    bool AddFile(const QString& name, const QString& sourcePath, qint64* storedBytes = nullptr);
    bool AddData(const QString& name, const QByteArray& content);
    // Closes the container; the blob is then in Container() (or moved out with TakeContainer()), not before.
    bool Finish();
    const QByteArray& Container() const { return m_container; }
    QByteArray TakeContainer();
    int EntryCount() const { return m_entryCount; }
    QString ErrorMessage() const { return m_error; }

    // Reading. Each checks every entry of the whole container before it hands anything out.
    static bool ListEntries(const QByteArray& container, QStringList& names, QString* error = nullptr);
    static bool ReadEntries(const QByteArray& container, QList<Entry>& entries, QString* error = nullptr);
    // Writes every entry as a file into targetFolder (made when missing); a file of the same name is replaced, but
    // never one that this call wrote for another entry. On failure the files this call wrote are removed again. names
    // receives the entry names in container order.
    static bool ExtractTo(const QByteArray& container, const QString& targetFolder, QStringList* names = nullptr,
                          QString* error = nullptr);

private:
    bool BeginEntry(const QString& name, qint64 size, qint64 modificationSecs);
    bool Fail(const QString& message);

    struct Writer;
    std::unique_ptr<Writer> m_writer;
    QByteArray m_container;
    QString m_error;
    QSet<QString> m_names;
    int m_entryCount = 0;
    bool m_finished = false;
};
