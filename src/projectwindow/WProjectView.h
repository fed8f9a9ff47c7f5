#pragma once

#include "core/AnchoredPlacements.h"
#include "platform/AdvisoryFileLock.h"
#include "platform/Database.h"
#include "projectwindow/CRecordIndexList.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTextEdit;
class QTimer;
class QTreeWidget;
class MyBevelButton;
class MyStatusLamp;
class QMenu;
class MyTextArea;

// The working window of one open project file. Its controls are public members under their design names (also
// their object names), because the project module functions take the window and work on them directly. The window
// owns the open, keyed connection to the project file (ProjectDatabase) and its state dictionary (ProjectData).
class WProjectView : public QMainWindow
{
    Q_OBJECT

public:
    // Cell data of the record index list: the row tag (IDTag) on column 0, the cell tags (level on column 0, colour
    // text on column 1).
    static constexpr int RowTagRole = Qt::UserRole;
    static constexpr int CellTagRole = Qt::UserRole + 1;

    // The size of the content area in the design, and the smallest the window may become.
    static constexpr int DesignWidth = 850;
    static constexpr int DesignHeight = 580;
    static constexpr int MinimumHeight = 350;

    // A project file larger than this is worth a warning while "PerformanceWarnings" is on.
    static constexpr qint64 LargeProjectFileSize = 524288000;

    explicit WProjectView(QWidget* parent = nullptr);
    ~WProjectView() override;

    // Opens the project file at filePath (a native path) in this window, with the default database key or else
    // through the password prompt, and shows the window. False when the project could not be opened; the window has
    // then closed itself and its path has left "OpenProjectFiles". Called once per window.
    bool ShowMe(const QString& filePath);

    // Brings the enabled state and captions of the controls into line with the window's state.
    void UpdateGUI();
    // Marks the shown record as modified.
    void UpdateGUIRecordModified();

    // The close request (True keeps the window open) and the close itself; closeEvent runs both.
    bool Event_CancelClose(bool appQuitting);
    void Event_Close();

    // A task that runs in nested event loops and can stop early (a folder import). While it runs, closing the window
    // calls stop instead, and the window closes as usual once the task has ended (a quit waits for it and goes on).
    void BeginStoppableTask(std::function<void()> stop);
    void EndStoppableTask();
    // True while a close waits for the running task to end.
    bool CloseWaitsForTask() const { return m_closeAfterTask; }

    // Applies the proportional layout rule of the window's width (also run by every resize).
    void Event_Resized();

