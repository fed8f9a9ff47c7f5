#include "VirtualVolume.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <sys/stat.h>

namespace {
// A file is read into the container in steps of this size, each handed on to the archive library at once: large
// enough that a 20 MB attachment takes a few dozen reads.
constexpr qint64 ReadChunkSize = 1024 * 1024;
// Tar headers (with a pax extension for long or non-ASCII names) plus the closing blocks.
constexpr qint64 HeaderAllowance = 3 * 512;
constexpr qint64 ClosingAllowance = 2 * 512;

// The archive library converts names through the C library's current character set. Under a plain "C" locale it
// cannot represent non-ASCII names at all (and its pax writer then fails badly), so every call into it runs with a
// UTF-8 character set on the calling thread, whatever the process locale is.
class Utf8NamesScope
{
public:
    Utf8NamesScope()
    {
#if defined(Q_OS_UNIX)
        static const locale_t utf8 = [] {
            locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
            if (made == static_cast<locale_t>(nullptr)) {
                made = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(nullptr));
            }
            return made;
        }();
        if (utf8 != static_cast<locale_t>(nullptr)) {
            m_previous = uselocale(utf8);
        }
#endif
    }
    ~Utf8NamesScope()
    {
#if defined(Q_OS_UNIX)
        if (m_previous != static_cast<locale_t>(nullptr)) {
            uselocale(m_previous);
        }
#endif
    }
    Utf8NamesScope(const Utf8NamesScope&) = delete;
    Utf8NamesScope& operator=(const Utf8NamesScope&) = delete;

private:
#if defined(Q_OS_UNIX)
    locale_t m_previous = static_cast<locale_t>(nullptr);
#endif
};

// True when the size bytes at data lie inside buffer.
bool Holds(const QByteArray& buffer, const char* data, qsizetype size)
{
    const std::less_equal<const char*> notAfter;
    return notAfter(buffer.constData(), data) && notAfter(data + size, buffer.constData() + buffer.size());
}

QString ArchiveError(struct archive* a, const QString& fallback)
{
    const char* message = archive_error_string(a);
    return message != nullptr ? QString::fromUtf8(message) : fallback;
}

struct ReaderDeleter
{
    void operator()(struct archive* a) const { archive_read_free(a); }
};
using Reader = std::unique_ptr<struct archive, ReaderDeleter>;

Reader OpenReader(const QByteArray& container, QString& error)
{
    if (container.isEmpty()) {
        error = QStringLiteral("the container is empty");
        return nullptr;
    }
    Reader reader(archive_read_new());
    if (!reader) {
        error = QStringLiteral("out of memory");
        return nullptr;
    }
    // Only plain tar, nothing compressed and no other format: the less the reader understands, the less a broken
    // or hostile blob can make it do.
    archive_read_support_format_tar(reader.get());
    if (archive_read_open_memory(reader.get(), container.constData(), static_cast<size_t>(container.size())) !=
        ARCHIVE_OK) {
        error = ArchiveError(reader.get(), QStringLiteral("the container cannot be read"));
        return nullptr;
    }
    return reader;
}

// A number of a tar header (a field of octal digits, NUL or blank after them) or of a pax record (decimal digits, the
// whole text); -1 when the text holds no such number.
qint64 NumberIn(QByteArrayView text, int base)
{
    qsizetype i = 0;
    while (base == 8 && i < text.size() && text[i] == ' ') {
        ++i;
    }
    const qsizetype first = i;
    qint64 value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] < '0' + base; ++i) {
        if (value > std::numeric_limits<qint64>::max() / base - 1) {
            return -1;
        }
        value = value * base + (text[i] - '0');
    }
    const bool ended = i == text.size() || (base == 8 && (text[i] == '\0' || text[i] == ' '));
    return i > first && ended ? value : -1;
}

