/*
 * Turns a chosen row of the tasks menu, or a project-task item of the menu bar, into a run of the
 * matching operation on one project window. Both routes share the same helpers:
 * SettleUnsavedChanges decides whether a task may go on, HasRecords turns away projects with too
 * few records, and RunOutputTask takes show, print and export from the first question to the
 * operation. The record list, the modified flag and the buttons all belong to the window, so the
 * class keeps no state beyond its reference to it.
 */
#include "CRecordTasksHandlers.h"

#include "core/App.h"
#include "core/MenuBarMain.h"
#include "core/MyBevelButton.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "dialogs/WGenericOneButtonDialogue.h"
#include "dialogs/WGenericThreeButtonDialogue.h"
#include "dialogs/WGenericTwoButtonDialogue.h"
#include "output/OutputOptionKeys.h"
#include "output/WExportOptions.h"
#include "output/WPrintOptions.h"
#include "output/WShowRecordsOptions.h"
#include "platform/MenuHandlers.h"
#include "projectdialogs/ProjectTasksSortRecordIndex.h"
#include "projectdialogs/WProjectInformation.h"
#include "projectdialogs/WRestoreFromBackups.h"
#include "projecttasks/output/ProjectTasksImport.h"
#include "projecttasks/output/ProjectTasksOutput.h"
#include "projecttasks/search/WExtendedSearch.h"
#include "projecttasks/search/WSearchAndReplace.h"
#include "projectwindow/ProjectTasksRecordLoad.h"
#include "projectwindow/ProjectTasksRecordSave.h"
#include "projectwindow/ProjectTasksSearchResults.h"
#include "projectwindow/WProjectView.h"

#include <QMenu>
#include <QTreeWidgetItem>

CRecordTasksHandlers::CRecordTasksHandlers(WProjectView& window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("CRecordTasksHandlers"));
    BBRecordTasks_Open();
    // The menu opens at the button's lower left corner: the point (0, height) of the button,
    // translated to screen coordinates.
    connect(window.BBRecordTasks, &QAbstractButton::clicked, this, [&window] {
        window.BBRecordTasksMenu->popup(window.BBRecordTasks->mapToGlobal(QPoint(0, window.BBRecordTasks->height())));
    });
    // One connection on the menu serves all rows, so refilling the menu needs no new connections.
    // The row is recognised by its data alone; an action added without data would read as 0, which
    // is View.
    connect(window.BBRecordTasksMenu, &QMenu::triggered, this,
            [this](QAction* item) { BBRecordTasks_Action(item->data().toInt()); });
    AddMenuHandlers();
}

// Clears the menu before filling it, so a second call replaces the rows instead of doubling them.
void CRecordTasksHandlers::BBRecordTasks_Open()
{
    QMenu* menu = m_window.BBRecordTasksMenu;
    menu->clear();
    const auto addRow = [menu](const QString& text, int value) {
        menu->addAction(text)->setData(value);
    };
    addRow(SayProject::ShowContextMenu1(), View);
    addRow(SayProject::PrintContextMenu1(), Print);
    addRow(SayProject::ExportContextMenu1(), Export);
    // A separator takes up a position in the numbering: the three rows above are 0 to 2, this line
    // is 3, and ExtendedSearch therefore is 4. Moving or adding a row means adjusting MenuValue as
    // well.
    menu->addSeparator();
    addRow(SayProject::ExtendedSearch(), ExtendedSearch);
    addRow(SayProject::SearchAndReplace(), SearchAndReplace);
    menu->addSeparator();
    addRow(SayProject::ImportContextMenu1(), ImportFile);
    addRow(SayProject::ImportContextMenu2(), ImportFolder);
    menu->addSeparator();
    addRow(SayProject::SortIndex(), Sort);
    addRow(SayProject::EditProjectInfo(), ProjectInformation);
    // Read without the strict lookup: a window built before the settings are loaded offers no restore row.
    const QVariantMap& config = App::Instance()->ConfigDetails;
    // One of the two settings is enough. A missing key yields an invalid QVariant, which reads as
    // false.
    if (config.value(QStringLiteral("AutoProjectBackup1")).toBool() ||
        config.value(QStringLiteral("AutoProjectBackup2")).toBool()) {
        menu->addSeparator();
        addRow(SayProject::SnapshotContextMenu1(), Restore);
    }
}

