#pragma once

#include <QString>
#include <QUrl>

// The rules by which the hyperlink sheets read what the user typed: which link may be checked or accepted, how a link
// without a scheme is completed, and which characters a field may not carry into a stored entry. Letter case is
// ignored wherever a scheme is compared.
namespace HyperlinkInput {

// True for a link that leads where its text shows: it holds no control character, and a web link reaches the host
// that its text writes. That host holds no blank, "+" or escape, an IPv4 address is written as the four dotted
// numbers it is (not "8888" or "+1", which read as 0.0.34.184 and 0.0.0.1), and an IPv6 zone holds only what the
// name of a network interface may hold. A link that fails would be checked or opened at another host than the one
// the user sees.
bool ShowsWhereItLeads(const QString& link);

// True for a link that may be checked on line: not empty, not a bare "http://" or "https://", not a mail link, and
// completed (below) it leads where it shows.
bool CanValidate(const QString& link);

// True for a link that may be accepted: not empty, not a bare "http://", "https://" or "mailto:", and completed it
// leads where it shows.
bool CanAccept(const QString& link);

// The link with its scheme: unchanged when it begins with "http://", "https://" or "mailto:"; a bare e-mail address
// gets "mailto:" in front; anything else gets "https://" in front.
QString Complete(const QString& link);

// True for a link that a check sends over TLS: it begins with "https".
bool UsesTls(const QString& link);

// The text with every TAB and vertical tab turned into a blank: both separate the fields and entries of a stored
// hyperlink, so a field that kept one would split into broken entries.
QString WithoutSeparators(const QString& text);

// The address to hand to the desktop for a stored link, or an invalid one when the link must not be opened: only
// "http" and "https" addresses with a host and "mailto" addresses are opened. Characters that a strict reading
// refuses (blanks, "|", "{", "}", quotes, "^", a lone "%") are encoded, and the link is opened only when it leads
// where it shows and its encoded form, read strictly, gives the same scheme and host. A project file may come from
// someone else, and any other scheme could start a program or reach a local file.
QUrl OpenableUrl(const QString& link);

} // namespace HyperlinkInput
