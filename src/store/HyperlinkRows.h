#pragma once

#include <QString>

// The rows of a project window's hyperlink list: a row's text shows the link, its tag is the stored entry
// (identifier, TAB, URL, TAB, description).
namespace HyperlinkRows {

// The description, " | " and the URL; the URL alone without a description.
QString RowText(const QString& url, const QString& title);

// The entry of a link as the hyperlink operations write it: always three fields, the last one empty without a
// description.
QString RowTag(const QString& linkID, const QString& url, const QString& title);

// The identifier of an entry: its text up to the first TAB. Entries of another program's file may carry identifiers
// of another length, so the identifier is never taken by counting characters.
QString LinkIDOf(const QString& rowTag);

// The URL of an entry: its second field, empty when there is none.
QString UrlOf(const QString& rowTag);

} // namespace HyperlinkRows
