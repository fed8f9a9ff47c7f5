/*
 * Turns the user's actions on the attachment list and its buttons into calls of the attachment
 * operations in ProjectTasks. The constructor does the wiring: button clicks, selection changes
 * and menu requests arrive as signals, while drags, drops and double-clicks are caught by an event
 * filter on the list's viewport. The panel keeps no copy of the attachments; the list's current
 * selection decides which buttons are enabled and whether a context menu opens. A dropped file
 * takes a detour through the event loop before it is added.
 */
#include "CAttachmentsPanel.h"

#include "WProjectView.h"
#include "core/MyBevelButton.h"
#include "projectwindow/ProjectTasksAttachments.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <algorithm>

// The window owns the panel as its child. The list and the four buttons must exist before this
// runs, because they are used here at once.
CAttachmentsPanel::CAttachmentsPanel(WProjectView& window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("CAttachmentsPanel"));
    LBAttachments_Open();

    QListWidget* list = m_window.LBAttachments;
    // An item view receives its mouse and drag events through the viewport, so a filter on the
    // list itself would miss them.
    list->viewport()->installEventFilter(this);
    connect(list, &QListWidget::itemSelectionChanged, this, [this] { LBAttachments_Change(); });
    // Emptying or refilling the list drops its selection without a selection signal.
    connect(list->model(), &QAbstractItemModel::rowsRemoved, this, [this] { LBAttachments_Change(); });
    connect(list->model(), &QAbstractItemModel::modelReset, this, [this] { LBAttachments_Change(); });
    // The list emits customContextMenuRequested only under this policy.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { ShowContextMenu(position); });

    connect(m_window.BBAttachmentsAdd, &QAbstractButton::clicked, this, [this] { BBAttachmentsAdd_Action(); });
    connect(m_window.BBAttachmentsDelete, &QAbstractButton::clicked, this, [this] { BBAttachmentsDelete_Action(); });
    connect(m_window.BBAttachmentsDownload, &QAbstractButton::clicked, this,
            [this] { BBAttachmentsDownload_Action(); });
    connect(m_window.BBAttachmentsExecute, &QAbstractButton::clicked, this, [this] { BBAttachmentsExecute_Action(); });
}

void CAttachmentsPanel::LBAttachments_Open()
{
    // Files of every type may be dropped; the list itself moves no rows.
    m_window.LBAttachments->setAcceptDrops(true);
    m_window.LBAttachments->viewport()->setAcceptDrops(true);
    m_window.LBAttachments->setDragDropMode(QAbstractItemView::DropOnly);
}

// Reads the selection afresh instead of relying on the signal, so the same method serves selection
// changes, removed rows and a model reset.
void CAttachmentsPanel::LBAttachments_Change()
{
    const bool selected = !m_window.LBAttachments->selectedItems().isEmpty();
    m_window.BBAttachmentsDelete->setEnabled(selected);
    m_window.BBAttachmentsDownload->setEnabled(selected);
    m_window.BBAttachmentsExecute->setEnabled(selected);
}

void CAttachmentsPanel::LBAttachments_DoubleClick(int row)
{
    ProjectTasks::ExecuteAttachment(m_window, row);
}

// The texts added here are the keys by which LBAttachments_ContextualMenuAction finds the
// operation, so a new row needs a branch there too.
bool CAttachmentsPanel::LBAttachments_ConstructContextualMenu(QMenu& menu)
{
    if (m_window.LBAttachments->selectedItems().isEmpty()) {
        return false;
    }
    menu.addAction(WProjectView::SayAttachmentsContextMenu1());
    menu.addAction(WProjectView::SayAttachmentsContextMenu2());
    return true;
}

void CAttachmentsPanel::LBAttachments_ContextualMenuAction(const QString& itemText)
{
    if (itemText.compare(WProjectView::SayAttachmentsContextMenu1(), Qt::CaseInsensitive) == 0) {
        ProjectTasks::DownloadAttachment(m_window, -1);
    } else if (itemText.compare(WProjectView::SayAttachmentsContextMenu2(), Qt::CaseInsensitive) == 0) {
        ProjectTasks::ExecuteAttachment(m_window, -1);
    }
}

bool CAttachmentsPanel::CarriesFile(const QMimeData* data)
{
    // A link dragged from a web page also carries URLs; isLocalFile, asked below, tells it from a
    // file on disk.
    if (data == nullptr || !data->hasUrls()) {
        return false;
    }
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); });
}

bool CAttachmentsPanel::LBAttachments_DropObject(const QMimeData& data)
{
    // Asked again although eventFilter has looked at the drop: this runs later, and the list may
    // have been disabled in between.
    if (!CarriesFile(&data) || !m_window.LBAttachments->isEnabled()) {
        return false;
    }
    // One drop adds one file: the first of the drop.
    QString path;
    // With a web link, /a.txt and /b.txt in one drop, the loop skips the link, takes /a.txt and
    // stops.
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) {
            path = url.toLocalFile();
            break;
        }
    }
    if (path.isEmpty()) {
        return false;
    }
    ProjectTasks::AddAttachmentFile(m_window, path);
    return true;
}

void CAttachmentsPanel::BBAttachmentsAdd_Action()
{
    ProjectTasks::AddAttachment(m_window);
}

void CAttachmentsPanel::BBAttachmentsDelete_Action()
{
    ProjectTasks::DeleteAttachment(m_window);
}

void CAttachmentsPanel::BBAttachmentsDownload_Action()
{
    ProjectTasks::DownloadAttachment(m_window, -1);
}

void CAttachmentsPanel::BBAttachmentsExecute_Action()
{
    ProjectTasks::ExecuteAttachment(m_window, -1);
}

void CAttachmentsPanel::ShowContextMenu(const QPoint& position)
{
    // popup returns while the menu is still open, so the menu lives on the heap and deletes itself
    // when it closes.
    auto* menu = new QMenu(m_window.LBAttachments);
    menu->setObjectName(QStringLiteral("LBAttachmentsContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (!LBAttachments_ConstructContextualMenu(*menu)) {
        // A menu that was not shown is not closed either, so it has to be deleted by hand.
        delete menu;
        return;
    }
    connect(menu, &QMenu::triggered, this,
            [this](QAction* action) { LBAttachments_ContextualMenuAction(action->text()); });
    menu->popup(m_window.LBAttachments->viewport()->mapToGlobal(position));
}

bool CAttachmentsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window.LBAttachments->viewport()) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (CarriesFile(drag->mimeData()) && m_window.LBAttachments->isEnabled()) {
            // Copy tells the source program to keep its file; after a move it could remove the
            // original.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (CarriesFile(drop->mimeData())) {
            // The program that the file came from waits until the drop returns, so the questions and notes of the
            // adding come just after it.
            const QList<QUrl> urls = drop->mimeData()->urls();
            // The event's mime data must not be used after the handler returns, so the URLs are
            // captured by value and packed anew. With the panel as context, the call is dropped if
            // the panel is destroyed first.
            QTimer::singleShot(0, this, [this, urls] {
                QMimeData data;
                data.setUrls(urls);
                LBAttachments_DropObject(data);
            });
        }
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        const auto* click = static_cast<QMouseEvent*>(event);
        // The filter sits on the viewport, so the position is already in the coordinates that
        // indexAt expects. Below the last row the index is invalid and becomes -1.
        const QModelIndex index = m_window.LBAttachments->indexAt(click->position().toPoint());
        LBAttachments_DoubleClick(index.isValid() ? index.row() : -1);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
