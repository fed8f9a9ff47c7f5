#include "CRecordIndexList.h"

#include "CRecordIndexDelegate.h"
#include "KeyCharacters.h"
#include "RecordIndexRow.h"
#include "store/ProjectFormat.h"
#include "store/RecordIndexText.h"

#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace {
constexpr Qt::ItemFlags RowFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable |
                                   Qt::ItemIsDragEnabled | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;

// What a busy list refuses: everything by which the user picks, edits or moves rows.
bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}
} // namespace

CRecordIndexList::CRecordIndexList(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Titles open for editing only through the window's double-click handler.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows move inside the list; rows carry no drop flag, so a drop lands between rows and never makes a child.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    header()->setStretchLastSection(false);

    auto* delegate = new CRecordIndexDelegate(this);
    setItemDelegate(delegate);
    connect(delegate, &CRecordIndexDelegate::EditorOpened, this, [this](int row, int column) {
        m_editingRow = row;
        m_committed = false;
        Q_EMIT CellGotFocus(row, column);
    });
    connect(delegate, &CRecordIndexDelegate::CheckToggled, this, [this](int row) { Q_EMIT CellAction(row, 1); });
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CRecordIndexList::OnItemSelectionChanged);
}

CRecordIndexList::~CRecordIndexList()
{
    // The rows go with the base classes; nobody is told of that as a change of the selection.
    blockSignals(true);
}

QTreeWidgetItem* CRecordIndexList::NewRow(const RecordIndexEntry& entry)
{
    const int level = RecordIndexText::ClampLevel(entry.Level);
    auto* row = new RecordIndexRow(RecordIndexText::IndentedTitle(level, entry.Title), entry.IDTag, level, entry.Colour,
                                   entry.Completed ? Qt::Checked : Qt::Unchecked);
    row->setFlags(RowFlags);
    return row;
}

void CRecordIndexList::SetColour(QTreeWidgetItem* row, const QString& colour)
{
    // Only the text is kept: the painting reads the colour from it for the rows on screen, so that filling a long list
    // does not parse every row's colour.
    row->setData(1, CellTagRole, colour);
}

namespace {
// The row's colour text as stored: an empty colour would make the stored entry unreadable; such a row paints black,
// and is stored so.
QString StoredColour(const QTreeWidgetItem& item)
{
    QString colour = item.data(1, CRecordIndexList::CellTagRole).toString();
    return colour.isEmpty() ? QStringLiteral("0|0|0") : colour;
}

int LevelOf(const QTreeWidgetItem& item)
{
    // The level is held as a number or as its decimal text; either is read as a whole number.
    const QVariant level = item.data(0, CRecordIndexList::CellTagRole);
    bool isNumber = false;
    const qint64 number = level.toLongLong(&isNumber);
    return RecordIndexText::ClampLevel(isNumber ? number : ProjectFormat::LeadingWholeNumber(level.toString()));
}
} // namespace

RecordIndexEntry CRecordIndexList::Entry(int row) const
{
    RecordIndexEntry entry;
    const QTreeWidgetItem* item = topLevelItem(row);
    if (item == nullptr) {
        return entry;
    }
    entry.IDTag = item->data(0, RowTagRole).toString();
    entry.Completed = item->checkState(1) == Qt::Checked;
    entry.Level = LevelOf(*item);
    entry.Colour = StoredColour(*item);
    entry.Title = RecordIndexText::StoredTitle(item->text(0));
    return entry;
}

QList<RecordIndexEntry> CRecordIndexList::Entries() const
{
    QList<RecordIndexEntry> entries;
    const int count = topLevelItemCount();
    entries.reserve(count);
    for (int row = 0; row < count; ++row) {
        entries.append(Entry(row));
    }
    return entries;
}

QByteArray CRecordIndexList::IndexTextUtf8() const
{
    // Each row's fields go straight into the stored bytes: a long list is stored after every edit, and an entry or a
    // string per field, or the whole text held once more as UTF-16, would cost more than storing it.
    QByteArray bytes;
    const int count = topLevelItemCount();
    // About the length of a typical entry, so that the bytes of a long list are rarely moved while they grow.
    constexpr qsizetype TypicalEntryBytes = 128;
    bytes.reserve(count * TypicalEntryBytes);
    for (int row = 0; row < count; ++row) {
        const QTreeWidgetItem& item = *topLevelItem(row);
        RecordIndexText::AppendEntryUtf8(bytes, item.data(0, RowTagRole).toString(), item.checkState(1) == Qt::Checked,
                                         LevelOf(item), StoredColour(item), item.text(0));
    }
    return bytes;
}

int CRecordIndexList::Level(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item != nullptr ? LevelOf(*item) : 0;
}

QString CRecordIndexList::IDTag(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item != nullptr ? item->data(0, RowTagRole).toString() : QString();
}

QString CRecordIndexList::Title(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item != nullptr ? RecordIndexText::StoredTitle(item->text(0)) : QString();
}

void CRecordIndexList::SetLevel(int row, int level)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (item == nullptr) {
        return;
    }
    const int kept = RecordIndexText::ClampLevel(level);
    item->setData(0, CellTagRole, kept);
    item->setText(0, RecordIndexText::Indentation(kept) + item->text(0).trimmed());
}