    // Localized texts of the window.
    // The line of the close question that names the project (%1: its file name).
    static QString SayCloseQuestionProject(const QString& language = QString());
    static QString SayButtonRecordTasks(const QString& language = QString());
    static QString SayAttachments(const QString& language = QString());
    static QString SayHyperlinks(const QString& language = QString());
    static QString SayInfoAddRecord(const QString& language = QString());
    static QString SayInfoDeleteRecord(const QString& language = QString());
    static QString SayInfoCloneRecord(const QString& language = QString());
    static QString SayInfoIndexColour(const QString& language = QString());
    static QString SayInfoMoveRecordUp(const QString& language = QString());
    static QString SayInfoMoveRecordDown(const QString& language = QString());
    static QString SayInfoMoveRecordLeft(const QString& language = QString());
    static QString SayInfoMoveRecordRight(const QString& language = QString());
    static QString SayInfoRecordTasks(const QString& language = QString());
    static QString SayInfoProjectRecordsArea(const QString& language = QString());
    static QString SayInfoSearchProject1(const QString& language = QString());
    static QString SayInfoSearchProject2(const QString& language = QString());
    static QString SayInfoSearchReset(const QString& language = QString());
    static QString SayInfoSearchRecord1(const QString& language = QString());
    static QString SayInfoSearchRecord2(const QString& language = QString());
    static QString SayInfoRecordContentsArea(const QString& language = QString());
    static QString SayInfoRecordSave(const QString& language = QString());
    static QString SayInfoRecordReset(const QString& language = QString());
    static QString SayInfoFontOptions(const QString& language = QString());
    static QString SayInfoTextStyleNormal(const QString& language = QString());
    static QString SayInfoTextStyleBold(const QString& language = QString());
    static QString SayInfoTextStyleItalic(const QString& language = QString());
    static QString SayInfoTextStyleUnderline(const QString& language = QString());
    static QString SayInfoTextColour(const QString& language = QString());
    static QString SayInfoTextColourReset(const QString& language = QString());
    static QString SayInfoInsertTab(const QString& language = QString());
    static QString SayInfoRecordAttachmentsArea(const QString& language = QString());
    static QString SayInfoAddAttachment(const QString& language = QString());
    static QString SayInfoDeleteAttachments(const QString& language = QString());
    static QString SayInfoAttachmentsSaveFile(const QString& language = QString());
    static QString SayInfoAttachmentsExecuteFile(const QString& language = QString());
    static QString SayInfoRecordHyperlinksArea(const QString& language = QString());
    static QString SayInfoAddHyperlink(const QString& language = QString());
    static QString SayInfoDeleteHyperlinks(const QString& language = QString());
    static QString SayInfoEditHyperlinks(const QString& language = QString());
    static QString SayInfoVisitHyperlinks(const QString& language = QString());
    static QString SayRecordsContextMenu1(const QString& language = QString());
    static QString SayRecordsContextMenu2(const QString& language = QString());
    static QString SayRecordsContextMenu3(const QString& language = QString());
    static QString SayRecordsContextMenu41(const QString& language = QString());
    static QString SayRecordsContextMenu42(const QString& language = QString());
    static QString SayRecordsContextMenu5(const QString& language = QString());
    static QString SayRecordsContextMenu6(const QString& language = QString());
    static QString SayAttachmentsContextMenu1(const QString& language = QString());
    static QString SayAttachmentsContextMenu2(const QString& language = QString());
    static QString SayInfoTextBoxInitialHelp(const QString& language = QString());
    static QString SayInfoTextBoxInitialHelpSetKeyNote(const QString& language = QString());
    static QString SayNoteReadOnlyProjectFile(const QString& language = QString());
    static QString SayNoteChangesKept(const QString& language = QString());
    // %1: the system's reason.
    static QString SayNoteChangeNotSaved(const QString& language = QString());

    // The folder of this window's record workspaces, inside this program's part of "Workspace"; no other window or
    // program uses it. Empty when the program has no workspace folder (records are then not loaded).
    QString RecordWorkspaces;

    // Held while the window has the project open, so that another running program refuses to open it too. It is
    // declared before the database so that it outlives the connection: see AdvisoryFileLock.
    AdvisoryFileLock ProjectFileLock;

    // State of the open project.
    QVariantMap ProjectData;
    Database ProjectDatabase;
    QVariantMap ProjectSearch;
    QVariantMap RecordSearch;
    QList<int> LastSearchResults;
    int SearchNumber = 0;
    // The search history's entries once a search or the search sheet has read them, with the queries added since;
    // SearchHistoryUnsaved while the file does not hold them yet (see ProjectTasksSearchHistory).
    std::optional<QStringList> KnownSearchHistory;
    bool SearchHistoryUnsaved = false;
    QString LastProjectBackup;
    bool RecordIndexEditFlag = false;
    // True while every record of the record index list is known to have its Data row (see
    // ProjectTasks::SaveRecordIndex); filling the list from the file clears it.
    bool RecordIndexDataRowsChecked = false;
    bool PMFontSizeMouseActionFlag = false;
    bool PMFontTypeMouseActionFlag = false;

