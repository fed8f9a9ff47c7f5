#pragma once

#include <QObject>

class WProjectView;

// The project-wide tasks of a project window: the menu of its tasks button BBRecordTasks and the handlers of the
// project-task items of the menu bar, which the window registers for itself by item name. Each task first settles
// unsaved changes of the shown record, refuses what needs more records than the project has, asks its questions and
// then hands over to the operation that does the work.
class CRecordTasksHandlers : public QObject
{
    Q_OBJECT

public:
    // Menu values of the tasks menu: the row's position with the separators counted.
    enum MenuValue
    {
        View = 0,
        Print = 1,
        Export = 2,
        ExtendedSearch = 4,
        SearchAndReplace = 5,
        ImportFile = 7,
        ImportFolder = 8,
        Sort = 10,
        ProjectInformation = 11,
        Restore = 13
    };

    // Fills the tasks menu, connects the button and registers the menu bar handlers of window.
    explicit CRecordTasksHandlers(WProjectView& window);

    // Fills the tasks menu once; the restore row follows the backup settings as they stand now.
    void BBRecordTasks_Open();
    // Runs the task of the chosen row.
    void BBRecordTasks_Action(int menuValue);
    // Registers the window's eight project-task handlers by item name.
    void AddMenuHandlers();

    bool _MIProjectTaskShow_Action();
    bool _MIProjectTaskPrint_Action();
    bool _MIProjectTaskExport_Action();
    bool _MIProjectTaskImport1_Action();
    bool _MIProjectTaskImport2_Action();
    bool _MIProjectTaskEditProjectInfo_Action();
    bool _MIProjectTaskExtendedSearch_Action();
    bool _MIProjectTaskSearchAndReplace_Action();

private:
    // Asks about unsaved changes of the shown record and saves or reloads it; False when the task must not run:
    // the user cancelled, or the save failed (it has reported why and the changes are still in the editor).
    bool SettleUnsavedChanges();
    // View, print or export (menuValue): which records, the option sheet, then the operation.
    void RunOutputTask(int menuValue);
    // The refusal note for a project with too few records; False after it was shown.
    bool HasRecords(int needed);
    // The record count of the list, and how many of its rows are selected.
    int RowCount() const;
    int SelectedCount() const;

    WProjectView& m_window;
};
