#include "CVerifyLink.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {
const QString KeyURL = QStringLiteral("URL");
const QString KeyTimeout = QStringLiteral("Timeout");
const QString KeyPort = QStringLiteral("Port");
const QString KeyStartTime = QStringLiteral("StartTime");
const QString KeyDuration = QStringLiteral("Duration");
const QString KeyTestResult = QStringLiteral("TestResult");
const QString KeyHTTPStatusCode = QStringLiteral("HTTPStatusCode");
} // namespace

CVerifyLink::CVerifyLink(const QString& url, qint32 port, qint32 defaultPort, const QString& scheme,
                         const std::optional<QSslConfiguration>& tls, const LinkCheckTiming& timing, QObject* parent)
    : QObject(parent), m_timing(timing)
{
    ObjectCommunication.insert(KeyURL, url);
    ObjectCommunication.insert(KeyTimeout, QString::number(m_timing.TimeoutMilliseconds));
    ObjectCommunication.insert(KeyPort, port);

    // Another port goes into the address's host part, and only when the address names no port of its own; a port
    // written anywhere else would change the path or make the address invalid.
    if (port != defaultPort) {
        QUrl address(url);
        if (address.isValid() && !address.host().isEmpty() && address.port() == -1) {
            address.setPort(port);
            ObjectCommunication.insert(KeyURL, address.toString());
        }
    }

    ObjectCommunication.insert(KeyStartTime, static_cast<double>(m_timing.Now()));
    TimeoutWatcher = new QTimer(this);
    TimeoutWatcher->setSingleShot(false);
    TimeoutWatcher->setInterval(m_timing.WatchdogPeriodMilliseconds);
    connect(TimeoutWatcher, &QTimer::timeout, this, &CVerifyLink::TimeoutWatcherAction);
    TimeoutWatcher->start();

    Send(scheme, tls);
}

CVerifyLink::~CVerifyLink()
{
    Close(CloseTime::Now);
}

void CVerifyLink::Send(const QString& scheme, const std::optional<QSslConfiguration>& tls)
{
    const QUrl address(ObjectCommunication.value(KeyURL).toString());
    // Only the check's own scheme goes out: the access manager would also read local files and other schemes, which
    // no link check may touch.
    if (!address.isValid() || address.scheme().compare(scheme, Qt::CaseInsensitive) != 0 || address.host().isEmpty()) {
        return;
    }
    m_manager = new QNetworkAccessManager(this);
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (tls.has_value()) {
        request.setSslConfiguration(*tls);
    }
    m_reply = m_manager->head(request);
    // The status arrives with the headers; a failure without any status (refused, unresolved, a failed handshake)
    // is left to the watchdog.
    const auto statusArrived = [this] {
        if (m_reply.isNull() || HasEnded()) {
            return;
        }
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid()) {
            Event_HeadersReceived(status.toInt());
        }
    };
    connect(m_reply, &QNetworkReply::metaDataChanged, this, statusArrived);
    connect(m_reply, &QNetworkReply::finished, this, statusArrived);
}

void CVerifyLink::UpdateDuration()
{
    const double start = ObjectCommunication.value(KeyStartTime).toDouble();
    ObjectCommunication.insert(KeyDuration, (static_cast<double>(m_timing.Now()) - start) / 1000);
}

bool CVerifyLink::TooLate() const
{
    // The fraction of a millisecond is cut off, so that exactly the limit still counts as in time.
    return ObjectCommunication.value(KeyTimeout).toString().toLongLong() <
           static_cast<qint64>(ObjectCommunication.value(KeyDuration).toDouble());
}

void CVerifyLink::TimeoutWatcherAction()
{
    if (HasEnded()) {
        return;
    }
    UpdateDuration();
    if (TooLate()) {
        End(QStringLiteral("TIMEOUT"), QString());
    }
}

void CVerifyLink::Event_HeadersReceived(int status)
{
    UpdateDuration();
    // An answer that comes too late counts as no answer.
    if (TooLate()) {
        End(QStringLiteral("TIMEOUT"), QString());
        return;
    }
    const QString code = QString::number(status);
    const bool reached = status == 200 || code.startsWith(u'3');
    End(reached ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), code);
}

void CVerifyLink::End(const QString& verdict, const QString& statusCode)
{
    TimeoutWatcher->stop();
    ObjectCommunication.insert(KeyTestResult, verdict);
    if (!statusCode.isEmpty()) {
        ObjectCommunication.insert(KeyHTTPStatusCode, statusCode);
    }
    Close(CloseTime::Later);
    Q_EMIT Ended();
}

void CVerifyLink::Close(CloseTime when)
{
    if (TimeoutWatcher != nullptr) {
        TimeoutWatcher->stop();
    }
    if (m_reply.isNull()) {
        return;
    }
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    if (when == CloseTime::Now) {
        reply->abort();
        reply->deleteLater();
        return;
    }
    // The verdict comes from inside the reply's own signal, in which the reply must not be aborted yet.
    QTimer::singleShot(0, reply, [reply] {
        reply->abort();
        reply->deleteLater();
    });
}
