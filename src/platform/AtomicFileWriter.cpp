#include "AtomicFileWriter.h"

#include "BoundedFileName.h"
#include "UnfinishedWriteJournal.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <filesystem>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The random part: 64 bits in base 36 take at most 13 letters and digits.
constexpr qsizetype RandomLimit = 13;
// Links followed before the chain counts as a loop, as the system counts them.
constexpr int LinkLimit = 40;

// The temporary files of the writers alive in this process. A second writer of the same target (an RTF export keeps
// its body in one while the file itself is written) must not take them for what a killed write left behind.
QMutex LiveTemporariesLock;
QSet<QString> LiveTemporaries;

void MarkTemporaryLive(const QString& path, bool live)
{
    const QMutexLocker locker(&LiveTemporariesLock);
    if (live) {
        LiveTemporaries.insert(path);
    } else {
        LiveTemporaries.remove(path);
    }
}

// Removes a leftover temporary file, unless a writer of this process still writes it.
bool RemoveLeftover(const QString& path)
{
    {
        const QMutexLocker locker(&LiveTemporariesLock);
        if (LiveTemporaries.contains(path)) {
            return false;
        }
    }
    return QFile::remove(path);
}

// What every temporary name of a target starts with, within the name limit whatever the target's name.
QString UnfinishedPrefix(const QString& targetName)
{
    return BoundedFileName::Prefix(targetName,
                                   RandomLimit + BoundedFileName::Bytes(AtomicFileWriter::UnfinishedSuffix()));
}

// A name that no other writer picks: the target's prefix, a random part and the unfinished suffix.
QString TemporaryPathFor(const QString& targetPath)
{
    const QFileInfo target(targetPath);
    const quint64 random = QRandomGenerator::global()->generate64();
    return target.dir().filePath(UnfinishedPrefix(target.fileName()) + QString::number(random, 36) +
                                 AtomicFileWriter::UnfinishedSuffix());
}

