/*
 * Builds HTTPS addresses from the host and optional port in the site settings, read anew at each
 * call. An unset host or unusable port gives an empty URL.
 */
#include "MakerSite.h"

#include "SiteSettings.h"

namespace MakerSite {

QUrl WebHelpUrl()
{
    return MakerPageUrl(QStringLiteral("/Assistance/SoftwareCenter/"));
}

QUrl MakerPageUrl(const QString& path)
{
    const QString host = SiteSettings::Value(QStringLiteral("Assistance/WebHelpHost"), QString()).trimmed();
    if (host.isEmpty()) {
        return QUrl();
    }
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host, QUrl::StrictMode);
    url.setPath(path);
    const QString port = SiteSettings::Value(QStringLiteral("Assistance/WebHelpPort"), QString()).trimmed();
    if (!port.isEmpty()) {
        bool numeric = false;
        const int number = port.toInt(&numeric);
        // Port 0, 70000 or "abc" voids the whole address instead of falling back to the standard
        // port.
        if (!numeric || number < 1 || number > 65535) {
            return QUrl();
        }
        url.setPort(number);
    }
    return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}

} // namespace MakerSite
