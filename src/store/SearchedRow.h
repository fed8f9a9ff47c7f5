#pragma once

#include <QByteArray>
#include <QString>

class Statement;

// One Data row as a whole-table pass reads it: the key, the stored text and the attachments and hyperlinks texts, read
// where the engine holds them, so a row costs no copy until a caller asks for one. Valid only during the call that
// receives it.
class SearchedRow
{
public:
    explicit SearchedRow(const Statement& select) : m_select(select) {}

    QString IDTag() const;
    // The stored RTF bytes, in place.
    QByteArray Text() const;
    // The attachments listing and the hyperlinks text; whether either is empty is answered without converting it.
    QString Attachments() const;
    bool AttachmentsEmpty() const;
    QString Hyperlinks() const;
    bool HyperlinksEmpty() const;

private:
    const Statement& m_select;
};