// Where the random part of a temporary file's name starts ("<prefix><random part><suffix>", the prefix ending in a
// dot); -1 for a name of another form.
qsizetype RandomPartStart(const QString& name)
{
    const QString suffix = AtomicFileWriter::UnfinishedSuffix();
    if (!name.endsWith(suffix)) {
        return -1;
    }
    const QStringView rest = QStringView(name).chopped(suffix.size());
    const qsizetype start = rest.lastIndexOf(QLatin1Char('.')) + 1;
    const QStringView random = rest.mid(start);
    const bool isRandom = !random.isEmpty() && random.size() <= RandomLimit &&
                          std::all_of(random.begin(), random.end(),
                                      [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z'); });
    return start > 0 && isRandom ? start : -1;
}

// The file that path names once the symbolic links at its end are followed; it need not exist. Empty, with the
// system's reason, for a loop or a link that cannot be read.
QString FollowLinks(const QString& path, QString* error)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int followed = 0; followed <= LinkLimit; ++followed) {
#ifdef Q_OS_UNIX
        const QByteArray native = QFile::encodeName(current);
        struct stat status
        {
        };
        if (::lstat(native.constData(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return current;
        }
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(native.constData(), target.data(), size_t(target.size()));
        if (length < 0) {
            *error = qt_error_string(errno);
            return QString();
        }
        target.truncate(qsizetype(length));
        const QString next = QFile::decodeName(target);
        // A relative link is read from the link's own folder, as the system reads it.
        current = QDir::isAbsolutePath(next) ? next : current.left(current.lastIndexOf(QLatin1Char('/')) + 1) + next;
#else
        const QFileInfo info(current);
        if (!info.isSymLink()) {
            return current;
        }
        current = info.symLinkTarget();
#endif
    }
    *error = qt_error_string(ELOOP);
    return QString();
}

#ifdef Q_OS_UNIX
bool SyncPath(const QString& path, int flags, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) {
        *error = qt_error_string(errno);
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    ::close(fd);
    if (!synced) {
        *error = qt_error_string(syncError);
    }
    return synced;
}

// Gives the new file at fd what the replaced file had: its owner and group where the process may set them, then its
// mode. A group that cannot be kept takes the group's rights with it, so that the user's own group never gains what
// another group had. Set-id bits are not carried over to new content.
void TakeOverAttributes(int fd, const struct stat& replaced)
{
    struct stat created
    {
    };
    if (::fstat(fd, &created) != 0) {
        return;
    }
    mode_t mode = replaced.st_mode & 0777;
    if (created.st_uid != replaced.st_uid || created.st_gid != replaced.st_gid) {
        const bool groupKept =
            ::fchown(fd, replaced.st_uid, replaced.st_gid) == 0 || ::fchown(fd, uid_t(-1), replaced.st_gid) == 0;
        if (!groupKept) {
            mode &= ~mode_t(S_IRWXG);
        }
    }
    ::fchmod(fd, mode);
}
#endif

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString& targetPath, Access access)
    : m_targetPath(QFileInfo(targetPath).absoluteFilePath()), m_access(access)
{
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (!m_committed) {
        Discard();
    }
}

bool AtomicFileWriter::Open()
{
    m_error.clear();
    QString reason;
    const QString target = FollowLinks(m_targetPath, &reason);
    if (target.isEmpty()) {
        return Fail(reason);
    }
    m_targetPath = target;
    // A killed write to this file left its temporary file beside it; this write makes that one useless.
    RemoveUnfinishedOf(m_targetPath);
#ifdef Q_OS_UNIX
    const QByteArray nativeTarget = QFile::encodeName(m_targetPath);
    struct stat replaced
    {
    };
    const bool replacing = ::stat(nativeTarget.constData(), &replaced) == 0;
    // The rename would replace even a file the user may not write; an ordinary save could not.
    if (replacing && ::faccessat(AT_FDCWD, nativeTarget.constData(), W_OK, AT_EACCESS) != 0) {
        return Fail(qt_error_string(errno));
    }
#else
    const QFileInfo replaced(m_targetPath);
    if (replaced.exists() && !replaced.isWritable()) {
        return Fail(qt_error_string(EACCES));
    }
#endif
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString candidate = TemporaryPathFor(m_targetPath);
#ifdef Q_OS_UNIX
        // The kernel applies the umask to 0666; an owner-only file is never readable by others, not even briefly.
        const mode_t mode = m_access == Access::OwnerOnly ? 0600 : 0666;
        const int fd = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return Fail(qt_error_string(errno));
        }
        if (replacing) {
            TakeOverAttributes(fd, replaced);
        }
        m_temporaryPath = candidate;
        MarkTemporaryLive(candidate, true);
        m_journalEntry = UnfinishedWriteJournal::Record(candidate, fd);
        m_file.setFileName(candidate);
        if (!m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return Fail(m_file.errorString());
        }
        return true;
#else
        m_file.setFileName(candidate);
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_temporaryPath = candidate;
            MarkTemporaryLive(candidate, true);
            if (replaced.exists()) {
                m_file.setPermissions(replaced.permissions());
            } else if (m_access == Access::OwnerOnly) {
                m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            }
            return true;
        }
        if (!QFile::exists(candidate)) {
            return Fail(m_file.errorString());
        }
#endif
    }
    return Fail(QStringLiteral("no free temporary name beside ") + QDir::toNativeSeparators(m_targetPath));
}