// Settles unsaved changes before looking at the value, so a cancelled question or a failed save
// stops every row alike, project information and restore included. The record count is checked
// afterwards, and a value without a case does nothing.
void CRecordTasksHandlers::BBRecordTasks_Action(int menuValue)
{
    if (!SettleUnsavedChanges()) {
        return;
    }
    switch (menuValue) {
    case View:
    case Print:
    case Export:
        if (HasRecords(1)) {
            RunOutputTask(menuValue);
        }
        break;
    case ImportFile:
        // The search results are cleared only after an import that returned true; otherwise they
        // stay as they were.
        if (ProjectTasks::ImportTextFile(m_window)) {
            ProjectTasks::ClearSearchResults(m_window);
        }
        break;
    case ImportFolder:
        if (ProjectTasks::ImportTextFolder(m_window)) {
            ProjectTasks::ClearSearchResults(m_window);
        }
        break;
    case ExtendedSearch:
        if (HasRecords(1)) {
            WExtendedSearch::Instance()->ShowMe(m_window);
        }
        break;
    case SearchAndReplace:
        if (HasRecords(1)) {
            WSearchAndReplace::Instance()->ShowMe(m_window);
        }
        break;
    case Sort:
        // Sorting is the one task that asks for two records: with a single record HasRecords(2)
        // shows its notice and the index is left alone.
        if (HasRecords(2)) {
            ProjectTasks::SortRecordIndex(m_window);
        }
        break;
    case ProjectInformation:
        WProjectInformation::Instance()->ShowMe(m_window);
        break;
    case Restore:
        WRestoreFromBackups::Instance()->ShowMe(m_window);
        break;
    default:
        break;
    }
}

void CRecordTasksHandlers::AddMenuHandlers()
{
    // Binds a member function to an item name. The lambda keeps this and the member pointer by
    // value, because it is called long after add has returned.
    const auto add = [this](const char* itemName, bool (CRecordTasksHandlers::*handler)()) {
        MenuHandlers::Register(&m_window, QString::fromLatin1(itemName),
                               [this, handler] { return (this->*handler)(); });
    };
    add("MIProjectTaskShow", &CRecordTasksHandlers::_MIProjectTaskShow_Action);
    add("MIProjectTaskPrint", &CRecordTasksHandlers::_MIProjectTaskPrint_Action);
    add("MIProjectTaskExport", &CRecordTasksHandlers::_MIProjectTaskExport_Action);
    add("MIProjectTaskImport1", &CRecordTasksHandlers::_MIProjectTaskImport1_Action);
    add("MIProjectTaskImport2", &CRecordTasksHandlers::_MIProjectTaskImport2_Action);
    add("MIProjectTaskEditProjectInfo", &CRecordTasksHandlers::_MIProjectTaskEditProjectInfo_Action);
    add("MIProjectTaskExtendedSearch", &CRecordTasksHandlers::_MIProjectTaskExtendedSearch_Action);
    add("MIProjectTaskSearchAndReplace", &CRecordTasksHandlers::_MIProjectTaskSearchAndReplace_Action);
}

// The menu bar's output and import items run the same tasks as the rows of the tasks menu, unsaved changes
// settled first, so that they never output a stale version of the record on screen. The output items refuse no
// empty project: they ask the all-records question and run over no records.
bool CRecordTasksHandlers::_MIProjectTaskShow_Action()
{
    if (SettleUnsavedChanges()) {
        RunOutputTask(View);
    }
    return true;
}