    // Controls, in the order in which the window creates them.
    QTextEdit* TAReplacementHelper = nullptr;
    QTextEdit* TAPrintHelper = nullptr;
    QComboBox* PMFont = nullptr;
    QComboBox* PMFontSize = nullptr;
    QLabel* LInformation = nullptr;
    MyBevelButton* BBRecordsAdd = nullptr;
    MyBevelButton* BBRecordsDelete = nullptr;
    QLineEdit* TFSearch = nullptr;
    MyBevelButton* BBSearchClear = nullptr;
    MyBevelButton* BBSearch = nullptr;
    QLabel* LTotalRecords = nullptr;
    MyBevelButton* BBRecordClone = nullptr;
    MyBevelButton* BBToggleUnderline = nullptr;
    MyBevelButton* BBToggleItalic = nullptr;
    MyBevelButton* BBToggleBold = nullptr;
    MyBevelButton* BBTextColour = nullptr;
    MyStatusLamp* CStatus = nullptr;
    MyBevelButton* BBNavigateRecordsUp = nullptr;
    MyBevelButton* BBNavigateRecordsDown = nullptr;
    MyBevelButton* BBNavigateRecordsLeft = nullptr;
    MyBevelButton* BBNavigateRecordsRight = nullptr;
    MyBevelButton* BBRecordTasks = nullptr;
    MyBevelButton* BBResetRecord = nullptr;
    MyBevelButton* BBUpdateRecord = nullptr;
    QListWidget* LBAttachments = nullptr;
    QLabel* STHyperlinks = nullptr;
    MyBevelButton* BBHyperlinksAdd = nullptr;
    MyBevelButton* BBHyperlinksDelete = nullptr;
    MyBevelButton* BBHyperlinksView = nullptr;
    MyBevelButton* BBHyperlinksEdit = nullptr;
    QListWidget* LBHyperlinks = nullptr;
    QLabel* STAttachments = nullptr;
    MyBevelButton* BBAttachmentsAdd = nullptr;
    MyBevelButton* BBAttachmentsDelete = nullptr;
    MyBevelButton* BBAttachmentsDownload = nullptr;
    MyBevelButton* BBAttachmentsExecute = nullptr;
    MyBevelButton* BBToggleNormal = nullptr;
    MyBevelButton* BBInsertTextTab = nullptr;
    MyBevelButton* BBTextColourReset = nullptr;
    QTimer* TimerCreateProjectBackup = nullptr;
    MyBevelButton* BBRecordsTextColour = nullptr;
    // The drop-down menus of the two menu buttons, empty until their owners fill them.
    QMenu* BBRecordTasksMenu = nullptr;
    QMenu* BBRecordsTextColourMenu = nullptr;
    QWidget* MyLine1 = nullptr;
    QLineEdit* TFSearchRecord = nullptr;
    MyBevelButton* BBSearchRecord = nullptr;
    MyBevelButton* BBSearchRecordClear = nullptr;
    CRecordIndexList* LBRecordIndex = nullptr;
    MyTextArea* TARecordContents = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How a control follows the window's edges when the content area changes size.
    enum Lock
    {
        LockLeft = AnchoredPlacements::Left,
        LockTop = AnchoredPlacements::Top,
        LockRight = AnchoredPlacements::Right,
        LockBottom = AnchoredPlacements::Bottom
    };

    // A quit that the system asked for: the changed record is saved as Save would, and the log says how it went.
    void KeepRecordAtSystemQuit();
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    template <typename Control> Control* Place(Control* control, const char* name, const QRect& design, int locks);
    MyBevelButton* MakeButton(const char* name, const QRect& design, int locks, QPixmap (*picture)(),
                              const QString& caption = QString(), int fontSize = 0);
    void AddHoverHelp(QWidget* control, QString (*text)(const QString&));
    void ApplyLocks();
    void Event_Open();
    // Shows the editor's help text, disabled, while no record is selected.
    void ShowInitialHelp();
    // Closes the window after a failed opening; the close steps take the path out of "OpenProjectFiles".
    bool FailOpening();
    int SelectedRowCount(int stopAt) const;
    QWidget* OtherVisibleWindow() const;

    QWidget* m_content = nullptr;
    AnchoredPlacements m_placements{QSize(DesignWidth, DesignHeight)};
    QHash<QObject*, QString (*)(const QString&)> m_hoverTexts;
    bool m_closed = false;
    std::function<void()> m_stopTask;
    bool m_closeAfterTask = false;
    bool m_placed = false;
    // The handler objects that the tasks above this window attached to it.
    QList<QPointer<QObject>> m_attachedParts;
};
