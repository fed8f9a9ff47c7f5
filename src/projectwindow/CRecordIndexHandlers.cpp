/*
 * Connects the record index list, the buttons around it, its colour and context menus and the
 * project search field to the operations that change the project. A change of selection first
 * stores the modified record and only then loads the newly selected one. Title editing is tracked
 * by two flags on the window, set when an edit begins and cleared when it is committed or
 * cancelled; they hold back the context menu and the delete keys meanwhile. Search hits are kept
 * as row numbers, so the handlers that add, delete or move rows also clear the search results.
 */
#include "CRecordIndexHandlers.h"

#include "CRecordIndexList.h"
#include "UnbuiltControls.h"
#include "WProjectView.h"
#include "core/MyBevelButton.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "projectwindow/ProjectTasksRecordIndexEdits.h"
#include "projectwindow/ProjectTasksRecordIndexMoves.h"
#include "projectwindow/ProjectTasksRecordIndexRows.h"
#include "projectwindow/ProjectTasksRecordIndexSave.h"
#include "projectwindow/ProjectTasksRecordLoad.h"
#include "projectwindow/ProjectTasksRecordSave.h"
#include "projectwindow/ProjectTasksSearchResults.h"
#include "projectwindow/ProjectTasksWindowLabels.h"
#include "store/ProjectFormat.h"
#include "store/RecordIndexText.h"

#include <QAction>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTime>

// The window names the cell data of the list's rows the way the list keeps them.
static_assert(WProjectView::RowTagRole == CRecordIndexList::RowTagRole);
static_assert(WProjectView::CellTagRole == CRecordIndexList::CellTagRole);

namespace {
// Set when a cell gets the focus, and removed by both the commit and the cancel; the context menu
// gets no rows while it is true.
const QString KeyRecordEditFlag = QStringLiteral("RecordEditFlag");
// Row of the record now shown, or -1 for none. LBRecordIndex_Change compares it with the selection
// to decide whether a load is needed.
const QString KeyPosition = QStringLiteral("CurrentRecordIndexPosition");

// The rows of the list's context menu, kept on their actions.
enum ContextItem
{
    // Numbering starts at 1 because an action without data yields 0 from toInt(), which then
    // matches no item.
    DateStamp = 1,
    TimeStamp,
    DateTimeStamp,
    MarkCompleted,
    MarkOpen
};
} // namespace