// The value of the last "path" record among a pax extension header's "length key=value" lines, kept in path; false
// when the records are not such lines.
bool PaxPath(QByteArrayView records, std::optional<QByteArray>& path)
{
    while (!records.isEmpty() && records.front() != '\0') {
        const qsizetype blank = records.indexOf(' ');
        const qint64 length = blank > 0 ? NumberIn(records.first(blank), 10) : -1;
        if (length <= blank + 1 || length > records.size() || records[length - 1] != '\n') {
            return false;
        }
        const QByteArrayView record = records.sliced(blank + 1, length - blank - 2);
        const qsizetype equals = record.indexOf('=');
        if (equals < 0) {
            return false;
        }
        if (record.first(equals) == QByteArrayView("path")) {
            path = record.sliced(equals + 1).toByteArray();
        }
        records = records.sliced(length);
    }
    return true;
}

// The name of the entry whose headers begin at position, as the bytes that were packed: the "path" record of its pax
// extension header, or else the name field of its own header. The archive library hands names back composed (and
// not even to one standard form), which would give two names that differ only in composition one file, and a
// decomposed name another name than the one listed. Nothing for headers that are not read this way (only what the
// container's writer makes is).
std::optional<QByteArray> PackedName(const QByteArray& container, qint64 position)
{
    // Where a tar header keeps what is read here.
    constexpr qsizetype Block = 512;
    constexpr qsizetype NameSize = 100;
    constexpr qsizetype SizeAt = 124;
    constexpr qsizetype SizeSize = 12;
    constexpr qsizetype TypeAt = 156;
    constexpr qsizetype MagicAt = 257;
    constexpr qsizetype PrefixAt = 345;
    const QByteArrayView bytes(container);
    std::optional<QByteArray> path;
    for (qint64 at = position; at >= 0 && at <= bytes.size() - Block;) {
        const QByteArrayView header = bytes.sliced(at, Block);
        const char type = header[TypeAt];
        if (type == 'x') {
            const qint64 size = NumberIn(header.sliced(SizeAt, SizeSize), 8);
            if (size < 0 || size > bytes.size() - at - Block || !PaxPath(bytes.sliced(at + Block, size), path)) {
                return std::nullopt;
            }
            at += Block + (size + Block - 1) / Block * Block;
            continue;
        }
        if (type != '0' && type != '\0') {
            return std::nullopt;
        }
        if (path.has_value()) {
            return path;
        }
        // A ustar name longer than the name field goes on in the prefix field, behind a "/" that no entry name holds.
        if (header.sliced(MagicAt, 5) == QByteArrayView("ustar") && header[PrefixAt] != '\0') {
            return std::nullopt;
        }
        const QByteArrayView name = header.first(NameSize);
        const qsizetype end = name.indexOf('\0');
        return (end < 0 ? name : name.first(end)).toByteArray();
    }
    return std::nullopt;
}

// The next entry's name after checking that it is a plain file with a valid name. Returns 1 for an entry, 0 at the
// end, -1 on an error.
int NextEntry(const QByteArray& container, struct archive* a, struct archive_entry*& entry, QString& name,
              QString& error)
{
    const int rc = archive_read_next_header(a, &entry);
    if (rc == ARCHIVE_EOF) {
        return 0;
    }
    if (rc != ARCHIVE_OK && rc != ARCHIVE_WARN) {
        error = ArchiveError(a, QStringLiteral("the container is damaged"));
        return -1;
    }
    const std::optional<QByteArray> packed = PackedName(container, archive_read_header_position(a));
    if (!packed.has_value()) {
        error = QStringLiteral("the container holds a name that cannot be read");
        return -1;
    }
    // Decoded as it stands: a byte-order mark at the start of a name is a character of it.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    name = utf8.decode(*packed);
    if (utf8.hasError()) {
        error = QStringLiteral("the container holds a name that is not UTF-8");
        return -1;
    }
    if (!VirtualVolume::IsValidEntryName(name)) {
        error = QStringLiteral("the container holds the invalid name \"%1\"").arg(name);
        return -1;
    }
    if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry) != nullptr ||
        archive_entry_symlink(entry) != nullptr) {
        error = QStringLiteral("the container entry \"%1\" is not a plain file").arg(name);
        return -1;
    }
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) < 0) {
        error = QStringLiteral("the container entry \"%1\" has an invalid size").arg(name);
        return -1;
    }
    // Every byte of an attachment is stored: an entry with holes could declare terabytes in a few bytes.
    if (archive_entry_sparse_count(entry) > 0) {
        error = QStringLiteral("the container entry \"%1\" is sparse").arg(name);
        return -1;
    }
    return 1;
}

