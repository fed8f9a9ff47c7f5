/*
 * Builds and takes apart the texts of hyperlink rows: RowTag joins three fields with TABs, and
 * LinkIDOf and UrlOf read them back by position.
 */
#include "HyperlinkRows.h"

namespace HyperlinkRows {

QString RowText(const QString& url, const QString& title)
{
    return title.isEmpty() ? url : title + QStringLiteral(" | ") + url;
}

QString RowTag(const QString& linkID, const QString& url, const QString& title)
{
    return linkID + u'\t' + url + u'\t' + title;
}

QString LinkIDOf(const QString& rowTag)
{
    return rowTag.section(u'\t', 0, 0);
}

QString UrlOf(const QString& rowTag)
{
    return rowTag.section(u'\t', 1, 1);
}

} // namespace HyperlinkRows