bool CRecordTasksHandlers::_MIProjectTaskPrint_Action()
{
    if (SettleUnsavedChanges()) {
        RunOutputTask(Print);
    }
    return true;
}

bool CRecordTasksHandlers::_MIProjectTaskExport_Action()
{
    if (SettleUnsavedChanges()) {
        RunOutputTask(Export);
    }
    return true;
}

// Import goes through the menu row's path, which already settles unsaved changes; settling here
// too would only repeat the check.
bool CRecordTasksHandlers::_MIProjectTaskImport1_Action()
{
    BBRecordTasks_Action(ImportFile);
    return true;
}

bool CRecordTasksHandlers::_MIProjectTaskImport2_Action()
{
    BBRecordTasks_Action(ImportFolder);
    return true;
}

// Works in three stages, each of which can end the task without output: the question about which
// records, the option sheet, and the operation itself. Callers settle unsaved changes first. Any
// value other than View and Print is treated as Export, so only those three may be passed.
void CRecordTasksHandlers::RunOutputTask(int menuValue)
{
    struct OutputRow
    {
        QString headline;
        QString allMessage;
        QString whichMessage;
        QString allWord;
        QString selectedWord;
    };
    // Gathers the texts for the chosen task up front, so the question below is written once for
    // all three. Show and export share the captions of their two record buttons.
    const OutputRow row =
        menuValue == View
            ? OutputRow{SayProject::WindowConfirmShowRecordsHeadline(), SayProject::WindowConfirmShowAllMessage(),
                        SayProject::WindowConfirmShowRecordsMessage(), SayProject::ExportAllRecords(),
                        SayProject::ExportSelectedOnly()}
        : menuValue == Print
            ? OutputRow{SayProject::WindowConfirmPrintHeadline(), SayProject::WindowConfirmPrintAllMessage(),
                        SayProject::WindowConfirmPrintRecordsMessage(), SayProject::PrintAllRecords(),
                        SayProject::PrintSelectedOnly()}
            : OutputRow{SayProject::WindowConfirmExportHeadline(), SayProject::WindowConfirmExportAllMessage(),
                        SayProject::WindowConfirmExportRecordsMessage(), SayProject::ExportAllRecords(),
                        SayProject::ExportSelectedOnly()};

    bool all = true;
    const int selected = SelectedCount();
    // With no row selected there is nothing to choose between, so the question is just proceed or
    // cancel, and all keeps its initial true.
    if (selected == 0) {
        if (WGenericTwoButtonDialogue::Instance()->ShowMe(&m_window, row.headline, row.allMessage, Say1::Proceed(),
                                                          Say1::Cancel()) != QLatin1String("1")) {
            return;
        }
    } else {
        // The buttons carry the counts: with 12 records and 3 of them selected, the first caption
        // ends in (12) and the second in (3). Answer 1 then leaves all true, and answer 2 makes it
        // false.
        const QString answer = WGenericThreeButtonDialogue::Instance()->ShowMe(
            &m_window, row.headline, row.whichMessage,
            row.allWord + QStringLiteral(" (") + QString::number(RowCount()) + QLatin1Char(')'),
            row.selectedWord + QStringLiteral(" (") + QString::number(selected) + QLatin1Char(')'), Say1::Cancel());
        // Anything but the two record buttons counts as cancel, including an answer that names no
        // button.
        if (answer != QLatin1String("1") && answer != QLatin1String("2")) {
            return;
        }
        all = answer == QLatin1String("1");
    }

    const QVariantMap options = menuValue == View    ? WShowRecordsOptions::Instance()->ShowMe(m_window)
                                : menuValue == Print ? WPrintOptions::Instance()->ShowMe(m_window)
                                                     : WExportOptions::Instance()->ShowMe(m_window);
    // The flag defaults to false, so an option map without it, such as an empty one, ends the task
    // here.
    if (!options.value(OutputOptionKeys::SuccessFlag, false).toBool()) {
        return;
    }
    if (menuValue == View) {
        ProjectTasks::ShowRecords(m_window, options, all);
    } else if (menuValue == Print) {
        ProjectTasks::PrintRecords(m_window, options, all);
    } else {
        ProjectTasks::ExportRecords(m_window, options, all);
    }
}