CRecordIndexHandlers::CRecordIndexHandlers(WProjectView& window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("CRecordIndexHandlers"));
    CRecordIndexList* list = window.LBRecordIndex;
    // The list asks for the colour row by row, so the function reads the window's current hits and
    // search number each time. An invalid colour means the row is no hit and keeps its stripe.
    list->SetHitColour([&window](int row) {
        for (const int hit : std::as_const(window.LastSearchResults)) {
            if (hit == row) {
                return HitColour(window.SearchNumber);
            }
        }
        return QColor();
    });

    connect(list, &CRecordIndexList::SelectionChanged, this, &CRecordIndexHandlers::LBRecordIndex_Change);
    connect(list, &CRecordIndexList::CellAction, this, &CRecordIndexHandlers::LBRecordIndex_CellAction);
    connect(list, &CRecordIndexList::CellGotFocus, this, &CRecordIndexHandlers::LBRecordIndex_CellGotFocus);
    connect(list, &CRecordIndexList::EditCancelled, this, &CRecordIndexHandlers::LBRecordIndex_EditCancelled);
    connect(list, &CRecordIndexList::RowDoubleClicked, this, &CRecordIndexHandlers::LBRecordIndex_DoubleClick);
    connect(list, &CRecordIndexList::KeyReleased, this, &CRecordIndexHandlers::LBRecordIndex_KeyUp);
    connect(list, &CRecordIndexList::RowsDropped, this, &CRecordIndexHandlers::LBRecordIndex_DropObject);
    connect(list, &QWidget::customContextMenuRequested, this, &CRecordIndexHandlers::ShowContextualMenu);

    connect(window.BBRecordsAdd, &QAbstractButton::clicked, this, &CRecordIndexHandlers::BBRecordsAdd_Action);
    connect(window.BBRecordsDelete, &QAbstractButton::clicked, this, &CRecordIndexHandlers::BBRecordsDelete_Action);
    connect(window.BBRecordClone, &QAbstractButton::clicked, this, &CRecordIndexHandlers::BBRecordClone_Action);
    connect(window.BBNavigateRecordsUp, &QAbstractButton::clicked, this,
            &CRecordIndexHandlers::BBNavigateRecordsUp_Action);
    connect(window.BBNavigateRecordsDown, &QAbstractButton::clicked, this,
            &CRecordIndexHandlers::BBNavigateRecordsDown_Action);
    connect(window.BBNavigateRecordsLeft, &QAbstractButton::clicked, this,
            &CRecordIndexHandlers::BBNavigateRecordsLeft_Action);
    connect(window.BBNavigateRecordsRight, &QAbstractButton::clicked, this,
            &CRecordIndexHandlers::BBNavigateRecordsRight_Action);

    // The colour menu is filled once here; its actions carry their row number, which the triggered
    // handler below hands on.
    BBRecordsTextColour_Open();
    connect(window.BBRecordsTextColour, &QAbstractButton::clicked, this, [&window] {
        window.BBRecordsTextColourMenu->popup(
            window.BBRecordsTextColour->mapToGlobal(QPoint(0, window.BBRecordsTextColour->height())));
    });
    connect(window.BBRecordsTextColourMenu, &QMenu::triggered, this,
            [this](QAction* item) { BBRecordsTextColour_Action(item->data().toInt()); });

    connect(window.TFSearch, &QLineEdit::textChanged, this, &CRecordIndexHandlers::TFSearch_TextChange);
    connect(window.BBSearchClear, &QAbstractButton::clicked, this, &CRecordIndexHandlers::BBSearchClear_Action);
}

// Each of the three project searches marks its hits in its own colour. Any other number gives an
// invalid colour, which the delegate treats as no hit.
QColor CRecordIndexHandlers::HitColour(int searchNumber)
{
    switch (searchNumber) {
    case 1:
        return QColor(255, 232, 64);
    case 2:
        return QColor(178, 243, 226);
    case 3:
        return QColor(200, 208, 255);
    default:
        return QColor();
    }
}

// Runs on every change of selection, including one to nothing. The order matters: the buttons are
// brought up to date, the shown record is saved, and only then is another record loaded or the
// display emptied, since loading first would overwrite unsaved text.
void CRecordIndexHandlers::LBRecordIndex_Change()
{
    CRecordIndexList* list = m_window.LBRecordIndex;
    const bool anySelected = list->FirstSelectedRow() >= 0;
    for (QWidget* button : QList<QWidget*>{m_window.BBRecordsDelete, m_window.BBRecordsTextColour,
                                           m_window.BBAttachmentsAdd, m_window.BBHyperlinksAdd}) {
        UnbuiltControls::SetEnabled(button, anySelected);
    }
    ProjectTasks::UpdateNavigationButtons(m_window);
    // A window that has closed its project (it is closing) neither saves nor loads.
    if (!m_window.ProjectDatabase.IsConnected()) {
        return;
    }

    // The shown record is stored before anything else is shown, whatever the new selection is.
    if (m_window.ProjectData.value(QStringLiteral("CurrentRecordModifiedFlag"), false).toBool()) {
        // Both buttons are blocked before the save begins, so neither can be used on the record
        // while it is being stored.
        m_window.BBUpdateRecord->setEnabled(false);
        m_window.BBUpdateRecord->setText(Say1::PleaseWait());
        m_window.BBResetRecord->setEnabled(false);
        // The record is saved under the ID of the one on display, because the list's selection may
        // already point to another.
        const QString shown = m_window.ProjectData.value(QStringLiteral("CurrentRecordIDTag")).toString();
        if (!ProjectTasks::SaveCurrentRecord(m_window, shown)) {
            // The save has reported its failure. Switching now would drop the user's changes, so the shown record
            // stays shown and selected, as after Cancel.
            ProjectTasks::RestoreShownSelection(m_window);
            return;
        }
    }

    // The selection is read again here, after the save, rather than reusing the answer from the
    // top.
    const int selected = list->FirstSelectedRow();
    if (selected < 0) {
        // The window shows its help instead of the record from now on.
        ProjectTasks::ForgetShownRecord(m_window);
        // With -1 stored, the next selected row always differs from the position and is loaded,
        // even if it is the same row as before.
        m_window.ProjectData.insert(KeyPosition, -1);
        m_window.UpdateGUI();
        return;
    }
    // Nothing is reloaded when the first selected row is the one shown. If row 4 is shown and the
    // selection grows to rows 4 to 6, the first is still 4 and the editor keeps its contents.
    if (m_window.ProjectData.value(KeyPosition, -1).toInt() != selected) {
        ProjectTasks::GetRecordContents(m_window, false, false);
    }
}

