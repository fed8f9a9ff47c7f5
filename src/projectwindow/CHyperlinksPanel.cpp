#include "CHyperlinksPanel.h"

#include "WProjectView.h"
#include "core/App.h"
#include "core/MyBevelButton.h"
#include "core/MyStaticBasisTools.h"
#include "core/Say1.h"
#include "dialogs/WGenericOneButtonDialogue.h"
#include "store/ProjectTasksHyperlinks.h"
#include "store/SayProject.h"

#include <QListWidget>
#include <QMouseEvent>

CHyperlinksPanel::CHyperlinksPanel(WProjectView& window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("CHyperlinksPanel"));
    m_rowButtons = {m_window.BBHyperlinksDelete, m_window.BBHyperlinksEdit, m_window.BBHyperlinksView};
    QListWidget* list = m_window.LBHyperlinks;
    list->viewport()->installEventFilter(this);
    connect(list, &QListWidget::itemSelectionChanged, this, [this] { LBHyperlinks_Change(); });
    // Emptying or refilling the list drops its selection without a selection signal.
    connect(list->model(), &QAbstractItemModel::rowsRemoved, this, [this] { LBHyperlinks_Change(); });
    connect(list->model(), &QAbstractItemModel::modelReset, this, [this] { LBHyperlinks_Change(); });

    connect(m_window.BBHyperlinksAdd, &QAbstractButton::clicked, this, [this] { BBHyperlinksAdd_Action(); });
    connect(m_window.BBHyperlinksDelete, &QAbstractButton::clicked, this, [this] { BBHyperlinksDelete_Action(); });
    connect(m_window.BBHyperlinksEdit, &QAbstractButton::clicked, this, [this] { BBHyperlinksEdit_Action(); });
    connect(m_window.BBHyperlinksView, &QAbstractButton::clicked, this, [this] { BBHyperlinksView_Action(); });
}

void CHyperlinksPanel::LBHyperlinks_Change()
{
    // The list empties itself as the window is destroyed, when the buttons may already be gone.
    const bool selected = !m_window.LBHyperlinks->selectedItems().isEmpty();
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
    QListWidget* list = m_window.LBHyperlinks;
    if (watched != list->viewport()) {
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        // Below the last row the double-click means the selected link.
        const auto* click = static_cast<QMouseEvent*>(event);
        const QModelIndex index = list->indexAt(click->position().toPoint());
        LBHyperlinks_DoubleClick(index.isValid() ? index.row() : -1);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
