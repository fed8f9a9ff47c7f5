// The link reader. Links and titles that the input describes (link, RS, title, RS, ...; RS is the byte 0x1E, so that
// a link may hold NUL) are stored as the sheets
// store them and read back unchanged. Each link, as typed and as completed, that is accepted or opened leads where it
// shows: it holds no control character, its encoded form read strictly names the same host, an IPv4 host stands in
// its text as the dotted quad itself, and a link the sheet accepts is one that opens.
#include "FuzzInput.h"
#include "hyperlinks/HyperlinkInput.h"
#include "store/HyperlinkRows.h"
#include "store/ProjectFormat.h"

#include <QHostAddress>
#include <QUrl>
#include <algorithm>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        FuzzInput::Fail("fuzz_hyperlink_input", what);
    }
}

// True when host stands in text as a whole host: behind "//" or "@", before a port, a path, a query, a fragment or
// the end.
bool WrittenAsHost(const QString& text, const QString& host)
{
    for (qsizetype at = text.indexOf(host); at >= 0; at = text.indexOf(host, at + 1)) {
        const qsizetype end = at + host.size();
        const bool before = text.mid(at - 2, 2) == QLatin1String("//") || (at > 0 && text[at - 1] == u'@');
        const bool after = end == text.size() || QStringView(u":/?#").contains(text[end]);
        if (before && after) {
            return true;
        }
    }
    return false;
}

void CheckOpened(const QString& link)
{
    const QUrl url = HyperlinkInput::OpenableUrl(link);
    if (!url.isValid()) {
        return;
    }
    const QString text = link.trimmed();
    Check(std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }),
          "a link holding a control character is opened");
    Check(QUrl::fromEncoded(url.toEncoded(), QUrl::StrictMode).host() == url.host(),
          "the encoded form of an opened link names another host");
    if (QHostAddress(url.host()).protocol() == QAbstractSocket::IPv4Protocol) {
        Check(WrittenAsHost(text, url.host()), "an opened link reaches an IPv4 address that its text does not show");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QList<QString> pieces = FuzzInput::Pieces(FuzzInput::Bytes(data, size), 64, '\x1e');
    QList<ProjectFormat::HyperlinkEntry> written;
    QStringList rowTags;
    for (qsizetype i = 0; i < pieces.size(); i += 2) {
        const QString& typed = pieces[i];
        const QString completed = HyperlinkInput::Complete(HyperlinkInput::WithoutSeparators(typed));
        CheckOpened(typed);
        CheckOpened(completed);
        if (HyperlinkInput::CanAccept(typed)) {
            const QUrl url(completed.trimmed(), QUrl::TolerantMode);
            const bool web = url.scheme().startsWith(QLatin1String("http"), Qt::CaseInsensitive);
            Check(!web || !url.isValid() || url.host().isEmpty() || HyperlinkInput::OpenableUrl(completed).isValid(),
                  "an accepted link with a host does not open");
        }
        const QString title = HyperlinkInput::WithoutSeparators(i + 1 < pieces.size() ? pieces[i + 1] : QString());
        const ProjectFormat::HyperlinkEntry entry{QStringLiteral("id%1").arg(i), completed, title};
        written.append(entry);
        rowTags.append(HyperlinkRows::RowTag(entry.LinkID, entry.URL, entry.Title));
    }
    const QList<ProjectFormat::HyperlinkEntry> read =
        ProjectFormat::ParseHyperlinks(ProjectFormat::HyperlinksText(rowTags));
    Check(read.size() == written.size(), "a stored link was lost or split");
    for (qsizetype i = 0; i < read.size(); ++i) {
        Check(read[i].LinkID == written[i].LinkID && read[i].URL == written[i].URL && read[i].Title == written[i].Title,
              "a stored link reads back changed");
    }
    return 0;
}
