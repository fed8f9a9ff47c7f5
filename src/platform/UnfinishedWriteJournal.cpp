#include "UnfinishedWriteJournal.h"

#include "AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSet>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QMutex JournalLock;
QString JournalFolder;
// The entries of this process's writers still at work; the sweep leaves them.
QSet<QString> OwnEntries;

#ifdef Q_OS_UNIX
// An entry holds a path of at most PATH_MAX bytes and two numbers; anything longer is no entry.
constexpr qsizetype EntryLimit = 8192;

bool IsOwnEntry(const QString& entry)
{
    const QMutexLocker locker(&JournalLock);
    return OwnEntries.contains(entry);
}

void MarkOwnEntry(const QString& entry, bool own)
{
    const QMutexLocker locker(&JournalLock);
    if (own) {
        OwnEntries.insert(entry);
    } else {
        OwnEntries.remove(entry);
    }
}

// "<device> <inode>", a line break and the temporary file's absolute path as the system spells it; the path comes last
// and is taken whole, since a name may hold a line break.
QByteArray EntryText(const QByteArray& temporaryPath, const struct stat& status)
{
    return QByteArray::number(quint64(status.st_dev)) + ' ' + QByteArray::number(quint64(status.st_ino)) + '\n' +
           temporaryPath;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (step < 0 && errno == EINTR) {
            continue;
        }
        if (step <= 0) {
            return false;
        }
        written += step;
    }
    return true;
}

// The content of the regular file at path (never followed through a link); empty when it cannot be read or is too
// long for an entry.
QByteArray ReadEntry(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return QByteArray();
    }
    QByteArray text(EntryLimit + 1, Qt::Uninitialized);
    struct stat status
    {
    };
    qsizetype length = 0;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        while (length < text.size()) {
            const ssize_t step = ::read(fd, text.data() + length, size_t(text.size() - length));
            if (step < 0 && errno == EINTR) {
                continue;
            }
            if (step <= 0) {
                break;
            }
            length += step;
        }
    }
    ::close(fd);
    text.truncate(length <= EntryLimit ? length : 0);
    return text;
}

enum class Sweep
{
    Removed,
    // The recorded file is not there any more, or another file took its name: nothing of the writer's is left.
    Gone,
    // A running writer holds the file, or it could not be removed: the entry stays.
    Kept
};

// Removes the temporary file that text records, when the file at its path is still that very file and no writer
// holds it, together with the engine's journal beside it.
Sweep RemoveRecordedFile(const QByteArray& text)
{
    const qsizetype lineEnd = text.indexOf('\n');
    if (lineEnd < 0) {
        return Sweep::Gone;
    }
    const QList<QByteArray> numbers = text.left(lineEnd).split(' ');
    const QByteArray path = text.mid(lineEnd + 1);
    bool deviceRead = false;
    bool inodeRead = false;
    const quint64 device = numbers.value(0).toULongLong(&deviceRead);
    const quint64 inode = numbers.value(1).toULongLong(&inodeRead);
    if (numbers.size() != 2 || !deviceRead || !inodeRead || !path.startsWith('/') || path.contains('\0') ||
        !path.endsWith(QFile::encodeName(AtomicFileWriter::UnfinishedSuffix()))) {
        return Sweep::Gone;
    }
    const QByteArray engineJournal = path + AtomicFileWriter::EngineJournalSuffix();
    const auto removeEngineJournal = [&engineJournal]() {
        struct stat status
        {
        };
        return ::lstat(engineJournal.constData(), &status) != 0 || !S_ISREG(status.st_mode) ||
               ::unlink(engineJournal.constData()) == 0 || errno == ENOENT;
    };
    // Never through a link put in the file's place, and without waiting on anything that is no plain file.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // The writer was killed after its file went but before its engine's journal did.
        if (errno == ENOENT) {
            return removeEngineJournal() ? Sweep::Gone : Sweep::Kept;
        }
        return Sweep::Gone;
    }
    struct stat status
    {
    };
    Sweep result = Sweep::Gone;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && quint64(status.st_dev) == device &&
        quint64(status.st_ino) == inode) {
        struct stat named
        {
        };
        // Its writer holds the lock while it writes; only what nobody holds is a leftover. Locked, the path is looked
        // at once more, so that what goes is the very file that was checked.
        const bool abandoned = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        const bool same =
            ::lstat(path.constData(), &named) == 0 && named.st_dev == status.st_dev && named.st_ino == status.st_ino;
        if (!abandoned) {
            result = Sweep::Kept;
        } else if (same) {
            result = removeEngineJournal() && ::unlink(path.constData()) == 0 ? Sweep::Removed : Sweep::Kept;
        }
    }
    ::close(fd);
    return result;
}
#endif

} // namespace

