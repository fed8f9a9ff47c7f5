#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class MyBevelButton;
class QAbstractItemModel;
class QListWidget;
class WProjectView;

// The hyperlinks panel of a project window: the hyperlink list with its double-click, and the add, delete, edit and
// view buttons with their enabled states. The work itself is done by the hyperlink operations of the project store.
class CHyperlinksPanel : public QObject
{
    Q_OBJECT

public:
    explicit CHyperlinksPanel(WProjectView& window);

    void LBHyperlinks_Change();
    // row: the row under the pointer, -1 for none (the selected row is then opened).
    void LBHyperlinks_DoubleClick(int row);

    void BBHyperlinksAdd_Action();
    void BBHyperlinksDelete_Action();
    void BBHyperlinksEdit_Action();
    void BBHyperlinksView_Action();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WProjectView& m_window;
    QListWidget* m_list;
    QWidget* m_viewport;
    QAbstractItemModel* m_model;
    // Enabled while a row is selected: delete, edit and view, in this order.
    QList<QPointer<MyBevelButton>> m_rowButtons;
};
