#include "HyperlinkInput.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <algorithm>

namespace HyperlinkInput {

namespace {

const QString Http = QStringLiteral("http://");
const QString Https = QStringLiteral("https://");
const QString Mailto = QStringLiteral("mailto:");

bool Is(const QString& text, const QString& other)
{
    return text.compare(other, Qt::CaseInsensitive) == 0;
}

bool BeginsWith(const QString& text, const QString& start)
{
    return text.startsWith(start, Qt::CaseInsensitive);
}

bool IsMailAddress(const QString& text)
{
    static const QRegularExpression address(
        QStringLiteral("^([a-z0-9\\.\\-_]+@[a-z0-9\\.\\-_]+\\.{1}[a-z0-9\\.\\-_]+)$"),
        QRegularExpression::CaseInsensitiveOption);
    return address.match(text).hasMatch();
}

bool IsControlCharacter(QChar c)
{
    const char16_t unit = c.unicode();
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
}

// What the name of a network interface may hold in an address: letters, digits, ".", "_", "~" and "-".
bool IsZoneCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' ||
           c == u'~' || c == u'-';
}

bool IsWebLink(QStringView text)
{
    return text.startsWith(Http, Qt::CaseInsensitive) || text.startsWith(Https, Qt::CaseInsensitive);
}

// The host as the text of a web link writes it: behind "//" up to the first "/", "?", "#" or "\" (which a browser
// reads as "/" there), behind the last "@", without a port. Empty when anything but a port follows the host.
QStringView WrittenHost(QStringView link)
{
    const qsizetype start = link.indexOf(u"//") + 2;
    qsizetype end = start;
    while (end < link.size() && !QStringView(u"/?#\\").contains(link[end])) {
        ++end;
    }
    QStringView authority = link.sliced(start, end - start);
    authority = authority.sliced(authority.lastIndexOf(u'@') + 1);
    const qsizetype hostEnd = authority.startsWith(u'[') ? authority.indexOf(u']') + 1 : authority.indexOf(u':');
    if (hostEnd <= 0) {
        return hostEnd < 0 ? authority : QStringView();
    }
    const QStringView port = authority.sliced(hostEnd);
    const bool onlyPort = port.isEmpty() || (port.front() == u':' && std::all_of(port.begin() + 1, port.end(),
                                                                                 [](QChar c) { return c.isDigit(); }));
    return onlyPort ? authority.first(hostEnd) : QStringView();
}

// True when the IPv6 address in brackets, with its zone (behind "%" or its escape "%25"), is the host reached.
bool ReachesWrittenAddress(const QString& reached, QStringView written)
{
    const QStringView inside = written.sliced(1, written.size() - 2);
    const qsizetype percent = inside.indexOf(u'%');
    const QStringView address = percent < 0 ? inside : inside.first(percent);
    // Read alone, an address may hold blanks that are skipped.
    if (!std::all_of(address.begin(), address.end(), [](QChar c) {
            return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') || c == u':' ||
                   c == u'.';
        })) {
        return false;
    }
    const qsizetype reachedPercent = reached.indexOf(u'%');
    const QHostAddress writtenAddress(address.toString());
    if (writtenAddress.protocol() != QAbstractSocket::IPv6Protocol ||
        writtenAddress != QHostAddress(reached.left(reachedPercent))) {
        return false;
    }
    if (percent < 0 || reachedPercent < 0) {
        return percent < 0 && reachedPercent < 0;
    }
    const QStringView zone = inside.sliced(percent + 1);
    const QStringView reachedZone = QStringView(reached).sliced(reachedPercent + 1);
    return !reachedZone.isEmpty() && std::all_of(reachedZone.begin(), reachedZone.end(), IsZoneCharacter) &&
           (zone == reachedZone || (zone.startsWith(u"25") && zone.sliced(2) == reachedZone));
}

// True when the host that the address reaches is the host that its text writes.
bool ReachesWrittenHost(const QUrl& url, QStringView text)
{
    const QStringView written = WrittenHost(text);
    const QString reached = url.host();
    if (written.isEmpty()) {
        return false;
    }
    if (written.startsWith(u'[')) {
        return ReachesWrittenAddress(reached, written);
    }
    // Qt skips blanks and "+" in a host and decodes escapes there, and reads "8888", "+1" or "0x7f.1" as an IPv4
    // address that no one reading the text sees.
    if (std::any_of(written.begin(), written.end(),
                    [](QChar c) { return c.isSpace() || c == u'+' || c == u'%' || c == u'[' || c == u']'; })) {
        return false;
    }
    if (QHostAddress(reached).protocol() == QAbstractSocket::IPv4Protocol) {
        return written == reached;
    }
    QUrl alone;
    alone.setHost(written.toString());
    return alone.host() == reached;
}

} // namespace

bool ShowsWhereItLeads(const QString& link)
{
    const QString text = link.trimmed();
    if (std::any_of(text.begin(), text.end(), IsControlCharacter)) {
        return false;
    }
    if (!IsWebLink(text)) {
        return true;
    }
    // A link that Qt reads without a host reaches none: the check and the opening refuse it on their own.
    const QUrl url(text, QUrl::TolerantMode);
    return !url.isValid() || url.host().isEmpty() || ReachesWrittenHost(url, text);
}

bool CanValidate(const QString& link)
{
    return !link.isEmpty() && !Is(link, Http) && !Is(link, Https) && !BeginsWith(link, Mailto) &&
           ShowsWhereItLeads(Complete(WithoutSeparators(link)));
}

bool CanAccept(const QString& link)
{
    return !link.isEmpty() && !Is(link, Http) && !Is(link, Https) && !Is(link, Mailto) &&
           ShowsWhereItLeads(Complete(WithoutSeparators(link)));
}

QString Complete(const QString& link)
{
    if (BeginsWith(link, Http) || BeginsWith(link, Https) || BeginsWith(link, Mailto)) {
        return link;
    }
    if (IsMailAddress(link)) {
        return Mailto + link;
    }
    return Https + link;
}

bool UsesTls(const QString& link)
{
    return BeginsWith(link, QStringLiteral("https"));
}

QString WithoutSeparators(const QString& text)
{
    QString cleaned = text;
    cleaned.replace(QChar(u'\t'), QChar(u' '));
    cleaned.replace(QChar(u'\v'), QChar(u' '));
    return cleaned;
}

QUrl OpenableUrl(const QString& link)
{
    if (!ShowsWhereItLeads(link)) {
        return {};
    }
    // Read tolerantly: a blank, "|", braces, quotes, "^" or a lone "%" that the user typed is encoded, as a browser
    // does, rather than refused; the scheme and host checks below decide what may be opened.
    const QUrl url(link.trimmed(), QUrl::TolerantMode);
    if (!url.isValid()) {
        return {};
    }
    // What the desktop is handed is the encoded form; a tolerant reading can give an address whose encoded form a
    // strict reader refuses or reads with another host (a zone in brackets that holds "]", say). Such a link names
    // something other than what was checked here, so it is not opened.
    const QUrl strict = QUrl::fromEncoded(url.toEncoded(), QUrl::StrictMode);
    if (!strict.isValid() || strict.scheme() != url.scheme() || strict.host() != url.host()) {
        return {};
    }
    const QString scheme = url.scheme().toLower();
    const bool web = (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
    const bool mail = scheme == QLatin1String("mailto") && !url.path().isEmpty();
    return web || mail ? url : QUrl();
}

} // namespace HyperlinkInput
