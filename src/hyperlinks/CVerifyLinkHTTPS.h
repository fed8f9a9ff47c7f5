#pragma once

#include "CVerifyLink.h"

// A link check over TLS: for the addresses that begin with "https". The chain and the host name of the server's
// certificate are verified against the system's trusted authorities; a certificate that fails counts as a failed
// handshake, which the watchdog ends as a time-out.
class CVerifyLinkHTTPS : public CVerifyLink
{
    Q_OBJECT

public:
    static constexpr qint32 DefaultPort = 443;
    // The TLS modes of a check: TLS 1.2 only, or the version negotiated with the server.
    static constexpr qint32 ConnectionTypeTLSv12 = 5;
    static constexpr qint32 ConnectionTypeNegotiated = 1;

    // connectionType: ConnectionTypeTLSv12 or ConnectionTypeNegotiated; any other value negotiates.
    CVerifyLinkHTTPS(const QString& url, qint32 port, qint32 connectionType, QObject* parent = nullptr,
                     const LinkCheckTiming& timing = LinkCheckTiming::Current());

    static QSslConfiguration TlsSettings(qint32 connectionType);
};
