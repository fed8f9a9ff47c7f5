/*
 * Fixes a link check to plain HTTP by passing no TLS settings.
 */
#include "CVerifyLinkHTTP.h"

CVerifyLinkHTTP::CVerifyLinkHTTP(const QString& url, qint32 port, QObject* parent, const LinkCheckTiming& timing)
    : CVerifyLink(url, port, DefaultPort, QStringLiteral("http"), std::nullopt, timing, parent)
{
}
