#pragma once

#include <QColor>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class WProjectView;

// The handlers of a project window's record index list and of the buttons around it: switching records when the
// selection changes, title editing, the completed mark, the list's context menu, the Delete key, drag reordering, and
// the add, delete, clone, move and colour buttons and the state of the project search field's buttons. They work on
// the window's controls and state through the record store's operations.
class CRecordIndexHandlers : public QObject
{
    Q_OBJECT

public:
    explicit CRecordIndexHandlers(WProjectView& window);

    // The background of a row found by a project search, by the number of that search (1, 2 or 3).
    static QColor HitColour(int searchNumber);

    void LBRecordIndex_Change();
    // Adds the menu's rows for the selected row (none while no row is selected or a title is being edited).
    // Always False.
    bool LBRecordIndex_ConstructContextualMenu(QMenu& menu, int x, int y);
    bool LBRecordIndex_ContextualMenuAction(const QAction* item);
    // row: the row under the pointer, -1 for none.
    void LBRecordIndex_DoubleClick(int row);
    void LBRecordIndex_CellGotFocus(int row, int column);
    void LBRecordIndex_CellAction(int row, int column);
    void LBRecordIndex_EditCancelled(int row);
    void LBRecordIndex_KeyUp(const QString& key);
    void LBRecordIndex_DropObject();

    void BBRecordsAdd_Action();
    void BBRecordsDelete_Action();
    void BBRecordClone_Action();
    void BBNavigateRecordsUp_Action();
    void BBNavigateRecordsDown_Action();
    void BBNavigateRecordsLeft_Action();
    void BBNavigateRecordsRight_Action();
    void BBRecordsTextColour_Open();
    // menuRow: the position of the chosen colour in the button's menu; a position outside it changes nothing.
    void BBRecordsTextColour_Action(int menuRow);
    void TFSearch_TextChange();
    void BBSearchClear_Action();

private:
    void ShowContextualMenu(const QPoint& position);

    WProjectView& m_window;
};