void UnfinishedWriteJournal::SetFolder(const QString& folder)
{
    const QMutexLocker locker(&JournalLock);
    JournalFolder = folder;
}

QString UnfinishedWriteJournal::Folder()
{
    const QMutexLocker locker(&JournalLock);
    return JournalFolder;
}

QString UnfinishedWriteJournal::Record(const QByteArray& temporaryPath, int descriptor)
{
#ifdef Q_OS_UNIX
    const QString folder = Folder();
    struct stat status
    {
    };
    if (folder.isEmpty() || ::fstat(descriptor, &status) != 0) {
        return QString();
    }
    const QByteArray text = EntryText(temporaryPath, status);
    for (int attempt = 0; attempt < 4; ++attempt) {
        const QString entry = QDir(folder).filePath(
            QStringLiteral("%1.entry").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
        const QByteArray nativeEntry = QFile::encodeName(entry);
        // Known as this process's before it exists, so that a sweep never takes it for a killed writer's.
        MarkOwnEntry(entry, true);
        const int fd = ::open(nativeEntry.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            const int openError = errno;
            MarkOwnEntry(entry, false);
            if (openError == ENOENT) {
                // The journal lists the user's files: only its owner may look in.
                ::mkdir(QFile::encodeName(folder).constData(), 0700);
                continue;
            }
            if (openError == EEXIST) {
                continue;
            }
            return QString();
        }
        const bool written = WriteAll(fd, text);
        ::close(fd);
        if (!written) {
            ::unlink(nativeEntry.constData());
            MarkOwnEntry(entry, false);
            return QString();
        }
        return entry;
    }
#else
    Q_UNUSED(temporaryPath)
    Q_UNUSED(descriptor)
#endif
    return QString();
}

void UnfinishedWriteJournal::Forget(const QString& entry)
{
#ifdef Q_OS_UNIX
    if (entry.isEmpty()) {
        return;
    }
    ::unlink(QFile::encodeName(entry).constData());
    MarkOwnEntry(entry, false);
#else
    Q_UNUSED(entry)
#endif
}

void UnfinishedWriteJournal::Abandon(const QString& entry)
{
#ifdef Q_OS_UNIX
    if (!entry.isEmpty()) {
        MarkOwnEntry(entry, false);
    }
#else
    Q_UNUSED(entry)
#endif
}

int UnfinishedWriteJournal::RemoveLeftovers()
{
    int removed = 0;
#ifdef Q_OS_UNIX
    const QString folder = Folder();
    if (folder.isEmpty()) {
        return 0;
    }
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString entry = dir.filePath(name);
        const QByteArray nativeEntry = QFile::encodeName(entry);
        struct stat status
        {
        };
        if (IsOwnEntry(entry) || ::lstat(nativeEntry.constData(), &status) != 0 || S_ISDIR(status.st_mode)) {
            continue;
        }
        const Sweep sweep = RemoveRecordedFile(ReadEntry(nativeEntry));
        if (sweep == Sweep::Removed) {
            ++removed;
        }
        if (sweep != Sweep::Kept) {
            ::unlink(nativeEntry.constData());
        }
    }
#endif
    return removed;
}
