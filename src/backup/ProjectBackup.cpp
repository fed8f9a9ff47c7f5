#include "ProjectBackup.h"

#include "platform/BoundedFileName.h"
#include "platform/FileTimes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <chrono>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace ProjectBackup {

namespace {
std::filesystem::path FilesystemPath(const QString& path)
{
    return QFileInfo(path).filesystemAbsoluteFilePath();
}

// What names a copy that is still being written.
QString UnfinishedSuffix()
{
    return QStringLiteral(".backup-unfinished");
}

// The longest tag: a tick count, which takes at most 19 digits.
constexpr qsizetype TagLimit = 19;

// What the names of fileName's copies, finished or not, start with: the name and a dot, as they always were, unless
// the longest of them would pass the file system's limit on names; then a cut of the name and its fingerprint.
QString NamePrefix(const QString& fileName)
{
    return BoundedFileName::Prefix(fileName, TagLimit + BoundedFileName::Bytes(UnfinishedSuffix()));
}

// True when name is "<prefix><tag><suffix>" for a tag without a dot, prefix being what NamePrefix made: a tag holds
// none, so another project whose name starts with this one's is never taken for it.
bool IsNameOf(const QString& name, const QString& prefix, const QString& suffix)
{
    return name.size() > prefix.size() + suffix.size() && name.startsWith(prefix) && name.endsWith(suffix) &&
           name.indexOf(u'.', prefix.size()) == name.size() - suffix.size();
}

bool Fail(QString* error, const QString& reason)
{
    if (error != nullptr) {
        *error = reason;
    }
    return false;
}
} // namespace

QString NoTag()
{
    return QStringLiteral("none");
}

QString Name(const QString& fileName, const QString& tag, int number)
{
    return NamePrefix(fileName) + tag + QStringLiteral(".backup") + QString::number(number);
}

QString Path(const QString& folder, const QString& fileName, const QString& tag, int number)
{
    return QDir(folder).filePath(Name(fileName, tag, number));
}

QString UnfinishedPath(const QString& folder, const QString& fileName, const QString& tag)
{
    return QDir(folder).filePath(NamePrefix(fileName) + tag + UnfinishedSuffix());
}

int RemoveLeftovers(const QString& folder, const QString& fileName)
{
    int removed = 0;
    const QDir dir(folder);
    // Compared by hand rather than through a name pattern: a project's name may hold the pattern's own characters.
    const QString prefix = NamePrefix(fileName);
    const QString suffix = UnfinishedSuffix();
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!IsNameOf(name, prefix, suffix)) {
            continue;
        }
        const QString path = dir.filePath(name);
#ifdef Q_OS_UNIX
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0) {
            continue;
        }
        // A run that is still writing holds the lock; only what nobody holds is a leftover.
        const bool abandoned = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (abandoned && ::unlink(QFile::encodeName(path).constData()) == 0) {
            ++removed;
        }
        ::close(fd);
#else
        // Elsewhere a file being written cannot be removed; what can be is a leftover.
        if (QFile::remove(path)) {
            ++removed;
        }
#endif
    }
    return removed;
}

void MarkAsBeingWritten(int descriptor)
{
#ifdef Q_OS_UNIX
    ::flock(descriptor, LOCK_EX | LOCK_NB);
#else
    Q_UNUSED(descriptor)
#endif
}

QByteArray Salt(int descriptor)
{
    // The engine's salt: the first 16 bytes of every encrypted file.
    constexpr qsizetype SaltSize = 16;
    QByteArray salt(SaltSize, '\0');
#ifdef Q_OS_UNIX
    if (descriptor < 0 || ::pread(descriptor, salt.data(), static_cast<size_t>(SaltSize), 0) != SaltSize) {
        return QByteArray();
    }
#else
    Q_UNUSED(descriptor)
    return QByteArray();
#endif
    return salt;
}

int RemoveCopiesWithSalt(const QString& folder, const QString& fileName, const QByteArray& salt)
{
    if (salt.isEmpty()) {
        return 0;
    }
    // The names that Name makes, compared by hand: a file name may hold a pattern's own characters.
    const QString prefix = NamePrefix(fileName);
    const QString marker = QStringLiteral(".backup");
    const auto isCopyName = [&](const QString& name) {
        if (!name.startsWith(prefix)) {
            return false;
        }
        const QStringView rest = QStringView(name).mid(prefix.size());
        const qsizetype at = rest.lastIndexOf(marker);
        const QStringView tag = rest.left(at);
        const QStringView number = rest.mid(at + marker.size());
        return at > 0 && !tag.contains(u'.') && !number.isEmpty() &&
               std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); });
    };
    int removed = 0;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!isCopyName(name)) {
            continue;
        }
        QFile copy(dir.filePath(name));
        if (copy.open(QIODevice::ReadOnly) && copy.read(salt.size()) == salt) {
            copy.close();
            if (copy.remove()) {
                ++removed;
            }
        }
    }
    return removed;
}

qint64 Ticks()
{
    // The monotonic clock counts from the computer's start on the platforms we build for.
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count() * 60 / 1000;
}

QString NewTag(const QString& folder, const QString& fileName, qint64 ticks)
{
    // Tags are issued on the event loop only.
    static QSet<QString> issued;
    QString tag = QString::number(ticks);
    while (issued.contains(tag) || QFileInfo::exists(Path(folder, fileName, tag, 1))) {
        tag = QString::number(++ticks);
    }
    issued.insert(tag);
    return tag;
}

bool IsDue(const QString& lastBackup, const QDateTime& now)
{
    const QDateTime last = QDateTime::fromString(lastBackup, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return !last.isValid() || last.addSecs(IntervalSeconds) < now;
}

bool IsUnchanged(const QString& projectPath, const QString& newestCopyPath)
{
    return FileTimes::Modified(projectPath) == FileTimes::Modified(newestCopyPath);
}

bool Install(const QString& folder, const QString& fileName, const QString& tag, const QString& unfinishedPath,
             std::filesystem::file_time_type modified, QString* error)
{
    if (!FileTimes::SetModified(unfinishedPath, modified, error)) {
        return false;
    }
    std::error_code failed;
    const std::filesystem::path unfinished = FilesystemPath(unfinishedPath);
    // Each rename replaces the copy one number up in one step: the oldest goes as the next one takes its name.
    for (int number = Generations - 1; number >= 1; --number) {
        const QString from = Path(folder, fileName, tag, number);
        if (!QFileInfo::exists(from)) {
            continue;
        }
        std::filesystem::rename(FilesystemPath(from), FilesystemPath(Path(folder, fileName, tag, number + 1)), failed);
        if (failed) {
            return Fail(error, QString::fromStdString(failed.message()));
        }
    }
    std::filesystem::rename(unfinished, FilesystemPath(Path(folder, fileName, tag, 1)), failed);
    if (failed) {
        return Fail(error, QString::fromStdString(failed.message()));
    }
    return true;
}

} // namespace ProjectBackup