// Opens the project information without settling unsaved changes, unlike the same row of the tasks
// menu.
bool CRecordTasksHandlers::_MIProjectTaskEditProjectInfo_Action()
{
    WProjectInformation::Instance()->ShowMe(m_window);
    return true;
}

bool CRecordTasksHandlers::_MIProjectTaskExtendedSearch_Action()
{
    // The record count comes first here, the reverse of the menu row's order: an empty project
    // gets its notice without being asked about unsaved changes.
    if (HasRecords(1) && SettleUnsavedChanges()) {
        WExtendedSearch::Instance()->ShowMe(m_window);
    }
    return true;
}

bool CRecordTasksHandlers::_MIProjectTaskSearchAndReplace_Action()
{
    if (HasRecords(1) && SettleUnsavedChanges()) {
        WSearchAndReplace::Instance()->ShowMe(m_window);
    }
    return true;
}

// Returns true at once when nothing was modified. Otherwise the answer decides: 1 saves and passes
// on the result of the save, 2 reloads the record and lets the task run, anything else stops it.
bool CRecordTasksHandlers::SettleUnsavedChanges()
{
    if (!m_window.ProjectData.value(QStringLiteral("CurrentRecordModifiedFlag"), false).toBool()) {
        return true;
    }
    const QString answer = WGenericThreeButtonDialogue::Instance()->ShowMe(
        &m_window, SayProject::WindowDiscardRecordModificationsHeadline(),
        SayProject::WindowDiscardRecordModificationsMessage(), Say1::Save(),
        SayProject::ButtonDiscardRecordModifications(), Say1::Cancel());
    if (answer == QLatin1String("1")) {
        // Both record buttons are locked before the save so that neither can be pressed during it.
        // The repaint draws the waiting caption immediately; an ordinary update would wait for the
        // event loop, which does not run again until this code gives way.
        m_window.BBUpdateRecord->setEnabled(false);
        m_window.BBUpdateRecord->setText(Say1::PleaseWait());
        m_window.BBResetRecord->setEnabled(false);
        m_window.repaint();
        return ProjectTasks::SaveCurrentRecord(m_window, QString());
    }
    if (answer == QLatin1String("2")) {
        // Reloading overwrites the editor's changes with the record's contents, so the task that
        // follows works on an unmodified record.
        ProjectTasks::GetRecordContents(m_window, false, true);
        return true;
    }
    // Cancel, and a question closed without an answer, keep the changes and run nothing.
    return false;
}

// Shows its notice itself, so callers simply skip the task on false. The wording depends on
// whether more than one record is needed.
bool CRecordTasksHandlers::HasRecords(int needed)
{
    if (RowCount() >= needed) {
        return true;
    }
    WGenericOneButtonDialogue::Instance()->ShowMe(&m_window, SayProject::WindowNotificationCannotProceedHeadline(),
                                                  needed > 1
                                                      ? SayProject::WindowNotificationAtLeastTwoRecordsRequiredMessage()
                                                      : SayProject::WindowNotificationAtLeastOneRecordRequiredMessage(),
                                                  Say1::Okay());
    return false;
}

int CRecordTasksHandlers::RowCount() const
{
    return m_window.LBRecordIndex->topLevelItemCount();
}

// Counts by walking the top-level rows, the same ones that RowCount reports, so the result lies
// between 0 and RowCount.
int CRecordTasksHandlers::SelectedCount() const
{
    int selected = 0;
    const int rows = RowCount();
    for (int row = 0; row < rows; ++row) {
        if (m_window.LBRecordIndex->topLevelItem(row)->isSelected()) {
            ++selected;
        }
    }
    return selected;
}