// The result is false on every path; ShowContextualMenu tells from the menu being empty that there
// is nothing to offer.
bool CRecordIndexHandlers::LBRecordIndex_ConstructContextualMenu(QMenu& menu, int x, int y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    const int row = m_window.LBRecordIndex->FirstSelectedRow();
    if (row < 0 || m_window.ProjectData.value(KeyRecordEditFlag, false).toBool()) {
        return false;
    }
    menu.addAction(WProjectView::SayRecordsContextMenu1())->setData(DateStamp);
    menu.addAction(WProjectView::SayRecordsContextMenu2())->setData(TimeStamp);
    menu.addAction(WProjectView::SayRecordsContextMenu3())->setData(DateTimeStamp);
    menu.addSeparator();
    // With several rows selected, the first one alone decides whether the menu offers to complete
    // or to reopen, and the action later applies to that row only.
    if (m_window.LBRecordIndex->topLevelItem(row)->checkState(1) == Qt::Checked) {
        menu.addAction(WProjectView::SayRecordsContextMenu42())->setData(MarkOpen);
    } else {
        menu.addAction(WProjectView::SayRecordsContextMenu41())->setData(MarkCompleted);
    }
    return false;
}

bool CRecordIndexHandlers::LBRecordIndex_ContextualMenuAction(const QAction* item)
{
    // topLevelItem() returns null for a row of -1, so with no selection no cell is changed.
    QTreeWidgetItem* row = m_window.LBRecordIndex->topLevelItem(m_window.LBRecordIndex->FirstSelectedRow());
    if (row != nullptr && item != nullptr) {
        // The stamp follows the title cell as shown, so the indentation stays in front.
        const QLocale locale;
        const QString cell = row->text(0) + QLatin1Char(' ');
        switch (item->data().toInt()) {
        case DateStamp:
            row->setText(0, cell + locale.toString(QDate::currentDate(), QLocale::LongFormat));
            break;
        case TimeStamp:
            row->setText(0, cell + locale.toString(QTime::currentTime(), QLocale::LongFormat));
            break;
        case DateTimeStamp:
            row->setText(0, cell + locale.toString(QDate::currentDate(), QLocale::ShortFormat) + QLatin1Char(' ') +
                                locale.toString(QTime::currentTime(), QLocale::ShortFormat));
            break;
        case MarkCompleted:
            // A mark set by code does not pass through the delegate's editorEvent, so no toggle is
            // reported for it; the save at the end of this method is what stores it.
            row->setCheckState(1, Qt::Checked);
            break;
        case MarkOpen:
            row->setCheckState(1, Qt::Unchecked);
            break;
        default:
            break;
        }
    }
    ProjectTasks::SaveRecordIndex(m_window);
    return false;
}

