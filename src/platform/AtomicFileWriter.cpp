#include "AtomicFileWriter.h"

#include "AdvisoryFileLock.h"
#include "BoundedFileName.h"
#include "UnfinishedWriteJournal.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace {

// The random part: 64 bits in base 36 take at most 13 letters and digits.
constexpr qsizetype RandomLimit = 13;
// Links followed before the chain counts as a loop, as the system counts them.
constexpr int LinkLimit = 40;

// A name beside the target that no other writer picks: the target's name (cut to keep the whole within the limit, the
// engine's journal name included), a random part and the unfinished suffix.
QByteArray TemporaryNameFor(const QByteArray& targetName)
{
    const qsizetype rest = RandomLimit + BoundedFileName::Bytes(AtomicFileWriter::UnfinishedSuffix()) +
                           AtomicFileWriter::EngineJournalSuffix().size();
    const quint64 random = QRandomGenerator::global()->generate64();
    return QFile::encodeName(BoundedFileName::Prefix(QFile::decodeName(targetName), rest) +
                             QString::number(random, 36) + AtomicFileWriter::UnfinishedSuffix());
}

QByteArray Joined(const QByteArray& folder, const QByteArray& name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

#ifdef Q_OS_UNIX
QString LinkOfAnotherUser(const QByteArray& link)
{
    return QStringLiteral("%1 is a link of another user in a folder that everyone may write to; it is not followed")
        .arg(QFile::decodeName(link));
}

// The target that path names, as the system finds it: the folder by its real path, then each symbolic link at the end
// followed from its own real folder, until a name that is no link (it need not exist). False, with the reason, for a
// folder that cannot be resolved, a loop, a folder named as the target, or another user's link in a shared folder.
bool ResolveTarget(QByteArray current, QByteArray* folder, QByteArray* name, QString* error)
{
    if (!current.startsWith('/')) {
        char here[PATH_MAX];
        if (::getcwd(here, sizeof here) == nullptr) {
            *error = qt_error_string(errno);
            return false;
        }
        current = Joined(QByteArray(here), current);
    }
    for (int followed = 0; followed <= LinkLimit; ++followed) {
        const qsizetype slash = current.lastIndexOf('/');
        const QByteArray leaf = current.mid(slash + 1);
        if (leaf.isEmpty() || leaf == "." || leaf == "..") {
            *error = qt_error_string(EISDIR);
            return false;
        }
        char real[PATH_MAX];
        if (::realpath(slash == 0 ? "/" : current.left(slash).constData(), real) == nullptr) {
            *error = qt_error_string(errno);
            return false;
        }
        const QByteArray realFolder(real);
        const QByteArray path = Joined(realFolder, leaf);
        struct stat link
        {
        };
        if (::lstat(path.constData(), &link) != 0 || !S_ISLNK(link.st_mode)) {
            *folder = realFolder;
            *name = leaf;
            return true;
        }
        // The system's own rule for such folders: another user could have put the link there to make this program
        // write over a file of the user's.
        struct stat shared
        {
        };
        if (::stat(realFolder.constData(), &shared) == 0 && (shared.st_mode & S_ISVTX) != 0 &&
            (shared.st_mode & S_IWOTH) != 0 && link.st_uid != ::geteuid() && link.st_uid != shared.st_uid) {
            *error = LinkOfAnotherUser(path);
            return false;
        }
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (length < 0) {
            *error = qt_error_string(errno);
            return false;
        }
        target.truncate(qsizetype(length));
        // A relative link is read from the link's own folder, as the system reads it.
        current = target.startsWith('/') ? target : Joined(realFolder, target);
    }
    *error = qt_error_string(ELOOP);
    return false;
}

bool SyncPath(const QByteArray& path, int flags, QString* error)
{
    const int fd = ::open(path.constData(), flags | O_CLOEXEC);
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

// The extended attributes a replace carries over: the access control list and the user's own namespace. Others
// (security labels, capabilities, trusted data) belong to the system and are not given to new content.
bool IsCarriedOver(const QByteArray& attribute, bool groupKept)
{
    if (attribute == "system.posix_acl_access") {
        // The list's mask is the group's rights in the mode: with a group not kept, the rights stay dropped.
        return groupKept;
    }
    return attribute.startsWith("user.");
}

// Copies the carried-over extended attributes of the file at replaced to the new file at fd, each one the process may
// set; what the file system or the process refuses stays behind, as a group that cannot be kept does.
void TakeOverExtendedAttributes(const QByteArray& replaced, int fd, bool groupKept)
{
    const ssize_t listSize = ::listxattr(replaced.constData(), nullptr, 0);
    if (listSize <= 0) {
        return;
    }
    QByteArray names(qsizetype(listSize), '\0');
    const ssize_t listed = ::listxattr(replaced.constData(), names.data(), size_t(names.size()));
    if (listed <= 0) {
        return;
    }
    names.truncate(qsizetype(listed));
    for (const QByteArray& attribute : names.split('\0')) {
        if (attribute.isEmpty() || !IsCarriedOver(attribute, groupKept)) {
            continue;
        }
        const ssize_t size = ::getxattr(replaced.constData(), attribute.constData(), nullptr, 0);
        if (size < 0) {
            continue;
        }
        QByteArray value(qsizetype(size), '\0');
        const ssize_t read =
            ::getxattr(replaced.constData(), attribute.constData(), value.data(), size_t(value.size()));
        if (read >= 0) {
            ::fsetxattr(fd, attribute.constData(), value.constData(), size_t(read), 0);
        }
    }
}

// Gives the new file at fd what the replaced file had: its owner and group where the process may set them, then its
// mode, access control list and the user's extended attributes. A group that cannot be kept takes the group's rights
// with it, so that the user's own group never gains what another group had. Set-id bits are not carried over to new
// content.
void TakeOverAttributes(int fd, const QByteArray& replacedPath, const struct stat& replaced)
{
    struct stat created
    {
    };
    if (::fstat(fd, &created) != 0) {
        return;
    }
    mode_t mode = replaced.st_mode & 0777;
    bool groupKept = true;
    if (created.st_uid != replaced.st_uid || created.st_gid != replaced.st_gid) {
        groupKept =
            ::fchown(fd, replaced.st_uid, replaced.st_gid) == 0 || ::fchown(fd, uid_t(-1), replaced.st_gid) == 0;
        if (!groupKept) {
            mode &= ~mode_t(S_IRWXG);
        }
    }
    ::fchmod(fd, mode);
    TakeOverExtendedAttributes(replacedPath, fd, groupKept);
}

// Removes the regular file at path; true when it is gone (or was never there).
bool RemoveFile(const QByteArray& path)
{
    return ::unlink(path.constData()) == 0 || errno == ENOENT;
}
#endif

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString& targetPath, Access access)
    : m_givenPath(QDir::fromNativeSeparators(targetPath)), m_access(access)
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
#ifdef Q_OS_UNIX
    QByteArray folder;
    QByteArray name;
    QString reason;
    if (!ResolveTarget(QFile::encodeName(m_givenPath), &folder, &name, &reason)) {
        return Fail(reason);
    }
    m_nativeTarget = Joined(folder, name);
    struct stat replaced
    {
    };
    const bool replacing = ::stat(m_nativeTarget.constData(), &replaced) == 0;
    // The rename would replace even a file the user may not write; an ordinary save could not.
    if (replacing && ::faccessat(AT_FDCWD, m_nativeTarget.constData(), W_OK, AT_EACCESS) != 0) {
        return Fail(qt_error_string(errno));
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray candidate = Joined(folder, TemporaryNameFor(name));
        // The kernel applies the umask to 0666; an owner-only file is never readable by others, not even briefly.
        // Readable as well, so that a lock shared from it can read the file it holds.
        const mode_t mode = m_access == Access::OwnerOnly ? 0600 : 0666;
        const int fd = ::open(candidate.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return Fail(qt_error_string(errno));
        }
        m_nativeTemporary = candidate;
        // Held while the file is written, so that no start of a program takes it for a killed writer's; a new file,
        // so nobody else holds it yet.
        ::flock(fd, LOCK_EX | LOCK_NB);
        if (replacing) {
            TakeOverAttributes(fd, m_nativeTarget, replaced);
        }
        m_journalEntry = UnfinishedWriteJournal::Record(candidate, fd);
        m_file.setFileName(QFile::decodeName(candidate));
        if (!m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return Fail(m_file.errorString());
        }
        return true;
    }
#else
    m_nativeTarget = QFile::encodeName(QFileInfo(m_givenPath).absoluteFilePath());
    const QFileInfo replaced(m_givenPath);
    if (replaced.exists() && !replaced.isWritable()) {
        return Fail(qt_error_string(EACCES));
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray candidate = Joined(QFile::encodeName(replaced.absolutePath()),
                                            TemporaryNameFor(QFile::encodeName(replaced.fileName())));
        m_file.setFileName(QFile::decodeName(candidate));
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_nativeTemporary = candidate;
            if (replaced.exists()) {
                m_file.setPermissions(replaced.permissions());
            } else if (m_access == Access::OwnerOnly) {
                m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            }
            return true;
        }
        if (!QFile::exists(QFile::decodeName(candidate))) {
            return Fail(m_file.errorString());
        }
    }
