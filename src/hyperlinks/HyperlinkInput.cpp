#include "HyperlinkInput.h"

#include <QRegularExpression>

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

} // namespace

bool CanValidate(const QString& link)
{
    return !link.isEmpty() && !Is(link, Http) && !Is(link, Https) && !BeginsWith(link, Mailto);
}

bool CanAccept(const QString& link)
{
    return !link.isEmpty() && !Is(link, Http) && !Is(link, Https) && !Is(link, Mailto);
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
