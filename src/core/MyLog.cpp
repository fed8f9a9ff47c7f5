#include "MyLog.h"

#include "App.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

namespace MyLog {

namespace {

// Guards the presenter and keeps entries from two threads from interleaving within a line.
QMutex& LogMutex()
{
    static QMutex mutex;
    return mutex;
}

std::function<void(const QString&)>& Presenter()
{
    static std::function<void(const QString&)> presenter;
    return presenter;
}

QString LineEnd()
{
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

QString SystemFolder()
{
    const App* app = App::Instance();
    return app != nullptr ? app->SystemFolder() : QString();
}

QString FileName(int generation)
{
    switch (generation) {
    case 1:
        return QStringLiteral("AppLog1.dat");
    case 2:
        return QStringLiteral("AppLog2.dat");
    case 3:
        return QStringLiteral("AppLog3.dat");
    default:
        return QStringLiteral("AppLog.dat");
    }
}

QByteArray EntryLine(const QString& level, const QString& message)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return (stamp + QStringLiteral(" | ") + level + QStringLiteral(" | ") + message + LineEnd()).toUtf8();
}

// The log names the user's projects: its files are the owner's only, whatever the umask.
QFileDevice::Permissions OwnerOnly()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

// Writes the whole line in one call, so that a line is either complete in the file or reported as failed.
bool WriteLine(QFile& file, const QByteArray& line)
{
    return file.write(line) == line.size() && file.flush();
}

// Makes a new log file holding only its first entry; never truncates a file that is already there.
bool CreateLogFile(const QString& path, const QString& message)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly())) {
        qWarning("MyLog: cannot create %s: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
        return false;
    }
    const bool written = WriteLine(file, EntryLine(QStringLiteral("Info"), message));
    if (!written) {
        qWarning("MyLog: cannot write %s: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
    }
    return written;
}

void Present(const QString& message)
{
    std::function<void(const QString&)> presenter;
    {
        QMutexLocker lock(&LogMutex());
        presenter = Presenter();
    }
    if (!presenter) {
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        presenter(message);
        return;
    }
    // Windows belong to the application's thread; a worker's error is shown there.
    QMetaObject::invokeMethod(
        app, [presenter, message] { presenter(message); }, Qt::QueuedConnection);
}

} // namespace

QString LogFilePath(int generation)
{
    const QString folder = SystemFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(FileName(generation));
}

bool WriteEntry(const QString& level, const QString& message, bool showError)
{
    bool written = false;
    {
        QMutexLocker lock(&LogMutex());
        const QString path = LogFilePath(0);
        if (path.isEmpty()) {
            qWarning("MyLog: no application object, entry not written");
        } else {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Append, OwnerOnly())) {
                qWarning("MyLog: cannot open %s: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
            } else {
                written = WriteLine(file, EntryLine(level, message));
                if (!written) {
                    qWarning("MyLog: cannot write %s: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
                }
            }
        }
    }
    if (showError) {
        Present(message);
    }
    return written;
}

bool Rotate()
{
    QMutexLocker lock(&LogMutex());
    const QString folder = SystemFolder();
    if (folder.isEmpty()) {
        qWarning("MyLog: no application object, log not rotated");
        return false;
    }
    bool folderCreated = false;
    if (!QFileInfo(folder).isDir()) {
        // The folder holds the settings and the log, which name the user's projects: only its owner may look in.
        if (!QDir().mkpath(QFileInfo(folder).absolutePath()) ||
            !QDir().mkdir(folder, OwnerOnly() | QFileDevice::ExeOwner)) {
            qWarning("MyLog: cannot create the folder %s", qUtf8Printable(folder));
            return false;
        }
        folderCreated = true;
    } else {
        // A folder made by an earlier version may still be open to others.
        QFile::setPermissions(folder, OwnerOnly() | QFileDevice::ExeOwner);
    }

    const QString created = QStringLiteral("MyLog.Rotate: Just created this log file");
    const QDir dir(folder);
    bool ok = true;
    for (int generation = 0; generation <= 3; ++generation) {
        const QString path = dir.filePath(FileName(generation));
        if (QFileInfo::exists(path)) {
            continue;
        }
        const QString ending =
            generation == 0 && folderCreated ? QStringLiteral(" (and ./System folder).") : QStringLiteral(".");
        ok = CreateLogFile(path, created + ending) && ok;
    }

    const QString current = dir.filePath(FileName(0));
    if (QFileInfo(current).size() > RotationThreshold) {
        // A failed step leaves its file where it was and the next step goes on; the current log is only replaced
        // once it has really moved away, so a failed rename never empties it.
        QFile::remove(dir.filePath(FileName(3)));
        QFile::rename(dir.filePath(FileName(2)), dir.filePath(FileName(3)));
        QFile::rename(dir.filePath(FileName(1)), dir.filePath(FileName(2)));
        QFile::rename(current, dir.filePath(FileName(1)));
        if (!QFileInfo::exists(current)) {
            ok = CreateLogFile(current, created + QStringLiteral(".")) && ok;
        }
    }
    return ok;
}

std::unique_ptr<QFile> OpenLogFile(int generation)
{
    const QString path = LogFilePath(generation);
    if (path.isEmpty()) {
        return nullptr;
    }
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Text)) {
        return nullptr;
    }
    return file;
}

void SetErrorPresenter(std::function<void(const QString&)> presenter)
{
    QMutexLocker lock(&LogMutex());
    Presenter() = std::move(presenter);
}

void PresentError(const QString& message)
{
    Present(message);
}

} // namespace MyLog
