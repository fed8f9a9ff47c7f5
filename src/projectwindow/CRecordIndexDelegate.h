#pragma once

#include <QStyledItemDelegate>

class CRecordIndexList;

// Paints and edits the cells of the record index list: striped rows, the rows found by the last project search in
// that search's colour, every title in its record colour, a dotted line between the two columns. It reports the
// user's own cell actions (a title editor opened, a completed mark toggled) so that the list can tell them from
// changes made by code.
class CRecordIndexDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CRecordIndexDelegate(CRecordIndexList* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

Q_SIGNALS:
    void EditorOpened(int row, int column) const;
    void CheckToggled(int row) const;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    CRecordIndexList* m_list;
};