// Checks every entry of the container without handing out any content.
bool CheckedNames(const QByteArray& container, QStringList& names, QString& error)
{
    Reader reader = OpenReader(container, error);
    if (!reader) {
        return false;
    }
    names.clear();
    // Looked up once per entry: a container may hold a hundred thousand of them.
    QSet<QString> seen;
    for (;;) {
        struct archive_entry* entry = nullptr;
        QString name;
        const int next = NextEntry(container, reader.get(), entry, name, error);
        if (next < 0) {
            return false;
        }
        if (next == 0) {
            return true;
        }
        // Skipping reads through the entry's data, so a truncated container is found here as well.
        if (archive_read_data_skip(reader.get()) != ARCHIVE_OK) {
            error = ArchiveError(reader.get(), QStringLiteral("the container is damaged"));
            return false;
        }
        // Unpacked, the second file of a name would replace the first: two attachments would become one.
        if (seen.contains(name)) {
            error = QStringLiteral("the container holds the name \"%1\" twice").arg(name);
            return false;
        }
        seen.insert(name);
        names.append(name);
    }
}

// Hands the data blocks of the current entry to sink(offset, data, size); blocks point into the container itself.
template <typename Sink> bool ForEachBlock(struct archive* a, Sink sink, QString& error)
{
    for (;;) {
        const void* buffer = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int rc = archive_read_data_block(a, &buffer, &size, &offset);
        if (rc == ARCHIVE_EOF) {
            return true;
        }
        if (rc != ARCHIVE_OK && rc != ARCHIVE_WARN) {
            error = ArchiveError(a, QStringLiteral("the container is damaged"));
            return false;
        }
        if (!sink(static_cast<qint64>(offset), static_cast<const char*>(buffer), static_cast<qint64>(size))) {
            return false;
        }
    }
}

QString ShortEntryMessage(const QString& name)
{
    return QStringLiteral("the container entry \"%1\" holds less data than its declared size").arg(name);
}

void SetError(QString* target, const QString& message)
{
    if (target != nullptr) {
        *target = message;
    }
}

// CheckedNames for the public calls, which report the reason only when asked for it.
bool CheckAllNames(const QByteArray& container, QStringList& names, QString* error)
{
    QString message;
    if (!CheckedNames(container, names, message)) {
        SetError(error, message);
        return false;
    }
    return true;
}
} // namespace

struct VirtualVolume::Writer
{
    struct archive* Archive = nullptr;
    struct archive_entry* Entry = nullptr;
    // The container is built in Buffer, of which the first Used bytes are written and the rest is room, so that a
    // file can be read straight into the place where the container needs its bytes.
    QByteArray Buffer;
    qsizetype Used = 0;

    ~Writer()
    {
        const Utf8NamesScope utf8Names;
        if (Entry != nullptr) {
            archive_entry_free(Entry);
        }
        if (Archive != nullptr) {
            archive_write_free(Archive);
        }
    }

    // Room for at least bytes more after what is written; the buffer grows by half at least, so that many small
    // entries do not move it again and again.
    void MakeRoom(qint64 bytes)
    {
        const qint64 needed = static_cast<qint64>(Used) + bytes;
        if (needed > Buffer.size()) {
            SetSize(std::max<qint64>(needed, Buffer.size() + Buffer.size() / 2));
        }
    }

    // Exactly size bytes: growing by resizing alone would round a 20 MB container up to 32 MB, which the allocator
    // then hands out as fresh pages every time.
    void SetSize(qint64 size)
    {
        Buffer.reserve(static_cast<qsizetype>(size));
        Buffer.resize(static_cast<qsizetype>(size));
    }

    // Where the next bytes of the container go; room for them must have been made.
    char* End() { return Buffer.data() + Used; }

