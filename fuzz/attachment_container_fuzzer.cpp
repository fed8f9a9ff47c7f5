// The attachment container both ways. Entries that the input describes (name, NUL, content, NUL, ...; each name also
// in its composed and decomposed form) are packed and read back: every name and content comes back exactly as it was
// added and in order, and unpacked into a folder each entry is a file of its own under its listed name. The input
// read as a container is refused, or its entries, packed again, read back the same.
#include "FuzzInput.h"
#include "platform/VirtualVolume.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        FuzzInput::Fail("fuzz_attachment_container", what);
    }
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QList<VirtualVolume::Entry> Described(const QByteArray& input)
{
    const QList<QString> pieces = FuzzInput::Pieces(input, 64);
    QList<VirtualVolume::Entry> entries;
    QSet<QString> names;
    for (qsizetype i = 0; i < pieces.size(); i += 2) {
        const QString& name = pieces[i];
        const QByteArray content = i + 1 < pieces.size() ? pieces[i + 1].toUtf8() : QByteArray();
        for (const QString& form :
             {name, name.normalized(QString::NormalizationForm_C), name.normalized(QString::NormalizationForm_D)}) {
            if (VirtualVolume::IsValidEntryName(form) && !names.contains(form)) {
                names.insert(form);
                entries.append({form, content + QByteArray::number(entries.size())});
            }
        }
    }
    return entries;
}

QByteArray Packed(const QList<VirtualVolume::Entry>& entries)
{
    VirtualVolume volume;
    for (const VirtualVolume::Entry& entry : entries) {
        Check(volume.AddData(entry.Name, entry.Content), "a valid, new name was not added");
    }
    Check(volume.Finish(), "the container could not be closed");
    return volume.TakeContainer();
}

bool SameEntries(const QList<VirtualVolume::Entry>& left, const QList<VirtualVolume::Entry>& right)
{
    if (left.size() != right.size()) {
        return false;
    }
    for (qsizetype i = 0; i < left.size(); ++i) {
        if (left[i].Name != right[i].Name || left[i].Content != right[i].Content) {
            return false;
        }
    }
    return true;
}

void CheckUnpacked(const QByteArray& container, const QList<VirtualVolume::Entry>& entries)
{
    static QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("unpacked"));
    QStringList names;
    QString error;
    Check(VirtualVolume::ExtractTo(container, folder, &names, &error), "a container just made was not unpacked");
    QStringList packed;
    for (const VirtualVolume::Entry& entry : entries) {
        packed.append(entry.Name);
        // Joined by hand: QDir::filePath takes a name that begins with ":" for a resource of Qt's.
        Check(ReadFile(folder + QLatin1Char('/') + entry.Name) == entry.Content,
              "an unpacked file holds other content");
    }
    Check(names == packed, "the unpacked names are not the packed ones");
    QStringList present = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    present.sort();
    packed.sort();
    Check(present == packed, "the folder does not hold one file per entry under its name");
    QDir(folder).removeRecursively();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input = FuzzInput::Bytes(data, size);

    const QList<VirtualVolume::Entry> entries = Described(input);
    const QByteArray container = Packed(entries);
    QList<VirtualVolume::Entry> read;
    Check(VirtualVolume::ReadEntries(container, read), "a container just made was refused");
    Check(SameEntries(read, entries), "the entries read are not the entries packed");
    QStringList names;
    Check(VirtualVolume::ListEntries(container, names) && names.size() == entries.size(),
          "the list of a container just made is wrong");
    CheckUnpacked(container, entries);

    QList<VirtualVolume::Entry> found;
    if (VirtualVolume::ReadEntries(input, found)) {
        QSet<QString> seen;
        for (const VirtualVolume::Entry& entry : std::as_const(found)) {
            Check(VirtualVolume::IsValidEntryName(entry.Name) && !seen.contains(entry.Name),
                  "a container gave an invalid name or one name twice");
            seen.insert(entry.Name);
        }
        QList<VirtualVolume::Entry> again;
        Check(VirtualVolume::ReadEntries(Packed(found), again) && SameEntries(again, found),
              "entries read from a container do not survive being packed again");
    }
    return 0;
}
