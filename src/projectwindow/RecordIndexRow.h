#pragma once

#include <QString>
#include <QTreeWidgetItem>

// A row of the record index list that holds what every row has (indented title, IDTag, level, colour text, completed
// mark) in plain members. An ordinary item keeps each value in a list of role and value pairs per column, several
// allocations per row, which with a hundred thousand records is tens of megabytes.
//
// Read back, the row gives exactly what an ordinary item given the same values gives: the same roles in the same
// columns, of the same types. A value set later leaves the member and goes into the ordinary item storage, so that
// the list is told of the change just as for any item; only rows that are edited pay for that.
class RecordIndexRow : public QTreeWidgetItem
{
public:
    // completed is the mark of column 1 as the item's check state (Qt::Checked or Qt::Unchecked).
    RecordIndexRow(const QString& indentedTitle, const QString& IDTag, int level, const QString& colour,
                   Qt::CheckState completed);

    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;
    QTreeWidgetItem* clone() const override;

private:
    // The values held in members, one bit each in m_held while the member is the value in force.
    enum Field : quint8
    {
        NoField = 0,
        TitleField = 1,
        IDTagField = 2,
        LevelField = 4,
        ColourField = 8,
        CompletedField = 16,
    };
    static Field FieldOf(int column, int role);
    QVariant HeldValue(Field field) const;

    QString m_title;
    QString m_IDTag;
    QString m_colour;
    int m_level;
    int m_completed;
    quint8 m_held;
};