bool AtomicFileWriter::Commit()
{
    if (m_temporaryPath.isEmpty()) {
        return Fail(m_error.isEmpty() ? QStringLiteral("the file was not opened") : m_error);
    }
    if (m_file.isOpen()) {
        // A buffered file reports a full disk only when its buffer goes out, so the flush is the write's last check.
        // The buffer goes out past writeData; a write that the system took only in part leaves its reason in errno
        // while the file itself knows none.
        errno = 0;
        const bool flushed = m_file.error() == QFileDevice::NoError && m_file.flush();
        const int flushError = errno;
        if (m_file.HadShortWrite()) {
            return Fail(m_file.ShortWriteReason());
        }
        if (!flushed) {
            return Fail(flushError != 0 ? qt_error_string(flushError) : m_file.errorString());
        }
#ifdef Q_OS_UNIX
        if (::fsync(m_file.handle()) != 0) {
            return Fail(qt_error_string(errno));
        }
#endif
        m_file.close();
    }
#ifdef Q_OS_UNIX
    else if (QString reason; !SyncPath(m_temporaryPath, O_RDONLY, &reason)) {
        return Fail(reason);
    }
    if (::rename(QFile::encodeName(m_temporaryPath).constData(), QFile::encodeName(m_targetPath).constData()) != 0) {
        return Fail(qt_error_string(errno));
    }
    // The rename lasts a power loss only once the folder is on the disk too; a file system that cannot sync a folder
    // has nothing more to do.
    QString ignored;
    SyncPath(QFileInfo(m_targetPath).absolutePath(), O_RDONLY | O_DIRECTORY, &ignored);
#else
    std::error_code renameError;
    std::filesystem::rename(m_temporaryPath.toStdWString(), m_targetPath.toStdWString(), renameError);
    if (renameError) {
        return Fail(QString::fromStdString(renameError.message()));
    }
#endif
    m_committed = true;
    MarkTemporaryLive(m_temporaryPath, false);
    m_temporaryPath.clear();
    UnfinishedWriteJournal::Forget(m_journalEntry);
    m_journalEntry.clear();
    return true;
}

void AtomicFileWriter::Discard()
{
    if (m_file.isOpen()) {
        m_file.close();
    }
    if (!m_temporaryPath.isEmpty()) {
        QFile::remove(m_temporaryPath);
        MarkTemporaryLive(m_temporaryPath, false);
        m_temporaryPath.clear();
    }
    // Only once the file is gone: an entry must outlast the file it names.
    UnfinishedWriteJournal::Forget(m_journalEntry);
    m_journalEntry.clear();
}

qint64 AtomicFileWriter::CheckedFile::writeData(const char* data, qint64 length)
{
    errno = 0;
    const qint64 written = QFile::writeData(data, length);
    if (written != length && m_shortWriteReason.isNull()) {
        // The system took part of the bytes and refused the rest; errno holds its reason for the refusal.
        m_shortWriteReason = errno != 0 ? qt_error_string(errno) : errorString();
    }
    return written;
}

bool AtomicFileWriter::Fail(const QString& reason)
{
    m_error = reason;
    Discard();
    return false;
}

bool AtomicFileWriter::WriteWhole(const QString& targetPath, const QByteArray& bytes, Access access, QString* error)
{
    AtomicFileWriter writer(targetPath, access);
    bool done = writer.Open();
    if (done && writer.Device().write(bytes) != bytes.size()) {
        done = false;
        writer.Fail(writer.WriteErrorString());
    }
    done = done && writer.Commit();
    if (!done && error != nullptr) {
        *error = writer.ErrorString();
    }
    return done;
}

int AtomicFileWriter::RemoveUnfinished(const QString& folder, const QString& namePrefix)
{
    int removed = 0;
    const QDir dir(folder);
    // Compared by hand rather than through a name pattern: a target's name may hold the pattern's own characters.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (name.startsWith(namePrefix) && RandomPartStart(name) >= namePrefix.size() &&
            RemoveLeftover(dir.filePath(name))) {
            ++removed;
        }
    }
    return removed;
}

bool AtomicFileWriter::IsUnfinishedOf(const QString& name, const QString& targetName)
{
    // The random part follows the prefix directly: a longer target's name that starts alike is not this one.
    const QString prefix = UnfinishedPrefix(targetName);
    return name.startsWith(prefix) && RandomPartStart(name) == prefix.size();
}

int AtomicFileWriter::RemoveUnfinishedOf(const QString& targetPath)
{
    QString ignored;
    const QString target = FollowLinks(targetPath, &ignored);
    if (target.isEmpty()) {
        return 0;
    }
    const QFileInfo file(target);
    const QDir dir = file.absoluteDir();
    int removed = 0;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (IsUnfinishedOf(name, file.fileName()) && RemoveLeftover(dir.filePath(name))) {
            ++removed;
        }
    }
    return removed;
}

void AtomicFileWriter::ReportFileSizeLimitAsError()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}
