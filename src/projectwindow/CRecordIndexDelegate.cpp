#include "CRecordIndexDelegate.h"

#include "CRecordIndexList.h"
#include "store/GeneralTasks.h"

#include <QApplication>
#include <QPainter>

CRecordIndexDelegate::CRecordIndexDelegate(CRecordIndexList* list) : QStyledItemDelegate(list), m_list(list) {}

void CRecordIndexDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    const int row = index.row();

    // The style draws the selection highlight over this background, so a selected hit row shows as selected and
    // gets its hit colour back once it is deselected.
    QColor background = CRecordIndexList::StripeColour(row);
    const QColor hit = m_list->HitColour(row);
    if (hit.isValid()) {
        background = hit;
    }
    cell.backgroundBrush = background;

    // Any colour text paints: one that is not three numbers joined by "|" reads as black.
    const QColor colour =
        GeneralTasks::StringToColor(index.siblingAtColumn(1).data(CRecordIndexList::CellTagRole).toString());
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        cell.palette.setColor(group, QPalette::Text, colour);
    }

    const QWidget* widget = cell.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    if (index.column() == 0) {
        painter->save();
        painter->setPen(QPen(QColor(160, 160, 160), 1, Qt::DotLine));
        painter->drawLine(cell.rect.topRight(), cell.rect.bottomRight());
        painter->restore();
    }
}

QWidget* CRecordIndexDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor != nullptr) {
        Q_EMIT EditorOpened(index.row(), index.column());
    }
    return editor;
}

bool CRecordIndexDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index)
{
    // While a title is being edited the completed mark stays as it is: the clicks of the double-click that opened the
    // editor must not toggle it once more behind the editor's back.
    if (m_list->EditingRow() >= 0) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            return true;
        default:
            break;
        }
    }
    const QVariant before = index.data(Qt::CheckStateRole);
    const bool handled = QStyledItemDelegate::editorEvent(event, model, option, index);
    if (before.isValid() && index.data(Qt::CheckStateRole) != before) {
        Q_EMIT CheckToggled(index.row());
    }
    return handled;
}
