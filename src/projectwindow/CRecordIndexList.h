#pragma once

#include "store/RecordIndexEntry.h"

#include <QColor>
#include <QList>
#include <QTreeWidget>
#include <functional>

// The record index list of a project window: one row per record in outline order, column 0 the indented title,
// column 1 the completed mark as a check box. The row tag (the IDTag) and the level are kept on column 0, the
// colour text on column 1. Several rows can be selected; rows are dragged to a new place inside the list; a title
// is edited in place only when the window opens its editor.
//
// The list reports what the user does as signals, and keeps changes made by code apart from them: between
// BeginRowChange and EndRowChange the selection handler is not told of every step, only once at the end when the
// selected rows differ from those before.
class CRecordIndexList : public QTreeWidget
{
    Q_OBJECT

public:
    static constexpr int RowTagRole = Qt::UserRole;
    static constexpr int CellTagRole = Qt::UserRole + 1;

    explicit CRecordIndexList(QWidget* parent = nullptr);
    ~CRecordIndexList() override;

    // A row for a record, ready to be inserted.
    static QTreeWidgetItem* NewRow(const RecordIndexEntry& entry);
    // Gives a row its colour text.
    static void SetColour(QTreeWidgetItem* row, const QString& colour);
    // The record of a row as the record index stores it (title trimmed, level read as a whole number and kept in
    // range, unchecked and indeterminate marks as not completed).
    RecordIndexEntry Entry(int row) const;
    QList<RecordIndexEntry> Entries() const;
    // The record index text of all rows in list order as the project file stores it: the UTF-8 of what
    // RecordIndexText::Write makes of Entries().
    QByteArray IndexTextUtf8() const;
    int Level(int row) const;
    QString IDTag(int row) const;
    // The title of a row as the record index stores it (Entry(row).Title, without the rest of the entry).
    QString Title(int row) const;
    // Sets the level and puts the title behind the indentation of that level.
    void SetLevel(int row, int level);

    // Selected rows in ascending order, and the first of them (-1 for none).
    QList<int> SelectedRows() const;
    int FirstSelectedRow() const;
    // The row whose IDTag is given, looking at hint first; -1 when no row has it.
    int RowOfIDTag(const QString& IDTag, int hint = -1) const;
    // Selects exactly this row (none for -1) without a report to the selection handler.
    void SelectOnlyQuietly(int row);

    void BeginRowChange();
    // True when it reported a changed selection.
    bool EndRowChange();

    // While busy (a record save runs) the list refuses the user's input, as a disabled list would. It is not
    // disabled for that: a disabled list gives the keyboard focus away for good, and the status lamp's repaints
    // during the save would draw every visible row grey and then normal again.
    void SetBusy(bool busy) { m_busy = busy; }

    // Painting: the stripe of a row, and the hit colour of the last project search (invalid when the row is no hit).
    static QColor StripeColour(int row);
    void SetHitColour(std::function<QColor(int)> hitColour);
    QColor HitColour(int row) const;

    // The row before which a drop at a point of the viewport puts the dragged rows.
    int DropRow(const QPoint& position) const;
    // Moves the selected rows, in their order, before row target (the row count: to the end). They stay selected.
    // Reports RowsDropped when rows moved.
    bool MoveSelectedRowsTo(int target);

    // The row whose title is being edited, -1 while none is.
    int EditingRow() const { return m_editingRow; }

Q_SIGNALS:
    void SelectionChanged();
    // A title edit was committed (column 0) or the completed mark was toggled by the user (column 1).
    void CellAction(int row, int column);
    void CellGotFocus(int row, int column);
    void EditCancelled(int row);
    // A double-click; row -1 when it was over no row.
    void RowDoubleClicked(int row);
    // The released key as the key handlers take it (KeyCharacters).
    void KeyReleased(const QString& key);
    // Rows were dragged to a new place; reported between BeginRowChange and EndRowChange, so that the handler sees
    // the new order before the selection handler runs.
    void RowsDropped();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dropEvent(QDropEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void OnItemSelectionChanged();

    std::function<QColor(int)> m_hitColour;
    int m_changeDepth = 0;
    QList<int> m_selectionBefore;
    int m_editingRow = -1;
    bool m_committed = false;
    bool m_busy = false;
};
