#pragma once

#include <QString>
#include <QUrl>

// Addresses on the maker's web server, as the site settings name its host.
namespace MakerSite {

// The help and support page; invalid while no host is set for it in the site settings.
QUrl WebHelpUrl();
// A page (path beginning "/") on the maker's web server over HTTPS; invalid while no host is set for it in the site
// settings. "WebHelpPort" beside the host gives another port than 443.
QUrl MakerPageUrl(const QString& path);

} // namespace MakerSite
