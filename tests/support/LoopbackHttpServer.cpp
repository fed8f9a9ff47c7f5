/*
 * Serves canned HTTP or HTTPS answers on a loopback address and records the requests it receives.
 * Each connection gets a socket whose incoming bytes are collected until the request head is
 * complete; Read then stores the request and Respond sends the current answer, after a delay if
 * one is set. Certificate, key and protocol are read when a connection arrives, so they must be
 * set before the client connects. The server runs on the event loop, so a test that blocks the
 * loop in the same thread gets no answer.
 */
#include "LoopbackHttpServer.h"

#include <QFile>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

namespace {

QByteArray TlsFile(const char* name)
{
    QFile file(QStringLiteral(BWK_TEST_DATA_DIR "/tls/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QSslCertificate Certificate(const char* name)
{
    return QSslCertificate(TlsFile(name), QSsl::Pem);
}

QSslKey Key(const char* name)
{
    return QSslKey(TlsFile(name), QSsl::Rsa, QSsl::Pem);
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(Transport transport, QObject* parent)
    : QTcpServer(parent), m_transport(transport), m_certificate(ServerCertificate()), m_key(ServerKey())
{
}

void LoopbackHttpServer::SetCertificate(const QSslCertificate& certificate, const QSslKey& key)
{
    m_certificate = certificate;
    m_key = key;
}

void LoopbackHttpServer::SetProtocol(QSsl::SslProtocol protocol)
{
    m_protocol = protocol;
}

bool LoopbackHttpServer::Listen(const QHostAddress& address)
{
    if (!address.isLoopback()) {
        qWarning("LoopbackHttpServer: refusing to listen on %s", qPrintable(address.toString()));
        return false;
    }
    // Port 0 lets the system pick a free port, so parallel tests do not collide. Url reports the
    // port chosen, and is therefore useful only after this call.
    return listen(address, 0);
}

QString LoopbackHttpServer::Url(const QString& path) const
{
    // The path follows the port directly and so has to bring its own leading slash. It is inserted
    // last, because a percent sequence in it, such as %20, could otherwise be taken for a place
    // marker by a later arg.
    return QStringLiteral("%1://%2:%3%4")
        .arg(m_transport == Transport::Https ? QStringLiteral("https") : QStringLiteral("http"),
             serverAddress().toString())
        .arg(serverPort())
        .arg(path);
}

QSslCertificate LoopbackHttpServer::TestAuthority()
{
    return Certificate("TestCA.crt");
}

QSslCertificate LoopbackHttpServer::ServerCertificate()
{
    return Certificate("Server.crt");
}

QSslKey LoopbackHttpServer::ServerKey()
{
    return Key("Server.key");
}

QSslCertificate LoopbackHttpServer::UntrustedCertificate()
{
    return Certificate("Untrusted.crt");
}

QSslKey LoopbackHttpServer::UntrustedKey()
{
    return Key("Untrusted.key");
}

void LoopbackHttpServer::TrustTestAuthority()
{
    QSslConfiguration settings = QSslConfiguration::defaultConfiguration();
    settings.addCaCertificate(TestAuthority());
    // Changes the default for the whole process and is not undone here. Connections that took
    // their configuration earlier keep the old list of authorities.
    QSslConfiguration::setDefaultConfiguration(settings);
}

quint16 LoopbackHttpServer::RefusedPort()
{
    // A port that was free a moment ago; nothing of this process listens on it afterwards.
    QTcpServer probe;
    if (!probe.listen(QHostAddress(QHostAddress::LocalHost), 0)) {
        return 0;
    }
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LoopbackHttpServer::incomingConnection(qintptr descriptor)
{
    ++m_connections;
    QTcpSocket* socket = nullptr;
    if (m_transport == Transport::Https) {
        auto* secure = new QSslSocket(this);
        if (!secure->setSocketDescriptor(descriptor)) {
            delete secure;
            return;
        }
        QSslConfiguration settings = QSslConfiguration::defaultConfiguration();
        settings.setLocalCertificate(m_certificate);
        settings.setPrivateKey(m_key);
        settings.setProtocol(m_protocol);
        // The server asks the client for no certificate; the client's own check of the server is
        // not affected.
        settings.setPeerVerifyMode(QSslSocket::VerifyNone);
        secure->setSslConfiguration(settings);
        // A client that refuses the certificate or the version ends the handshake; the socket then just closes.
        connect(secure, &QSslSocket::errorOccurred, secure, &QObject::deleteLater);
        secure->startServerEncryption();
        socket = secure;
    } else {
        socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
    }
    // Reached only when the socket took over the descriptor, whereas m_connections also counts
    // failed attempts. The matching decrement waits for the socket's destruction, not for its
    // disconnect.
    ++m_open;
    connect(socket, &QObject::destroyed, this, [this] { --m_open; });
    socket->setProperty("bwkRequestHead", QByteArray());
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void LoopbackHttpServer::Read(QTcpSocket* socket)
{
    // A head can arrive in pieces: "GET /a HT" is kept in the property and put in front of the
    // next bytes until the blank line is found.
    QByteArray head = socket->property("bwkRequestHead").toByteArray() + socket->readAll();
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("bwkRequestHead", head);
        return;
    }
    // The 4 skips the blank line's "\r\n\r\n". Bytes after it are kept as the start of whatever
    // follows; a request body is not treated separately.
    socket->setProperty("bwkRequestHead", head.mid(end + 4));
    head.truncate(end);

    const QList<QByteArray> lines = head.split('\n');
    Request request;
    // "GET /a HTTP/1.1" gives the method "GET" and the target "/a". With value, a missing part
    // becomes empty instead of reading past the list.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.Method = requestLine.value(0);
    request.Target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Splitting at '\n' leaves a '\r' at the end of each line, which trimming removes.
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0) {
            request.Headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
    }
    m_requests.append(request);

    if (m_answer.NeverAnswer) {
        return;
    }
    // The client may disconnect during the delay and the socket be deleted; the guard then turns
    // null and no answer is sent.
    const QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(m_answer.DelayMilliseconds, this, [this, guard] {
        if (!guard.isNull()) {
            Respond(guard);
        }
    });
}

void LoopbackHttpServer::Respond(QTcpSocket* socket)
{
    // The answer is read at this moment, so a change made during the delay still applies to the
    // waiting request.
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(m_answer.Status) + ' ' + m_answer.Reason + "\r\n";
    for (const auto& header : std::as_const(m_answer.Headers)) {
        answer += header.first + ": " + header.second + "\r\n";
    }
    if (!m_answer.NoContentLength) {
        answer += "Content-Length: " + QByteArray::number(m_answer.Body.size()) + "\r\n";
    }
    answer += "Connection: close\r\n\r\n";
    answer += m_answer.Body;
    socket->write(answer);
    // Data still waiting to be written is sent before the connection closes. Without a
    // Content-Length, this close is what marks the end of the body.
    socket->disconnectFromHost();
}
