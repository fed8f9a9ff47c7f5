#include "store/SearchedRow.h"

#include "platform/Statement.h"

// The columns of DataRows::ForEachSearchedRow's select.
namespace {
constexpr int IDTagColumn = 0;
constexpr int TextColumn = 1;
constexpr int AttachmentsColumn = 2;
constexpr int HyperlinksColumn = 3;
} // namespace

QString SearchedRow::IDTag() const
{
    return m_select.ColumnText(IDTagColumn);
}

QByteArray SearchedRow::Text() const
{
    return m_select.ColumnBytesInPlace(TextColumn);
}

QString SearchedRow::Attachments() const
{
    return m_select.ColumnText(AttachmentsColumn);
}

bool SearchedRow::AttachmentsEmpty() const
{
    return m_select.ColumnBytesInPlace(AttachmentsColumn).isEmpty();
}

QString SearchedRow::Hyperlinks() const
{
    return m_select.ColumnText(HyperlinksColumn);
}

bool SearchedRow::HyperlinksEmpty() const
{
    return m_select.ColumnBytesInPlace(HyperlinksColumn).isEmpty();
}
