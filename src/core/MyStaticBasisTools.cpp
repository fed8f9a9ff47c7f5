#include "MyStaticBasisTools.h"

#include "App.h"
#include "SiteSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <atomic>
#include <chrono>
#include <iterator>

namespace MyStaticBasisTools {

namespace {

const QString LastPathKey = QStringLiteral("LastNativePath");

// The moment as "yyyy-MM-dd HH:mm:ss" in ASCII digits, as the C locale's formatter writes it. A stamp is made for
// every new record, and a general formatter (pattern parsing, calendar and locale, or even printf's format parsing)
// costs more than the rest of a record's key; a folder import makes thousands of them at once.
QString SortableDateTime(const QDateTime& moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    const int year = date.year();
    // A year beyond four digits or an invalid time (whose fields are -1) keeps printf's form of it.
    if (year < 0 || year > 9999 || !time.isValid()) {
        return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", year, date.month(), date.day(), time.hour(),
                                 time.minute(), time.second());
    }
    char16_t text[] = u"0000-00-00 00:00:00";
    const auto put = [&text](int at, int value, int digits) {
        for (int i = at + digits - 1; i >= at; --i) {
            text[i] = static_cast<char16_t>(u'0' + value % 10);
            value /= 10;
        }
    };
    put(0, year, 4);
    put(5, date.month(), 2);
    put(8, date.day(), 2);
    put(11, time.hour(), 2);
    put(14, time.minute(), 2);
    put(17, time.second(), 2);
    return QString::fromUtf16(text, std::size(text) - 1);
}

bool OnApplicationThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

// The system's own view of the connection, where a backend for it exists. It lives on the application's thread, so
// it is loaded and asked only there.
int ReachabilityFromSystem()
{
    if (!OnApplicationThread()) {
        return 0;
    }
    static bool loadTried = false;
    if (QNetworkInformation::instance() == nullptr && !loadTried) {
        loadTried = true;
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    }
    const QNetworkInformation* info = QNetworkInformation::instance();
    if (info == nullptr || !info->supports(QNetworkInformation::Feature::Reachability)) {
        return 0;
    }
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
        return -1;
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        return 1;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return 0;
}

bool AnyInterfaceConnected()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : interfaces) {
        const auto flags = interface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack) && !interface.addressEntries().isEmpty()) {
            return true;
        }
    }
    return false;
}

bool HasNetworkConnection()
{
    const int system = ReachabilityFromSystem();
    return system != 0 ? system > 0 : AnyInterfaceConnected();
}

bool IsHostName(const QString& text)
{
    // "\z", not "$": "$" also matches before a line break at the end, which no host name holds.
    static const QRegularExpression pattern(
        QStringLiteral("^(?=.{1,253}\\z)[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?"
                       "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*\\.?\\z"));
    return pattern.match(text).hasMatch();
}

// A strictly rising microsecond count: two stamps of one run never share it.
qint64 NextMicroseconds()
{
    static std::atomic<qint64> last{0};
    const qint64 now =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    qint64 previous = last.load();
    qint64 next = 0;
    do {
        next = now > previous ? now : previous + 1;
    } while (!last.compare_exchange_weak(previous, next));
    return next;
}

std::function<int(bool)>& WANCheckInPlace()
{
    static std::function<int(bool)> check;
    return check;
}

bool IsFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// Where a file dialogue starts when no remembered folder exists: the Desktop, or on a system without one the
// documents folder, else the home folder. A dialogue given a folder that does not exist starts in the program's
// working folder and offers the missing folder's name as the file name.
QString FallbackFolder()
{
    for (const QStandardPaths::StandardLocation location :
         {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation, QStandardPaths::HomeLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        if (IsFolder(path)) {
            return QDir::toNativeSeparators(path);
        }
    }
    return QDir::toNativeSeparators(QDir::homePath());
}

} // namespace

QString ReachabilityAddress()
{
    // A public resolver that answers echo requests.
    return SiteSettings::Value(QStringLiteral("Network/ReachabilityAddress"), QStringLiteral("9.9.9.9")).trimmed();
}

QStringList PingArguments(const QString& address)
{
    QString target;
    const QHostAddress ip(address);
    if (!ip.isNull()) {
        target = ip.toString();
    } else if (IsHostName(address)) {
        target = address;
    } else {
        return {};
    }
#if defined(Q_OS_WIN)
    return {QStringLiteral("-n"), QStringLiteral("1"), QStringLiteral("-w"), QStringLiteral("2000"), target};
#elif defined(Q_OS_MACOS)
    return {QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-t"), QStringLiteral("2"), target};
#else
    return {QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"), QStringLiteral("2"), target};
#endif
}

void SetWANCheck(std::function<int(bool reliable)> check)
{
    WANCheckInPlace() = std::move(check);
}

int WANCheck(bool reliable)
{
    if (WANCheckInPlace()) {
        return WANCheckInPlace()(reliable);
    }
    if (!HasNetworkConnection()) {
        return -1;
    }
    if (!reliable) {
        return 1;
    }
    const QStringList arguments = PingArguments(ReachabilityAddress());
    if (arguments.isEmpty()) {
        return 0;
    }
    constexpr int LimitMilliseconds = 2500;
    QProcess ping;
    ping.setProcessChannelMode(QProcess::MergedChannels);
    ping.start(QStringLiteral("ping"), arguments, QIODevice::ReadOnly);
    if (!ping.waitForFinished(LimitMilliseconds)) {
        if (ping.state() != QProcess::NotRunning) {
            ping.kill();
            ping.waitForFinished(1000);
        }
        return 0;
    }
    return ping.exitStatus() == QProcess::NormalExit && ping.exitCode() == 0 ? 1 : 0;
}

QString UniqueStamp(bool compact, bool randomOnly, bool addMicroseconds)
{
    const QString dateTime = SortableDateTime(QDateTime::currentDateTime());
    const QString random = QString::number(QRandomGenerator::global()->bounded(10000000, 100000000));
    QString stamp;
    if (randomOnly) {
        stamp = random;
    } else if (compact) {
        stamp = dateTime + random;
        stamp.remove(u'-').remove(u':').remove(u' ');
    } else {
        stamp = dateTime + QStringLiteral(" ... ") + random;
    }
    if (addMicroseconds) {
        stamp += QString::number(NextMicroseconds());
    }
    return stamp;
}

QString LastFolderGet()
{
    const App* app = App::Instance();
    const QString remembered = app != nullptr ? app->DataExchange.value(LastPathKey).toString() : QString();
    return IsFolder(remembered) ? QDir::toNativeSeparators(remembered) : FallbackFolder();
}

bool LastFolderSet(const QString& path)
{
    App* app = App::Instance();
    if (app == nullptr || path.isEmpty() || !QFileInfo::exists(path)) {
        return false;
    }
    const QFileInfo item(path);
    if (item.isDir()) {
        app->DataExchange.insert(LastPathKey, QDir::toNativeSeparators(item.absoluteFilePath()));
        return true;
    }
    const QString parent = item.absolutePath();
    if (IsFolder(parent)) {
        app->DataExchange.insert(LastPathKey, QDir::toNativeSeparators(parent));
        return true;
    }
    app->DataExchange.insert(LastPathKey, FallbackFolder());
    return false;
}

} // namespace MyStaticBasisTools
