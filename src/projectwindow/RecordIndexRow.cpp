/*
 * Answers a list row's usual values from plain members and leaves every other value to the base
 * item. FieldOf maps a column and role to one bit, and m_held tells whether that value still comes
 * from its member. The first real change clears the bit for good, so from then on both reading and
 * writing go through the base class.
 */
#include "RecordIndexRow.h"

#include "CRecordIndexList.h"

RecordIndexRow::RecordIndexRow(const QString& indentedTitle, const QString& IDTag, int level, const QString& colour,
                               Qt::CheckState completed)
    : m_title(indentedTitle), m_IDTag(IDTag), m_colour(colour), m_level(level), m_completed(completed),
      m_held(TitleField | IDTagField | LevelField | ColourField | CompletedField)
{
}

RecordIndexRow::Field RecordIndexRow::FieldOf(int column, int role)
{
    if (column == 0) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // Both roles share one field because an ordinary tree item also keeps display and edit
            // text as one value.
            return TitleField;
        case CRecordIndexList::RowTagRole:
            return IDTagField;
        case CRecordIndexList::CellTagRole:
            return LevelField;
        default:
            return NoField;
        }
    }
    if (column == 1) {
        switch (role) {
        case CRecordIndexList::CellTagRole:
            return ColourField;
        case Qt::CheckStateRole:
            return CompletedField;
        default:
            return NoField;
        }
    }
    return NoField;
}

QVariant RecordIndexRow::HeldValue(Field field) const
{
    // The types an ordinary item holds for these values: text as QString, the level and the check state (which
    // setCheckState passes as a plain number) as int.
    switch (field) {
    case TitleField:
        return m_title;
    case IDTagField:
        return m_IDTag;
    case LevelField:
        return m_level;
    case ColourField:
        return m_colour;
    case CompletedField:
        return m_completed;
    case NoField:
        break;
    }
    return {};
}

QVariant RecordIndexRow::data(int column, int role) const
{
    const Field field = FieldOf(column, role);
    // NoField is 0, so a role without a member fails this test and goes to the base class.
    if ((m_held & field) != 0) {
        return HeldValue(field);
    }
    return QTreeWidgetItem::data(column, role);
}

void RecordIndexRow::setData(int column, int role, const QVariant& value)
{
    const Field field = FieldOf(column, role);
    if ((m_held & field) != 0) {
        // An unchanged value is no change, as for an ordinary item: nothing is stored and nobody is told.
        if (HeldValue(field) == value) {
            return;
        }
        // Cleared before the base class stores the value, so that whoever reads the row on being
        // told of the change gets the new one.
        m_held &= ~field;
        switch (field) {
        case TitleField:
            m_title = QString();
            break;
        case IDTagField:
            m_IDTag = QString();
            break;
        case ColourField:
            m_colour = QString();
            break;
        // Level and check state are plain numbers with no memory to give back.
        default:
            break;
        }
    }
    QTreeWidgetItem::setData(column, role, value);
}

QTreeWidgetItem* RecordIndexRow::clone() const
{
    // The copy takes the members, m_held and the base storage together, so an already edited row
    // still reads correctly.
    return new RecordIndexRow(*this);
}
