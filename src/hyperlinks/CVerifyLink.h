#pragma once

#include "LinkCheckTiming.h"

#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QVariantMap>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// One check of whether a web address answers: a single HEAD request, its status code sorted into a verdict, and a
// watchdog that ends the check as a time-out when no answer came in time. Creating the object starts the check; an
// object serves for one check. The verdict and the figures of the check are in ObjectCommunication:
//   "URL" (text), "Timeout" (milliseconds as text), "Port" (integer), "StartTime" (microseconds, floating point),
//   "Duration" (milliseconds since "StartTime", floating point), and once the check has ended "TestResult" ("TRUE"
//   for 200 and every 3xx, "FALSE" for any other status, "TIMEOUT" for no answer in time, a refused connection or
//   any other failure) with "HTTPStatusCode" (the status in decimal digits, only beside "TRUE" and "FALSE").
// Ended() is emitted once, after "TestResult" and "HTTPStatusCode" have both been written. Redirections are never
// followed, and certificates are always verified.
class CVerifyLink : public QObject
{
    Q_OBJECT

public:
    ~CVerifyLink() override;

    QVariantMap ObjectCommunication;

    bool HasEnded() const { return ObjectCommunication.contains(QStringLiteral("TestResult")); }

Q_SIGNALS:
    void Ended();

protected:
    // scheme: the only scheme that this kind of check sends a request for; any other address is left to the
    // watchdog, as an address that does not answer. tls: the TLS settings of a secure check, none for plain HTTP.
    CVerifyLink(const QString& url, qint32 port, qint32 defaultPort, const QString& scheme,
                const std::optional<QSslConfiguration>& tls, const LinkCheckTiming& timing, QObject* parent);

private:
    void Event_HeadersReceived(int status);
    void TimeoutWatcherAction();
    void UpdateDuration();
    bool TooLate() const;
    void End(const QString& verdict, const QString& statusCode);
    enum class CloseTime
    {
        Now,
        Later
    };
    void Close(CloseTime when);
    void Send(const QString& scheme, const std::optional<QSslConfiguration>& tls);

    LinkCheckTiming m_timing;
    QTimer* TimeoutWatcher = nullptr;
    QNetworkAccessManager* m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
};
