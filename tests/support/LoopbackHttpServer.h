#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP or HTTPS server for tests, listening on a loopback address only. It reads each request's head,
// records it, and answers every request with the scripted answer: a status line, headers and a body after a delay,
// or no answer at all. The HTTPS server presents a certificate made for the tests (tests/data/tls); clients trust it
// only after TrustTestAuthority(), which keeps certificate verification on.
class LoopbackHttpServer : public QTcpServer
{
    Q_OBJECT

public:
    enum class Transport
    {
        Http,
        Https
    };

    struct Answer
    {
        int Status = 200;
        QByteArray Reason = "OK";
        QList<QPair<QByteArray, QByteArray>> Headers;
        QByteArray Body;
        // Milliseconds between the end of the request and the answer.
        int DelayMilliseconds = 0;
        // Reads the request and keeps the connection open without a word.
        bool NeverAnswer = false;
        // Sends no Content-Length: the body ends where the connection closes.
        bool NoContentLength = false;
    };

    struct Request
    {
        QByteArray Method;
        QByteArray Target;
        QList<QPair<QByteArray, QByteArray>> Headers;
    };

    explicit LoopbackHttpServer(Transport transport = Transport::Http, QObject* parent = nullptr);

    // For HTTPS: the certificate and key presented (default: the test server's, signed by the test authority) and
    // the TLS versions accepted (default: TLS 1.2 and later).
    void SetCertificate(const QSslCertificate& certificate, const QSslKey& key);
    void SetProtocol(QSsl::SslProtocol protocol);

    // Listens on a free port of address, which must be a loopback address.
    bool Listen(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost));
    // "http://127.0.0.1:<port>" or "https://…" followed by path.
    QString Url(const QString& path = QStringLiteral("/")) const;

    void SetAnswer(const Answer& answer) { m_answer = answer; }
    const QList<Request>& Requests() const { return m_requests; }
    // Connections accepted, whether or not a request came over them.
    int ConnectionCount() const { return m_connections; }
    // Connections that the client has not closed yet.
    int OpenConnectionCount() const { return m_open; }

    // The test material of tests/data/tls.
    static QSslCertificate TestAuthority();
    static QSslCertificate ServerCertificate();
    static QSslKey ServerKey();
    static QSslCertificate UntrustedCertificate();
    static QSslKey UntrustedKey();
    // Adds the test authority to the trusted authorities of every TLS connection of this process made afterwards.
    static void TrustTestAuthority();
    // A loopback port on which nothing listens, so that a connection to it is refused.
    static quint16 RefusedPort();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void Read(QTcpSocket* socket);
    void Respond(QTcpSocket* socket);

    Transport m_transport;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QSsl::SslProtocol m_protocol = QSsl::TlsV1_2OrLater;
    Answer m_answer;
    QList<Request> m_requests;
    int m_connections = 0;
    int m_open = 0;
};
