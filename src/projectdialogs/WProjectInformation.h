#pragma once

#include "ProjectInformationJobs.h"
#include "dialogs/CMessageWindow.h"

#include <QColor>
#include <QPointer>
#include <atomic>
#include <memory>

class MyBevelButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTimer;
class WProjectView;

// The project information sheet of one project window: the project summary, standard or strong encryption with a
// new password, and the clean-up of the project file. Saving (with the change of key) and the clean-up run as the
// window's database job in a worker thread; the sheet polls their status with a timer of its own.
class WProjectInformation : public CMessageWindow
{
    Q_OBJECT

public:
    // The save's inputs, taken at the press of Save, and its status: 100 while it runs, 200 when it has ended well,
    // 99 when it failed. The worker writes Result and Report, then Status; the password is wiped once the save has
    // ended.
    struct SaveCommunication
    {
        ProjectInformationJobs::SaveInput Input;
        ProjectInformationJobs::SaveResult Result = ProjectInformationJobs::SaveResult::Saved;
        ProjectInformationJobs::SaveReport Report;
        std::atomic<int> Status{100};
    };
    // The clean-up's status (100, 200, or 99 with the outcome in Result, the engine's reasons in Error and the room
    // looked for in Room, all written before Status).
    struct CleanupCommunication
    {
        std::atomic<int> Status{100};
        ProjectInformationJobs::CleanUpResult Result = ProjectInformationJobs::CleanUpResult::Cleaned;
        QString Error;
        ProjectFileRoom::Check Room;
    };

    // A sheet that is not shown yet, or a new one: a sheet shown on one window is never handed to another.
    static WProjectInformation* Instance();

    // Fills the form from parent's project and shows the sheet modal within parent until it closes (True). False,
    // with an error entry and the error window, when the ProjectInfo row cannot be read; the sheet is not shown.
    bool ShowMe(WProjectView& parent);

    // Asks before a close: True keeps the sheet open.
    bool Event_CancelClose(bool appQuitting);

    // The password generator's delivery: the suggestion becomes the new, not yet saved password.
    void TakeSuggestedPassword(const QString& password);

    static QString SayTitle(const QString& language = QString());
    static QString SayBBSave(const QString& language = QString());
    static QString SayProjectDescription(const QString& language = QString());
    static QString SayCBEncryption(const QString& language = QString());
    static QString SayLNoteStrongSecurity(const QString& language = QString());
    static QString SayLNoteNormalSecurity(const QString& language = QString());
    static QString SayBBCleanProject(const QString& language = QString());
    static QString SayLProjectFileCleanedUp(const QString& language = QString());
    static QString SayLProjectFileCleanUpFailed(const QString& language = QString());
    static QString SayLProjectFileCleanUpNeedsRoom(const QString& language = QString());
    static QString SayLKeyNotChanged(const QString& language = QString());
    // %1: why, in the system's words where the system gave them.
    static QString SayLKeyNotChangedBecause(const QString& language = QString());
    static QString SayLKeyChangeNeedsRoom(const QString& language = QString());
    static QString SayLKeyChangedNotReopened(const QString& language = QString());

    QPointer<WProjectView> MyParentWindow;
    bool FlagUnsavedModifications = false;
    bool PasswordChangedFlag = false;
    std::shared_ptr<CleanupCommunication> ThreadCleanupProjectCommunication;
    std::shared_ptr<SaveCommunication> ThreadSaveDatabaseSettingsCommunication;

    QGroupBox* GB1 = nullptr;
    QLabel* LProjectDescription = nullptr;
    QLineEdit* TFProjectDescription = nullptr;
    QCheckBox* CBEncryption = nullptr;
    QLineEdit* TFProjectPassword = nullptr;
    MyBevelButton* BBPasswordTool = nullptr;
    QLabel* LNote = nullptr;
    QLabel* LInformation1 = nullptr;
    QWidget* CStatus = nullptr;
    MyBevelButton* BBSave = nullptr;
    MyBevelButton* BBClose = nullptr;
    MyBevelButton* BBCleanProject = nullptr;
    QLabel* LInformation2 = nullptr;
    QTimer* TimerSaveDatabaseSettings = nullptr;
    QTimer* TimerCleanupProject = nullptr;

protected:
    void ReturnPressed() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WProjectInformation();

    // A change of the field's text by the user: typing, deleting, pasting. Keys that change no text (Tab, arrows,
    // shortcuts, the Return or Escape that answered a question) leave the form as it was.
    void TFProjectDescription_Edited();
    void TFProjectPassword_Edited();
    void CBEncryption_Action();
    void TFProjectPassword_TextChange();
    void BBSave_Action();
    void BBClose_Action();
    void BBCleanProject_Action();
    void BBPasswordTool_Action();
    void CStatus_Paint();
    void TimerSaveDatabaseSettings_Action();
    void TimerCleanupProject_Action();
    void ShowSaveFailure(const SaveCommunication& communication);
    // After a change of key whose new file the window's connection could not reopen, twice: says that the new password
    // is in force, offers to keep the shown record's unsaved text, and closes the sheet and then the window.
    void CloseProjectWithoutConnection();

    // Save as the form's rules want it; while a database job runs the button itself stays disabled.
    void SetSaveEnabled(bool enabled);
    void ApplyJobState();
    void RedrawLamp();
    void SetPasswordBackground(const QColor& colour);
    bool JobRunning() const;
    // Closes the sheet unless Event_CancelClose keeps it.
    void TryClose();
    // Takes the sheet out of use and out of its parent once ShowMe is over.
    void Discard();

    bool m_saveWanted = false;
    bool m_saving = false;
    bool m_cleaning = false;
    bool m_cleanupAvailable = true;
    bool m_closing = false;
    // The parent window cannot go on (its project could not be reopened); ShowMe closes it after the sheet.
    bool m_closeParentAfterwards = false;
    QColor m_lampColour = QColor(120, 152, 255);
};