    static la_ssize_t Append(struct archive*, void* clientData, const void* buffer, size_t length)
    {
        auto* writer = static_cast<Writer*>(clientData);
        const char* source = static_cast<const char*>(buffer);
        const auto size = static_cast<qsizetype>(length);
        if (size == 0) {
            return 0;
        }
        const bool inside = Holds(writer->Buffer, source, size);
        if (inside && source == writer->End()) {
            // Read in place by AddFile: the bytes are already where they belong.
            writer->Used += size;
            return static_cast<la_ssize_t>(length);
        }
        // Bytes from elsewhere in the buffer are found again after it has grown.
        const qsizetype offset = inside ? source - writer->Buffer.constData() : 0;
        writer->MakeRoom(size);
        if (inside) {
            source = writer->Buffer.constData() + offset;
        }
        std::memmove(writer->End(), source, length);
        writer->Used += size;
        return static_cast<la_ssize_t>(length);
    }
};

VirtualVolume::VirtualVolume() : m_writer(std::make_unique<Writer>())
{
    const Utf8NamesScope utf8Names;
    struct archive* a = archive_write_new();
    if (a == nullptr) {
        Fail(QStringLiteral("out of memory"));
        return;
    }
    m_writer->Archive = a;
    // No blocking: every header and data piece goes straight into the container, and the end is not padded.
    if (archive_write_set_format_pax_restricted(a) != ARCHIVE_OK || archive_write_add_filter_none(a) != ARCHIVE_OK ||
        archive_write_set_bytes_per_block(a, 0) != ARCHIVE_OK ||
        archive_write_open(a, m_writer.get(), nullptr, &Writer::Append, nullptr) != ARCHIVE_OK) {
        Fail(ArchiveError(a, QStringLiteral("the container cannot be started")));
        return;
    }
    m_writer->Entry = archive_entry_new();
    if (m_writer->Entry == nullptr) {
        Fail(QStringLiteral("out of memory"));
    }
}

VirtualVolume::~VirtualVolume() = default;

bool VirtualVolume::IsValidEntryName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        return false;
    }
    // Stored as UTF-8, which holds no half of a surrogate pair; unpacked as a file, whose name the usual file systems
    // keep to 255 bytes.
    constexpr qsizetype LongestFileName = 255;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0)) &&
           name.isValidUtf16() && name.toUtf8().size() <= LongestFileName;
}

void VirtualVolume::Reserve(qint64 expectedBytes)
{
    if (expectedBytes > m_writer->Buffer.size() && expectedBytes < std::numeric_limits<qsizetype>::max() / 2) {
        m_writer->SetSize(expectedBytes);
    }
}

bool VirtualVolume::Fail(const QString& message)
{
    if (m_error.isEmpty()) {
        m_error = message;
    }
    return false;
}

bool VirtualVolume::BeginEntry(const QString& name, qint64 size, qint64 modificationSecs)
{
    const Utf8NamesScope utf8Names;
    if (!m_error.isEmpty()) {
        return false;
    }
    if (m_finished) {
        return Fail(QStringLiteral("the container is already closed"));
    }
    if (!IsValidEntryName(name)) {
        return Fail(QStringLiteral("\"%1\" cannot be a name in a container").arg(name));
    }
    if (m_names.contains(name)) {
        return Fail(QStringLiteral("\"%1\" is already in the container").arg(name));
    }
    m_names.insert(name);
    struct archive_entry* entry = m_writer->Entry;
    archive_entry_clear(entry);
    const QByteArray utf8 = name.toUtf8();
    archive_entry_copy_pathname(entry, utf8.constData());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, size);
    archive_entry_set_mtime(entry, static_cast<time_t>(std::max<qint64>(modificationSecs, 0)), 0);
    // Grow once for the whole entry rather than in steps while its data arrives.
    m_writer->MakeRoom(size + HeaderAllowance + utf8.size() + ClosingAllowance);
    if (archive_write_header(m_writer->Archive, entry) != ARCHIVE_OK) {
        return Fail(ArchiveError(m_writer->Archive, QStringLiteral("\"%1\" cannot be added").arg(name)));
    }
    return true;
}

bool VirtualVolume::AddData(const QString& name, const QByteArray& content)
{
    const Utf8NamesScope utf8Names;
    if (!BeginEntry(name, content.size(), 0)) {
        return false;
    }
    if (!content.isEmpty() &&
        archive_write_data(m_writer->Archive, content.constData(), static_cast<size_t>(content.size())) !=
            static_cast<la_ssize_t>(content.size())) {
        return Fail(ArchiveError(m_writer->Archive, QStringLiteral("\"%1\" cannot be added").arg(name)));
    }
    ++m_entryCount;
    return true;
}