void CRecordIndexHandlers::LBRecordIndex_DoubleClick(int row)
{
    QTreeWidgetItem* item = m_window.LBRecordIndex->topLevelItem(row);
    if (item == nullptr) {
        return;
    }
    // The title is edited without its indentation; the commit puts it back.
    item->setText(0, item->text(0).trimmed());
    // Raised before the editor opens, so that Delete or Backspace released during the edit removes
    // characters and not the record.
    m_window.RecordIndexEditFlag = true;
    m_window.LBRecordIndex->editItem(item, 0);
}

void CRecordIndexHandlers::LBRecordIndex_CellGotFocus(int row, int column)
{
    Q_UNUSED(row)
    Q_UNUSED(column)
    m_window.ProjectData.insert(KeyRecordEditFlag, true);
}

// Completes a cell edit: the title is rebuilt from the row's level and the cleaned text before the
// index is saved, so the save meets the finished title. The second edit flag falls only after the
// save.
void CRecordIndexHandlers::LBRecordIndex_CellAction(int row, int column)
{
    Q_UNUSED(column)
    if (QTreeWidgetItem* item = m_window.LBRecordIndex->topLevelItem(row)) {
        item->setText(0, RecordIndexText::Indentation(m_window.LBRecordIndex->Level(row)) +
                             RecordIndexText::StoredTitle(item->text(0)));
    }
    m_window.ProjectData.insert(KeyRecordEditFlag, false);
    ProjectTasks::SaveRecordIndex(m_window);
    m_window.RecordIndexEditFlag = false;
}

void CRecordIndexHandlers::LBRecordIndex_EditCancelled(int row)
{
    // The title is as it was, so nothing needs storing; only the indentation comes back.
    if (QTreeWidgetItem* item = m_window.LBRecordIndex->topLevelItem(row)) {
        item->setText(0, RecordIndexText::Indentation(m_window.LBRecordIndex->Level(row)) + item->text(0).trimmed());
    }
    // Both flags must fall here as well, since a cancelled edit does not go through
    // LBRecordIndex_CellAction; left set, they would keep the context menu and the delete keys
    // switched off.
    m_window.ProjectData.insert(KeyRecordEditFlag, false);
    m_window.RecordIndexEditFlag = false;
}

void CRecordIndexHandlers::LBRecordIndex_KeyUp(const QString& key)
{
    // 127 is Delete and 8 is Backspace; either one deletes the selected records.
    const bool deleteKey = key == QChar(127) || key == QChar(8);
    // The flag covers an edit started by double-click, and EditingRow() covers any editor the list
    // has open, however it was started.
    if (!deleteKey || m_window.RecordIndexEditFlag || m_window.LBRecordIndex->EditingRow() >= 0) {
        return;
    }
    ProjectTasks::ClearSearchResults(m_window);
    ProjectTasks::DeleteRecords(m_window);
    ProjectTasks::UpdateRecordCount(m_window);
}

void CRecordIndexHandlers::LBRecordIndex_DropObject()
{
    // The list has moved the rows; the shown record is followed to its new row, not loaded again.
    ProjectTasks::FollowShownRecord(m_window);
    // The drop has changed the row numbers, so the old hits would colour the wrong rows; the new
    // order is then stored.
    ProjectTasks::ClearSearchResults(m_window);
    ProjectTasks::SaveRecordIndex(m_window);
}

void CRecordIndexHandlers::BBRecordsAdd_Action()
{
    // Cleared before the row is added, as the hits refer to rows by number. The navigation buttons
    // and the count follow last, when the list has its new length.
    ProjectTasks::ClearSearchResults(m_window);
    ProjectTasks::AddRecord(m_window, QString());
    ProjectTasks::UpdateNavigationButtons(m_window);
    ProjectTasks::UpdateRecordCount(m_window);
}

