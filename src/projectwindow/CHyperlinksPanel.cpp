/*
 * Connects the hyperlink list and its four buttons to the hyperlink operations in ProjectTasks.
 * Clicks and selection changes arrive as signals, double-clicks through an event filter on the
 * viewport. The view button checks the network before it opens the selected link, whereas a
 * double-click opens it directly. The panel keeps its own pointers to the list, its viewport, its
 * model and the row buttons, because signals can still arrive while the window is being destroyed.
 */
#include "CHyperlinksPanel.h"

#include "WProjectView.h"
#include "core/App.h"
#include "core/MyBevelButton.h"
#include "core/MyStaticBasisTools.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "dialogs/WGenericOneButtonDialogue.h"
#include "projectwindow/ProjectTasksHyperlinks.h"

#include <QListWidget>
#include <QMouseEvent>

// As a child, the panel can outlive the window's own members during destruction, so the pointers
// are fetched once here instead of through m_window each time.
CHyperlinksPanel::CHyperlinksPanel(WProjectView& window)
    : QObject(&window), m_window(window), m_list(window.LBHyperlinks), m_viewport(window.LBHyperlinks->viewport()),
      m_model(window.LBHyperlinks->model())
{
    setObjectName(QStringLiteral("CHyperlinksPanel"));
    m_rowButtons = {m_window.BBHyperlinksDelete, m_window.BBHyperlinksEdit, m_window.BBHyperlinksView};
    m_viewport->installEventFilter(this);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { LBHyperlinks_Change(); });
    // Emptying or refilling the list drops its selection without a selection signal.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { LBHyperlinks_Change(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { LBHyperlinks_Change(); });
    // The list empties its model while it is destroyed with the window; its viewport goes first, and with it the
    // panel stops listening, so that nothing reaches a window that is half gone.
    connect(m_viewport, &QObject::destroyed, this, [this] {
        m_list->disconnect(this);
        m_model->disconnect(this);
    });

    connect(m_window.BBHyperlinksAdd, &QAbstractButton::clicked, this, [this] { BBHyperlinksAdd_Action(); });
    connect(m_window.BBHyperlinksDelete, &QAbstractButton::clicked, this, [this] { BBHyperlinksDelete_Action(); });
    connect(m_window.BBHyperlinksEdit, &QAbstractButton::clicked, this, [this] { BBHyperlinksEdit_Action(); });
    connect(m_window.BBHyperlinksView, &QAbstractButton::clicked, this, [this] { BBHyperlinksView_Action(); });
}

// A QPointer turns null when its button is destroyed, so a late signal skips that button.
void CHyperlinksPanel::LBHyperlinks_Change()
{
    const bool selected = !m_list->selectedItems().isEmpty();
    for (const QPointer<MyBevelButton>& button : std::as_const(m_rowButtons)) {
        if (!button.isNull()) {
            button->setEnabled(selected);
        }
    }
}

void CHyperlinksPanel::LBHyperlinks_DoubleClick(int row)
{
    ProjectTasks::OpenHyperlink(m_window, row);
}

void CHyperlinksPanel::BBHyperlinksAdd_Action()
{
    ProjectTasks::AddHyperlink(m_window, QString());
}

void CHyperlinksPanel::BBHyperlinksDelete_Action()
{
    ProjectTasks::DeleteHyperlink(m_window);
}

void CHyperlinksPanel::BBHyperlinksEdit_Action()
{
    ProjectTasks::EditHyperlink(m_window);
}

void CHyperlinksPanel::BBHyperlinksView_Action()
{
    const bool reliable = App::Instance()->ConfigBool(QStringLiteral("ReliableWANCheck"));
    // Only the result 1 opens the link; any other value leads to the notice. The setting read
    // above is passed on to the check.
    if (MyStaticBasisTools::WANCheck(reliable) == 1) {
        ProjectTasks::OpenHyperlink(m_window, -1);
        return;
    }
    WGenericOneButtonDialogue::Instance()->ShowMe(
        &m_window, SayProject::WindowNotificationDisconnectedFromNetworkHeadline(),
        SayProject::WindowNotificationDisconnectedFromNetworkMessage(), Say1::Okay());
}

bool CHyperlinksPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewport && event->type() == QEvent::MouseButtonDblClick) {
        // Below the last row the double-click means the selected link.
        const auto* click = static_cast<QMouseEvent*>(event);
        const QModelIndex index = m_list->indexAt(click->position().toPoint());
        LBHyperlinks_DoubleClick(index.isValid() ? index.row() : -1);
        // Returning true ends the event here, so the list does not handle the double-click a
        // second time.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