#endif
    return Fail(QStringLiteral("no free temporary name beside ") + QDir::toNativeSeparators(TargetPath()));
}

bool AtomicFileWriter::ShareLock(AdvisoryFileLock& lock) const
{
    return m_file.isOpen() && lock.Share(m_file.handle());
}

bool AtomicFileWriter::Commit()
{
    if (m_nativeTemporary.isEmpty()) {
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
    }
#ifdef Q_OS_UNIX
    else if (QString reason; !SyncPath(m_nativeTemporary, O_RDONLY, &reason)) {
        return Fail(reason);
    }
    // Renamed while still locked, so that no start of another program ever finds it unlocked under its temporary name.
    if (::rename(m_nativeTemporary.constData(), m_nativeTarget.constData()) != 0) {
        return Fail(qt_error_string(errno));
    }
    m_file.close();
    // The rename lasts a power loss only once the folder is on the disk too; a file system that cannot sync a folder
    // has nothing more to do.
    QString ignored;
    SyncPath(m_nativeTarget.left(m_nativeTarget.lastIndexOf('/') + 1), O_RDONLY | O_DIRECTORY, &ignored);
#else
    m_file.close();
    std::error_code renameError;
    std::filesystem::rename(QFile::decodeName(m_nativeTemporary).toStdWString(),
                            QFile::decodeName(m_nativeTarget).toStdWString(), renameError);
    if (renameError) {
        return Fail(QString::fromStdString(renameError.message()));
    }
#endif
    m_committed = true;
    m_nativeTemporary.clear();
    UnfinishedWriteJournal::Forget(m_journalEntry);
    m_journalEntry.clear();
    return true;
}