void CRecordIndexHandlers::BBRecordsDelete_Action()
{
    ProjectTasks::ClearSearchResults(m_window);
    ProjectTasks::DeleteRecords(m_window);
    ProjectTasks::UpdateNavigationButtons(m_window);
    ProjectTasks::UpdateRecordCount(m_window);
}

void CRecordIndexHandlers::BBRecordClone_Action()
{
    ProjectTasks::ClearSearchResults(m_window);
    ProjectTasks::CloneRecord(m_window);
    ProjectTasks::UpdateNavigationButtons(m_window);
    ProjectTasks::UpdateRecordCount(m_window);
}

void CRecordIndexHandlers::BBNavigateRecordsUp_Action()
{
    // A move alters the order but not the number of records, so unlike adding or deleting it needs
    // no new count.
    ProjectTasks::ClearSearchResults(m_window);
    ProjectTasks::MoveRecordsUp(m_window);
}

void CRecordIndexHandlers::BBNavigateRecordsDown_Action()
{
    ProjectTasks::ClearSearchResults(m_window);
    ProjectTasks::MoveRecordsDown(m_window);
}

void CRecordIndexHandlers::BBNavigateRecordsLeft_Action()
{
    ProjectTasks::ClearSearchResults(m_window);
    ProjectTasks::MoveRecordsLeft(m_window);
}

void CRecordIndexHandlers::BBNavigateRecordsRight_Action()
{
    ProjectTasks::ClearSearchResults(m_window);
    ProjectTasks::MoveRecordsRight(m_window);
}

void CRecordIndexHandlers::BBRecordsTextColour_Open()
{
    QMenu* menu = m_window.BBRecordsTextColourMenu;
    // Emptying the menu first lets this be called again without doubling its rows.
    menu->clear();
    // The names must stay in the order of ProjectFormat::RecordColours(), as the menu row is used
    // as the index into that list. Row 2 reads Orange here and applies the colour at index 2
    // there.
    const QList<QString (*)(const QString&)> names = {
        &SayProject::BlackDefault, &SayProject::Red,     &SayProject::Orange, &SayProject::Green,
        &SayProject::Blue,         &SayProject::Magenta, &SayProject::Grey};
    for (qsizetype row = 0; row < names.size(); ++row) {
        menu->addAction(names.at(row)(QString()))->setData(static_cast<int>(row));
    }
}

void CRecordIndexHandlers::BBRecordsTextColour_Action(int menuRow)
{
    const QStringList colours = ProjectFormat::RecordColours();
    // Guards the at() call below, which must not be given an index outside the list.
    if (menuRow < 0 || menuRow >= colours.size()) {
        return;
    }
    ProjectTasks::SetRecordsColour(m_window, colours.at(menuRow));
}

void CRecordIndexHandlers::TFSearch_TextChange()
{
    // textChanged is also sent when code alters the field, so the button follows the text however
    // it was changed.
    UnbuiltControls::SetEnabled(m_window.BBSearch, !m_window.TFSearch->text().isEmpty());
}

void CRecordIndexHandlers::BBSearchClear_Action()
{
    ProjectTasks::ClearSearchResults(m_window);
}

void CRecordIndexHandlers::ShowContextualMenu(const QPoint& position)
{
    QMenu menu(&m_window);
    LBRecordIndex_ConstructContextualMenu(menu, position.x(), position.y());
    // No rows were added because nothing is selected or a title is being edited, so no empty popup
    // is opened.
    if (menu.isEmpty()) {
        return;
    }
    // The position is relative to the viewport and is converted from there. exec() waits for the
    // choice and returns null if the menu is dismissed; the chosen action belongs to the local
    // menu and is valid only until this method ends.
    if (const QAction* chosen = menu.exec(m_window.LBRecordIndex->viewport()->mapToGlobal(position))) {
        LBRecordIndex_ContextualMenuAction(chosen);
    }
}
