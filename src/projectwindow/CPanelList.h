#pragma once

#include <QListWidget>

// The list of a record's attachments or hyperlinks: one row at a time is selected, and a selection once made stays
// until another row is chosen. A click into the empty space below the rows or a Control-click on the selected row
// leave it, so that a double-click below the rows reaches the selected entry.
class CPanelList : public QListWidget
{
    Q_OBJECT

public:
    explicit CPanelList(QWidget* parent = nullptr);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
};