void AtomicFileWriter::Discard()
{
    bool removed = true;
    if (!m_nativeTemporary.isEmpty()) {
#ifdef Q_OS_UNIX
        // The engine's journal first: the temporary file's entry stands for both.
        removed = RemoveFile(m_nativeTemporary + EngineJournalSuffix()) && RemoveFile(m_nativeTemporary);
#else
        QFile::remove(QFile::decodeName(m_nativeTemporary + EngineJournalSuffix()));
        removed = QFile::remove(QFile::decodeName(m_nativeTemporary));
#endif
        m_nativeTemporary.clear();
    }
    // Closed only once the file is gone, so that it is never unlocked under its temporary name.
    if (m_file.isOpen()) {
        m_file.close();
    }
    // An entry must outlast the file it names: a file that could not be removed is left to the next start's sweep.
    if (removed) {
        UnfinishedWriteJournal::Forget(m_journalEntry);
    } else {
        UnfinishedWriteJournal::Abandon(m_journalEntry);
    }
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

#ifdef SIGXFSZ
namespace {
// Caught rather than ignored: the write then fails with "File too large" all the same, and a program started from
// here gets the default back instead of inheriting an ignored signal.
extern "C" void NoteFileSizeLimit(int) {}
} // namespace
#endif

void AtomicFileWriter::ReportFileSizeLimitAsError()
{
#ifdef SIGXFSZ
    struct sigaction action
    {
    };
    action.sa_handler = NoteFileSizeLimit;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
#endif
}
