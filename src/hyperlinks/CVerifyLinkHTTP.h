#pragma once

#include "CVerifyLink.h"

// A link check over plain HTTP: for every address that does not begin with "https". The sheets pass port 80.
class CVerifyLinkHTTP : public CVerifyLink
{
    Q_OBJECT

public:
    static constexpr qint32 DefaultPort = 80;

    CVerifyLinkHTTP(const QString& url, qint32 port, QObject* parent = nullptr,
                    const LinkCheckTiming& timing = LinkCheckTiming::Current());
};