bool VirtualVolume::AddFile(const QString& name, const QString& sourcePath, qint64* storedBytes)
{
    const Utf8NamesScope utf8Names;
    if (!m_error.isEmpty()) {
        return false;
    }
    QFile file(sourcePath);
    // Unbuffered: the bytes go from the file straight into the container.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return Fail(QStringLiteral("\"%1\" cannot be read: %2").arg(name, file.errorString()));
    }
    const qint64 size = file.size();
    // The time as the file system keeps it, in seconds since the epoch: the file information's local date and time
    // turn some old times (a file dated at the epoch, in a zone whose offset has changed since) into others.
    struct stat status = {};
    if (::fstat(file.handle(), &status) != 0) {
        return Fail(
            QStringLiteral("\"%1\" cannot be read: %2").arg(name, QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (!BeginEntry(name, size, static_cast<qint64>(status.st_mtime))) {
        return false;
    }
    qint64 written = 0;
    while (written < size) {
        const qint64 step = std::min<qint64>(ReadChunkSize, size - written);
        m_writer->MakeRoom(step);
        char* place = m_writer->End();
        const qint64 got = file.read(place, step);
        if (got <= 0) {
            // A file that shrank or failed while being read would leave a container whose entry is padded with
            // zeros in place of the missing content.
            return Fail(QStringLiteral("\"%1\" cannot be read completely: %2").arg(name, file.errorString()));
        }
        if (archive_write_data(m_writer->Archive, place, static_cast<size_t>(got)) != static_cast<la_ssize_t>(got)) {
            return Fail(ArchiveError(m_writer->Archive, QStringLiteral("\"%1\" cannot be added").arg(name)));
        }
        written += got;
    }
    ++m_entryCount;
    if (storedBytes != nullptr) {
        *storedBytes = size;
    }
    return true;
}

bool VirtualVolume::Finish()
{
    const Utf8NamesScope utf8Names;
    if (!m_error.isEmpty()) {
        return false;
    }
    if (m_finished) {
        return true;
    }
    if (archive_write_close(m_writer->Archive) != ARCHIVE_OK) {
        return Fail(ArchiveError(m_writer->Archive, QStringLiteral("the container cannot be closed")));
    }
    m_writer->Buffer.truncate(m_writer->Used);
    m_container.swap(m_writer->Buffer);
    m_finished = true;
    return true;
}

QByteArray VirtualVolume::TakeContainer()
{
    QByteArray container;
    container.swap(m_container);
    return container;
}

bool VirtualVolume::ListEntries(const QByteArray& container, QStringList& names, QString* error)
{
    const Utf8NamesScope utf8Names;
    QStringList checked;
    if (!CheckAllNames(container, checked, error)) {
        return false;
    }
    names = checked;
    return true;
}

bool VirtualVolume::ReadEntries(const QByteArray& container, QList<Entry>& entries, QString* error)
{
    const Utf8NamesScope utf8Names;
    QStringList names;
    if (!CheckAllNames(container, names, error)) {
        return false;
    }
    QString message;
    Reader reader = OpenReader(container, message);
    if (!reader) {
        SetError(error, message);
        return false;
    }
    QList<Entry> result;
    result.reserve(names.size());
    for (;;) {
        struct archive_entry* header = nullptr;
        QString name;
        const int next = NextEntry(container, reader.get(), header, name, message);
        if (next < 0) {
            SetError(error, message);
            return false;
        }
        if (next == 0) {
            break;
        }
        Entry entry{name, QByteArray()};
        // The size in the header cannot be trusted further than the bytes that are really there.
        entry.Content.reserve(static_cast<qsizetype>(
            std::clamp<qint64>(archive_entry_size(header), 0, static_cast<qint64>(container.size()))));
        const bool read = ForEachBlock(
            reader.get(),
            [&](qint64 offset, const char* data, qint64 size) {
                if (offset != entry.Content.size()) {
                    message = QStringLiteral("the container entry \"%1\" is damaged").arg(name);
                    return false;
                }
                entry.Content.append(data, static_cast<qsizetype>(size));
                return true;
            },
            message);
        if (read && entry.Content.size() != archive_entry_size(header)) {
            message = ShortEntryMessage(name);
        }
        if (!read || !message.isEmpty()) {
            SetError(error, message);
            return false;
        }
        result.append(std::move(entry));
    }
    entries = std::move(result);
    return true;
}

bool VirtualVolume::ExtractTo(const QByteArray& container, const QString& targetFolder, QStringList* names,
                              QString* error)
{
    const Utf8NamesScope utf8Names;
    QStringList checked;
    // Every name is checked before the first file is written.
    if (!CheckAllNames(container, checked, error)) {
        return false;
    }
    if (!QDir().mkpath(targetFolder) || !QFileInfo(targetFolder).isDir()) {
        SetError(error, QStringLiteral("the folder \"%1\" cannot be made").arg(targetFolder));
        return false;
    }
    const QString root = QDir::cleanPath(QFileInfo(targetFolder).absoluteFilePath());
    QString message;
    Reader reader = OpenReader(container, message);
    if (!reader) {
        SetError(error, message);
        return false;
    }

    QStringList written;
    // The files written so far, by device and inode. Looked up once per entry: a container may hold a hundred thousand.
    QSet<std::pair<quint64, quint64>> writtenFiles;
    auto fail = [&](const QString& text) {
        for (const QString& path : std::as_const(written)) {
            QFile::remove(path);
        }
        SetError(error, text);
        return false;
    };

    for (;;) {
        struct archive_entry* header = nullptr;
        QString name;
        const int next = NextEntry(container, reader.get(), header, name, message);
        if (next < 0) {
            return fail(message);
        }
        if (next == 0) {
            break;
        }
        const QString path = QDir::cleanPath(root + QLatin1Char('/') + name);
        if (QFileInfo(path).absolutePath() != root) {
            return fail(QStringLiteral("the container entry \"%1\" leads outside its folder").arg(name));
        }
        const QFileInfo existing(path);
        if (existing.isSymLink()) {
            // Writing through a link would change the file it points to, wherever that is.
            QFile::remove(path);
        } else if (existing.isDir()) {
            return fail(QStringLiteral("\"%1\" is a folder").arg(name));
        }
        QFile file(path);
        const auto cannotWrite = [&] {
            return QStringLiteral("\"%1\" cannot be written: %2").arg(name, file.errorString());
        };
        // Attachments are the user's plaintext: readable by the owner only.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            return fail(cannotWrite());
        }
#if defined(Q_OS_UNIX)
        // Names are unique, but a file system may take two of them for one file (letter case or composition ignored),
        // and a hard link makes two names one file: writing on would leave one file for two attachments.
        struct stat status = {};
        if (::fstat(file.handle(), &status) == 0) {
            const std::pair<quint64, quint64> identity{status.st_dev, status.st_ino};
            if (writtenFiles.contains(identity)) {
                file.close();
                return fail(QStringLiteral("\"%1\" would be written into the file of another entry").arg(name));
            }
            writtenFiles.insert(identity);
        }
#endif
        written.append(path);
        qint64 position = 0;
        const bool copied = ForEachBlock(
            reader.get(),
            [&](qint64 offset, const char* data, qint64 size) {
                if (offset != position) {
                    message = QStringLiteral("the container entry \"%1\" is damaged").arg(name);
                    return false;
                }
                if (file.write(data, size) != size) {
                    message = cannotWrite();
                    return false;
                }
                position = offset + size;
                return true;
            },
            message);
        // Data shorter than the declared size is refused rather than padded: the file would not be what was stored.
        if (copied && position != archive_entry_size(header)) {
            file.close();
            return fail(ShortEntryMessage(name));
        }
        if (!copied || !file.flush()) {
            if (copied) {
                message = cannotWrite();
            }
            file.close();
            return fail(message);
        }
        file.close();
        if (file.error() != QFileDevice::NoError) {
            return fail(cannotWrite());
        }
    }
    if (names != nullptr) {
        *names = checked;
    }
    return true;
}
