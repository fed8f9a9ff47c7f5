#pragma once

#include <QObject>
#include <QString>

class QMenu;
class QMimeData;
class WProjectView;

// The attachments panel of a project window: the attachment list with its context menu, double-click and file drops,
// and the add, delete, save-a-copy and open buttons. The work itself is done by the attachment operations of the
// project store.
class CAttachmentsPanel : public QObject
{
    Q_OBJECT

public:
    explicit CAttachmentsPanel(WProjectView& window);

    void LBAttachments_Open();
    void LBAttachments_Change();
    // row: the row under the pointer, -1 for none (the selected row is then taken).
    void LBAttachments_DoubleClick(int row);
    // Adds the menu's rows; false (and no rows) while no row is selected.
    bool LBAttachments_ConstructContextualMenu(QMenu& menu);
    // itemText: the text of the chosen row.
    void LBAttachments_ContextualMenuAction(const QString& itemText);
    // Adds the first file of a drop. True when the drop carried a file that was handed on.
    bool LBAttachments_DropObject(const QMimeData& data);

    void BBAttachmentsAdd_Action();
    void BBAttachmentsDelete_Action();
    void BBAttachmentsDownload_Action();
    void BBAttachmentsExecute_Action();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool CarriesFile(const QMimeData* data);
    void ShowContextMenu(const QPoint& position);

    WProjectView& m_window;
};
