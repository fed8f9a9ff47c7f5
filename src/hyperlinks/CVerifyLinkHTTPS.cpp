/*
 * Fixes a link check to https addresses and builds the TLS settings that its request carries.
 */
#include "CVerifyLinkHTTPS.h"

CVerifyLinkHTTPS::CVerifyLinkHTTPS(const QString& url, qint32 port, qint32 connectionType, QObject* parent,
                                   const LinkCheckTiming& timing)
    : CVerifyLink(url, port, DefaultPort, QStringLiteral("https"), TlsSettings(connectionType), timing, parent)
{
}

QSslConfiguration CVerifyLinkHTTPS::TlsSettings(qint32 connectionType)
{
    QSslConfiguration settings = QSslConfiguration::defaultConfiguration();
    // Only 5 pins TLS 1.2; 1 and every other value let the handshake negotiate.
    settings.setProtocol(connectionType == ConnectionTypeTLSv12 ? QSsl::TlsV1_2 : QSsl::SecureProtocols);
    settings.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return settings;
}