QList<int> CRecordIndexList::SelectedRows() const
{
    QList<int> rows;
    const QModelIndexList indexes = selectionModel()->selectedIndexes();
    for (const QModelIndex& index : indexes) {
        if (index.column() == 0 && !index.parent().isValid()) {
            rows.append(index.row());
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int CRecordIndexList::FirstSelectedRow() const
{
    const QList<int> rows = SelectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

int CRecordIndexList::RowOfIDTag(const QString& IDTag, int hint) const
{
    if (IDTag.isEmpty()) {
        return -1;
    }
    if (this->IDTag(hint) == IDTag) {
        return hint;
    }
    const int count = topLevelItemCount();
    for (int row = 0; row < count; ++row) {
        if (this->IDTag(row) == IDTag) {
            return row;
        }
    }
    return -1;
}

void CRecordIndexList::SelectOnlyQuietly(int row)
{
    ++m_changeDepth;
    clearSelection();
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        item->setSelected(true);
        setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    }
    --m_changeDepth;
}

void CRecordIndexList::BeginRowChange()
{
    if (m_changeDepth++ == 0) {
        m_selectionBefore = SelectedRows();
    }
}

bool CRecordIndexList::EndRowChange()
{
    if (m_changeDepth == 0 || --m_changeDepth > 0) {
        return false;
    }
    if (SelectedRows() == m_selectionBefore) {
        return false;
    }
    Q_EMIT SelectionChanged();
    return true;
}

void CRecordIndexList::OnItemSelectionChanged()
{
    if (m_changeDepth == 0) {
        Q_EMIT SelectionChanged();
    }
}

bool CRecordIndexList::event(QEvent* event)
{
    if (m_busy && IsUserInput(event->type())) {
        event->accept();
        return true;
    }
    return QTreeWidget::event(event);
}

bool CRecordIndexList::viewportEvent(QEvent* event)
{
    if (m_busy && IsUserInput(event->type())) {
        event->accept();
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

QColor CRecordIndexList::StripeColour(int row)
{
    return row % 2 == 0 ? QColor(244, 244, 244) : QColor(255, 255, 255);
}

void CRecordIndexList::SetHitColour(std::function<QColor(int)> hitColour)
{
    m_hitColour = std::move(hitColour);
}

QColor CRecordIndexList::HitColour(int row) const
{
    return m_hitColour ? m_hitColour(row) : QColor();
}

int CRecordIndexList::DropRow(const QPoint& position) const
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid()) {
        return topLevelItemCount();
    }
    const QRect rect = visualRect(index);
    return position.y() < rect.center().y() ? index.row() : index.row() + 1;
}

bool CRecordIndexList::MoveSelectedRowsTo(int target)
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty()) {
        return false;
    }
    target = std::clamp(target, 0, topLevelItemCount());
    const int insertAt = target - static_cast<int>(std::count_if(rows.cbegin(), rows.cend(),
                                                                 [target](int row) { return row < target; }));
    const bool oneBlock = rows.last() - rows.first() + 1 == rows.size();
    if (oneBlock && insertAt == rows.first()) {
        return false;
    }

    BeginRowChange();
    QList<QTreeWidgetItem*> moving;
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        moving.prepend(takeTopLevelItem(*row));
    }
    insertTopLevelItems(insertAt, moving);
    for (QTreeWidgetItem* item : std::as_const(moving)) {
        item->setSelected(true);
    }
    setCurrentItem(moving.first(), 0, QItemSelectionModel::NoUpdate);
    Q_EMIT RowsDropped();
    EndRowChange();
    return true;
}

void CRecordIndexList::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    Q_EMIT RowDoubleClicked(index.isValid() ? index.row() : -1);
}

void CRecordIndexList::keyReleaseEvent(QKeyEvent* event)
{
    QTreeWidget::keyReleaseEvent(event);
    // Keys typed into the title editor reach the list as well; they are the editor's, never the list's commands.
    if (m_editingRow >= 0 || state() == QAbstractItemView::EditingState) {
        return;
    }
    if (!event->isAutoRepeat() && !KeyCharacters::IsModifierOnly(*event)) {
        Q_EMIT KeyReleased(KeyCharacters::Of(*event));
    }
}

void CRecordIndexList::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions)
    QModelIndexList rows;
    for (const int row : SelectedRows()) {
        rows.append(model()->index(row, 0));
    }
    QMimeData* data = rows.isEmpty() ? nullptr : model()->mimeData(rows);
    if (data == nullptr) {
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // The drop moves the rows itself (dropEvent); whatever the drag reports afterwards, nothing is removed here.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

void CRecordIndexList::dropEvent(QDropEvent* event)
{
    // Only rows of this list are taken; nothing from outside is dropped here.
    if (event->source() != this) {
        event->ignore();
        return;
    }
    const int target = DropRow(event->position().toPoint());
    event->setDropAction(Qt::MoveAction);
    event->accept();
    stopAutoScroll();
    setState(QAbstractItemView::NoState);
    viewport()->update();
    MoveSelectedRowsTo(target);
}

void CRecordIndexList::commitData(QWidget* editor)
{
    m_committed = true;
    QTreeWidget::commitData(editor);
}

void CRecordIndexList::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in the title editor ends the edit like Return, rather than opening the next cell for editing.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
        hint = QAbstractItemDelegate::SubmitModelCache;
    }
    const int row = m_editingRow;
    const bool committed = m_committed;
    m_editingRow = -1;
    m_committed = false;
    QTreeWidget::closeEditor(editor, hint);
    if (row < 0) {
        return;
    }
    if (committed) {
        Q_EMIT CellAction(row, 0);
    } else {
        Q_EMIT EditCancelled(row);
    }
}
