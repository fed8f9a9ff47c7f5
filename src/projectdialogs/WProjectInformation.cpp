/*
 * A sheet on a project window shows the project's summary and encryption setting, saves changes
 * and cleans up the project file. Saving and cleaning run as jobs on the project window's
 * connection; job and sheet share a communication object, whose Status a one-second timer polls to
 * finish the work on the sheet's side. m_saveWanted says whether the input may be saved,
 * JobRunning whether a job is under way, and Save follows from both. ShowMe waits until the sheet
 * ends, then Discard wipes the password.
 */
#include "WProjectInformation.h"

#include "KeyChangeReopening.h"
#include "ProjectInformationRules.h"
#include "WPasswordTool.h"
#include "backup/ProjectBackup.h"
#include "core/App.h"
#include "core/BundleResources.h"
#include "core/DesignFonts.h"
#include "core/MyBevelButton.h"
#include "core/MyLine.h"
#include "core/MyLog.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "dialogs/WGenericTwoButtonDialogue.h"
#include "platform/LocalizedText.h"
#include "projectwindow/ProjectDatabaseJob.h"
#include "projectwindow/ProjectTasksWindowLabels.h"
#include "projectwindow/WProjectView.h"
#include "store/ProjectFile.h"
#include "store/ProjectFileSaving.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

BWK_LOCALIZED_TEXT(WProjectInformation, SayTitle, "Project Information")
BWK_LOCALIZED_TEXT(WProjectInformation, SayBBSave, "Save")
BWK_LOCALIZED_TEXT(WProjectInformation, SayProjectDescription, "Project summary")
BWK_LOCALIZED_TEXT(WProjectInformation, SayCBEncryption, "Enable strong encryption; new password:")
BWK_LOCALIZED_TEXT(WProjectInformation, SayLNoteStrongSecurity,
                   "Strong data encryption is enabled. Please keep your password confidential !")
BWK_LOCALIZED_TEXT(WProjectInformation, SayLNoteNormalSecurity, "Standard data encryption is enabled !")
BWK_LOCALIZED_TEXT(WProjectInformation, SayBBCleanProject, "Clean up project file...")
BWK_LOCALIZED_TEXT(WProjectInformation, SayLProjectFileCleanedUp, "The project file has been cleaned up successfully.")
BWK_LOCALIZED_TEXT(WProjectInformation, SayLProjectFileCleanUpFailed,
                   "The project file could not be cleaned up. Please check project file.")
BWK_LOCALIZED_TEXT(WProjectInformation, SayLProjectFileCleanUpNeedsRoom,
                   "Not cleaned up: this needs %1 of free disk space beside the project file.")
BWK_LOCALIZED_TEXT(WProjectInformation, SayLKeyNotChanged,
                   "Not saved: the project is unchanged and still opens with the old password.")
BWK_LOCALIZED_TEXT(WProjectInformation, SayLKeyNotChangedBecause,
                   "Not saved (%1): the project is unchanged and still opens with the old password.")
BWK_LOCALIZED_TEXT(WProjectInformation, SayLKeyChangeNeedsRoom,
                   "Not saved: a new password needs %1 of free disk space beside the project.")
BWK_LOCALIZED_TEXT(WProjectInformation, SayLKeyChangedNotReopened,
                   "Saved: the new password is in force, but the project could not be opened again.")

namespace {

// The two final values of Status; the timers take every other value to mean that the job is still
// running.
constexpr int StatusDone = 200;
constexpr int StatusFailed = 99;

// The save job, on the window's connection in the job's thread. backupFolder and fileName name the run's backups of
// the project.
void RunSave(WProjectInformation::SaveCommunication& communication, const QDateTime& moment,
             const QString& backupFolder, const QString& fileName, Database& database, AdvisoryFileLock& lock)
{
    using ProjectInformationJobs::SaveResult;
    // The run's backups of the project carry its salt; a change of key gives the file a new one.
    const QByteArray oldSalt =
        communication.Input.PasswordChanged ? ProjectBackup::Salt(lock.Descriptor()) : QByteArray();
    // Reading the salt after this call would give the new one, and the old copies would not be
    // found.
    communication.Result =
        ProjectInformationJobs::SaveSettings(database, lock, communication.Input, moment, &communication.Report);
    // KeyChangedNotReopened counts as well: the file has its new key then, although the job
    // reports a failure below.
    const bool keyChanged =
        communication.Input.PasswordChanged &&
        (communication.Result == SaveResult::Saved || communication.Result == SaveResult::KeyChangedNotReopened);
    // No copy of the project under the key it no longer has stays readable with that key.
    if (keyChanged) {
        ProjectBackup::RemoveCopiesWithSalt(backupFolder, fileName, oldSalt);
    }
    // Stored last, because it releases the sheet's timer to read Result and Report, which must be
    // complete by then.
    communication.Status.store(communication.Result == SaveResult::Saved ? StatusDone : StatusFailed);
}

QPointer<WProjectInformation>& Current()
{
    static QPointer<WProjectInformation> sheet;
    return sheet;
}

} // namespace

// A sheet that already has a parent window is taken, so the next caller gets a fresh one with
// empty fields.
WProjectInformation* WProjectInformation::Instance()
{
    if (Current().isNull() || !Current()->MyParentWindow.isNull()) {
        Current() = new WProjectInformation();
    }
    return Current();
}

// Builds the sheet as for a project without a password: encryption off, and the password field,
// its tool and Save disabled. ShowMe then applies what the project holds.
WProjectInformation::WProjectInformation() : CMessageWindow(QSize(650, 225))
{
    setObjectName(QStringLiteral("WProjectInformation"));
    setWindowTitle(SayTitle());
    const QFont small = DesignFonts::Sized(font(), 11);

    GB1 = new QGroupBox(Content());
    GB1->setObjectName(QStringLiteral("GB1"));
    GB1->setGeometry(10, 10, 630, 205);

    LProjectDescription = new QLabel(SayProjectDescription(), GB1);
    LProjectDescription->setObjectName(QStringLiteral("LProjectDescription"));
    LProjectDescription->setGeometry(15, 10, 600, 18);

    TFProjectDescription = new QLineEdit(GB1);
    TFProjectDescription->setObjectName(QStringLiteral("TFProjectDescription"));
    TFProjectDescription->setGeometry(15, 30, 600, 22);

    CBEncryption = new QCheckBox(SayCBEncryption(), GB1);
    CBEncryption->setObjectName(QStringLiteral("CBEncryption"));
    CBEncryption->setGeometry(15, 62, 290, 22);

    TFProjectPassword = new QLineEdit(GB1);
    TFProjectPassword->setObjectName(QStringLiteral("TFProjectPassword"));
    TFProjectPassword->setGeometry(310, 62, 265, 22);
    // Shown in clear by design, but kept out of input-method history and prediction.
    TFProjectPassword->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    TFProjectPassword->setEnabled(false);
    SetPasswordBackground(QColor(255, 255, 255));

    BBPasswordTool = AddButton(QStringLiteral("BBPasswordTool"), QRect(585, 62, 30, 22),
                               &BundleResources::Button_ThreeDots_28x20, false, 0, GB1);
    BBPasswordTool->setEnabled(false);

    LNote = new QLabel(SayLNoteNormalSecurity(), GB1);
    LNote->setObjectName(QStringLiteral("LNote"));
    LNote->setGeometry(15, 90, 600, 18);
    LNote->setFont(small);
    SetTextColour(LNote, QColor(96, 96, 96));

    LInformation1 = new QLabel(GB1);
    LInformation1->setObjectName(QStringLiteral("LInformation1"));
    // Two lines high, down to the separator: a failed change of key says what the project is left with.
    LInformation1->setGeometry(15, 118, 225, 32);
    LInformation1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LInformation1->setFont(small);
    LInformation1->setWordWrap(true);
    SetTextColour(LInformation1, QColor(0, 0, 0));

    CStatus = new QWidget(GB1);
    CStatus->setObjectName(QStringLiteral("CStatus"));
    CStatus->setGeometry(250, 118, 42, 22);
    CStatus->installEventFilter(this);

    BBSave = AddButton(QStringLiteral("BBSave"), QRect(302, 118, 140, 22), &BundleResources::Button_Action_138x20, true,
                       30, GB1);
    BBSave->setText(SayBBSave());
    BBSave->setEnabled(false);
    BBClose = AddButton(QStringLiteral("BBClose"), QRect(482, 118, 133, 22), &BundleResources::Button_Cancel_131x20,
                        false, 30, GB1);
    BBClose->setText(Say1::Close());

    auto* line = new MyLine(GB1);
    line->setObjectName(QStringLiteral("MyLine1"));
    line->setGeometry(15, 152, 600, 1);

    BBCleanProject = AddButton(QStringLiteral("BBCleanProject"), QRect(15, 166, 200, 22),
                               &BundleResources::Button_Choice_198x20, false, 30, GB1);
    BBCleanProject->setText(SayBBCleanProject());

    LInformation2 = new QLabel(GB1);
    LInformation2->setObjectName(QStringLiteral("LInformation2"));
    LInformation2->setGeometry(225, 166, 390, 22);
    LInformation2->setFont(small);
    SetTextColour(LInformation2, QColor(0, 0, 0));

    TimerSaveDatabaseSettings = new QTimer(this);
    TimerSaveDatabaseSettings->setObjectName(QStringLiteral("TimerSaveDatabaseSettings"));
    TimerSaveDatabaseSettings->setInterval(1000);
    TimerCleanupProject = new QTimer(this);
    TimerCleanupProject->setObjectName(QStringLiteral("TimerCleanupProject"));
    TimerCleanupProject->setInterval(1000);

    connect(TFProjectDescription, &QLineEdit::textEdited, this, &WProjectInformation::TFProjectDescription_Edited);
    // textEdited reports typing only, textChanged also setText(). The Save rule for typed text
    // thus hangs on the first, the background colour on the second, which covers suggestions from
    // the password tool too.
    connect(TFProjectPassword, &QLineEdit::textEdited, this, &WProjectInformation::TFProjectPassword_Edited);
    connect(TFProjectPassword, &QLineEdit::textChanged, this, &WProjectInformation::TFProjectPassword_TextChange);
    connect(CBEncryption, &QCheckBox::clicked, this, &WProjectInformation::CBEncryption_Action);
    connect(BBSave, &QAbstractButton::clicked, this, &WProjectInformation::BBSave_Action);
    connect(BBClose, &QAbstractButton::clicked, this, &WProjectInformation::BBClose_Action);
    connect(BBCleanProject, &QAbstractButton::clicked, this, &WProjectInformation::BBCleanProject_Action);
    connect(BBPasswordTool, &QAbstractButton::clicked, this, &WProjectInformation::BBPasswordTool_Action);
    connect(TimerSaveDatabaseSettings, &QTimer::timeout, this, &WProjectInformation::TimerSaveDatabaseSettings_Action);
    connect(TimerCleanupProject, &QTimer::timeout, this, &WProjectInformation::TimerCleanupProject_Action);

    setTabOrder(TFProjectDescription, CBEncryption);
    setTabOrder(CBEncryption, TFProjectPassword);
    setTabOrder(TFProjectPassword, BBPasswordTool);
    setTabOrder(BBPasswordTool, BBSave);
    setTabOrder(BBSave, BBClose);
    setTabOrder(BBClose, BBCleanProject);

    // Opening: placed high on the main screen, titled with the product's prefix.
    PlaceHigh();
    setWindowTitle(TitlePrefix() + windowTitle());
}

// False only when the project's data cannot be read; otherwise the call waits for the sheet and
// returns true, whether something was saved or not.
bool WProjectInformation::ShowMe(WProjectView& parent)
{
    MyParentWindow = &parent;
    // A job left running by an earlier sheet has the connection; the form is read once it has ended.
    ProjectDatabaseJob::WaitFor(parent);
    ProjectFile::ProjectInfo info;
    if (!ProjectFile::ReadProjectInfo(parent.ProjectDatabase, info)) {
        MyLog::WriteEntry(
            QStringLiteral("Error"),
            QStringLiteral("WProjectInformation.ShowMe: Error in project file; cannot read data from table "
                           "'ProjectInfo'."),
            true);
        Discard();
        return false;
    }
    TFProjectDescription->setText(info.ProjectDescription);
    if (info.PasswordFlag) {
        CBEncryption->setChecked(true);
        // setChecked() does not emit clicked, so the handler is called by hand. With the field
        // still empty, 0 < 3 holds and Save stays off.
        CBEncryption_Action();
    }
    if (parent.ProjectData.value(QStringLiteral("CurrentRecordModifiedFlag"), false).toBool()) {
        // Recorded in the member too, since ApplyJobState would otherwise switch the button on
        // again after a save.
        m_cleanupAvailable = false;
        BBCleanProject->setEnabled(false);
    }
    // Reset after the fields are filled, because CBEncryption_Action may just have set both. Left
    // set, closing an untouched sheet would ask about discarding input, and saving a new summary
    // would count as a change of password.
    FlagUnsavedModifications = false;
    PasswordChangedFlag = false;
    RedrawLamp();

    TFProjectDescription->setFocus();
    const QPointer<WProjectView> window(&parent);
    m_closeParentAfterwards = false;
    if (!ExecSheetOn(parent)) {
        return true;
    }
    const bool closeWindow = m_closeParentAfterwards;
    Discard();
    if (closeWindow && !window.isNull()) {
        window->close();
    }
    return true;
}

// Ends the sheet's life as the current one: stops the timers, so no handler runs on it later, and
// frees the slot for Instance.
void WProjectInformation::Discard()
{
    // The password lives only in the field and in the save's inputs; neither outlasts the sheet.
    TFProjectPassword->clear();
    // While a save runs, the job's thread reads Input, so it must not be changed from here.
    if (ThreadSaveDatabaseSettingsCommunication && !m_saving) {
        ThreadSaveDatabaseSettingsCommunication->Input.ProjectPassword.clear();
    }
    TimerSaveDatabaseSettings->stop();
    TimerCleanupProject->stop();
    if (Current() == this) {
        Current() = nullptr;
    }
    Dismiss();
}

bool WProjectInformation::JobRunning() const
{
    return m_saving || m_cleaning;
}

// Keeps the wish apart from the button: input edited during a clean-up may be ready to save while
// the button stays off, and ApplyJobState switches it on when the job has ended.
void WProjectInformation::SetSaveEnabled(bool enabled)
{
    m_saveWanted = enabled;
    BBSave->setEnabled(enabled && !JobRunning());
}

// Derives the controls from the flags alone, so it has to be called after each change of m_saving,
// m_cleaning or m_cleanupAvailable. During a clean-up the fields stay usable, since only m_saving
// locks them.
void WProjectInformation::ApplyJobState()
{
    // Save and clean-up exclude each other, and no close leaves a job behind: the job holds the window's connection.
    BBSave->setEnabled(m_saveWanted && !JobRunning());
    BBClose->setEnabled(!JobRunning());
    BBCleanProject->setEnabled(m_cleanupAvailable && !JobRunning());
    // Everything a save takes is fixed at the press of Save and stays so until it has ended.
    TFProjectDescription->setEnabled(!m_saving);
    CBEncryption->setEnabled(!m_saving);
    TFProjectPassword->setEnabled(!m_saving && CBEncryption->isChecked());
    BBPasswordTool->setEnabled(!m_saving && CBEncryption->isChecked());
}

// Takes m_saveWanted and not the button's state, so a running clean-up does not change the colour.
// The colour is only stored here; update() asks for the paint event that CStatus_Paint answers.
void WProjectInformation::RedrawLamp()
{
    ProjectInformationRules::LampState state;
    state.UnsavedModifications = FlagUnsavedModifications;
    state.SaveEnabled = m_saveWanted;
    state.Encryption = CBEncryption->isChecked();
    state.PasswordChanged = PasswordChangedFlag;
    state.PasswordLength = TFProjectPassword->text().size();
    m_lampColour = ProjectInformationRules::LampColour(state);
    CStatus->update();
}

void WProjectInformation::CStatus_Paint()
{
    QPainter painter(CStatus);
    painter.setPen(QColor(160, 160, 160));
    painter.setBrush(Qt::NoBrush);
    // With a one-pixel pen the outline covers x 0 to 40 and y 0 to 20; the fill of 39 by 19 from
    // (1, 1) ends at 39 and 19, just inside it.
    painter.drawRect(0, 0, 40, 20);
    painter.fillRect(1, 1, 39, 19, m_lampColour);
}

void WProjectInformation::SetPasswordBackground(const QColor& colour)
{
    QPalette palette = TFProjectPassword->palette();
    // All three groups are set because the field is disabled at times and must show the same
    // colour then.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, colour);
    }
    TFProjectPassword->setPalette(palette);
}

bool WProjectInformation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CStatus && event->type() == QEvent::Paint) {
        CStatus_Paint();
        return true;
    }
    return CMessageWindow::eventFilter(watched, event);
}

void WProjectInformation::ReturnPressed()
{
    // The sheet's buttons have no default role: Return does nothing by itself.
}

// Ticking or unticking counts as a change of password, even when the field is not touched. Save is
// allowed first and withdrawn again when the box is ticked over fewer than 3 characters: ticking
// over an empty field turns Save off, unticking turns it on.
void WProjectInformation::CBEncryption_Action()
{
    PasswordChangedFlag = true;
    FlagUnsavedModifications = true;
    SetSaveEnabled(true);
    SetPasswordBackground(QColor(255, 255, 255));
    const bool checked = CBEncryption->isChecked();
    TFProjectPassword->setEnabled(checked);
    BBPasswordTool->setEnabled(checked);
    LNote->setText(checked ? SayLNoteStrongSecurity() : SayLNoteNormalSecurity());
    SetTextColour(LNote, checked ? QColor(22, 62, 255) : QColor(96, 96, 96));
    if (ProjectInformationRules::TooShortForKey(checked, TFProjectPassword->text().size())) {
        SetSaveEnabled(false);
        RedrawLamp();
    }
    LInformation1->clear();
    RedrawLamp();
}

// Stricter by one than CBEncryption_Action and the password tool: with encryption ticked, typing
// the third character leaves Save off and the fourth turns it on.
void WProjectInformation::TFProjectPassword_Edited()
{
    SetSaveEnabled(
        !ProjectInformationRules::TooShortAfterKey(CBEncryption->isChecked(), TFProjectPassword->text().size()));
    PasswordChangedFlag = true;
    FlagUnsavedModifications = true;
    RedrawLamp();
}

// Runs for typed and for set text alike, so it holds what both share; Save and the lamp are left
// to the other handlers.
void WProjectInformation::TFProjectPassword_TextChange()
{
    PasswordChangedFlag = true;
    if (const auto colour = ProjectInformationRules::PasswordBackground(TFProjectPassword->text().size())) {
        SetPasswordBackground(*colour);
    }
}

void WProjectInformation::TFProjectDescription_Edited()
{
    FlagUnsavedModifications = true;
    // The password's length matters only once the password was touched. An encrypted project opens
    // with an empty field, and its summary can still be saved; after two characters are typed, 2 <
    // 3 holds Save back here as well.
    const bool heldBack = PasswordChangedFlag && ProjectInformationRules::TooShortForKey(
                                                     CBEncryption->isChecked(), TFProjectPassword->text().size());
    if (!m_saveWanted && !heldBack) {
        SetSaveEnabled(true);
    }
    LInformation1->clear();
    RedrawLamp();
}

// setText() fires textChanged but not textEdited, so what TFProjectPassword_Edited does for typing
// is done here, with the milder limit: a suggestion of 3 characters can be saved.
void WProjectInformation::TakeSuggestedPassword(const QString& password)
{
    TFProjectPassword->setText(password);
    FlagUnsavedModifications = true;
    PasswordChangedFlag = true;
    // A suggestion below the shortest key length cannot be saved; the red lamp and field say why.
    SetSaveEnabled(!ProjectInformationRules::TooShortForKey(CBEncryption->isChecked(), password.size()));
    RedrawLamp();
}

// Takes a copy of the input, locks the form and starts the job; the result is picked up by
// TimerSaveDatabaseSettings_Action.
void WProjectInformation::BBSave_Action()
{
    if (MyParentWindow.isNull() || JobRunning()) {
        return;
    }
    // Checked once more at the press, so a changed password of fewer than 3 characters does not
    // reach the job, whatever state the button was in.
    if (PasswordChangedFlag &&
        ProjectInformationRules::TooShortForKey(CBEncryption->isChecked(), TFProjectPassword->text().size())) {
        SetSaveEnabled(false);
        return;
    }
    // Shared with the job, which holds its own reference, so the object stays valid even if the
    // sheet goes first.
    auto communication = std::make_shared<SaveCommunication>();
    communication->Input.ProjectDescription = TFProjectDescription->text();
    communication->Input.EncryptionFlag = CBEncryption->isChecked();
    communication->Input.ProjectPassword = TFProjectPassword->text();
    communication->Input.PasswordChanged = PasswordChangedFlag;
    ThreadSaveDatabaseSettingsCommunication = communication;

    m_saving = true;
    // Also drops the wish to save, so that after a successful save ApplyJobState leaves the button
    // off.
    SetSaveEnabled(false);
    BBSave->setText(Say1::PleaseWait());
    LInformation2->clear();
    ApplyJobState();
    BBSave->repaint();

    TimerSaveDatabaseSettings->start();
    const QDateTime moment = QDateTime::currentDateTime();
    // The folder and the file name are fetched here and captured by value, so the job does not
    // reach into the window for them from its own thread.
    const QString backupFolder = App::Instance()->TemporaryFolder();
    const QString fileName = MyParentWindow->ProjectData.value(QStringLiteral("FileName")).toString();
    const bool started = ProjectDatabaseJob::Start(
        *MyParentWindow, [communication, moment, backupFolder, fileName](Database& database, AdvisoryFileLock& lock) {
            RunSave(*communication, moment, backupFolder, fileName, database, lock);
        });
    // A job that could not start is written up as a failed one, so the timer reports it and
    // unlocks the form by the same path. RowNotWritten leads to the general failure text.
    if (!started) {
        communication->Result = ProjectInformationJobs::SaveResult::RowNotWritten;
        communication->Report.Reason = QStringLiteral("another database job of the project is running");
        communication->Status.store(StatusFailed);
    }
}

// Settles a finished save in this order: the job is waited for, m_saving is cleared, a missing
// connection is tried again, the password is wiped, and then the sheet either reports the failure
// or closes.
void WProjectInformation::TimerSaveDatabaseSettings_Action()
{
    const std::shared_ptr<SaveCommunication> communication = ThreadSaveDatabaseSettingsCommunication;
    if (!communication || MyParentWindow.isNull()) {
        TimerSaveDatabaseSettings->stop();
        return;
    }
    const int status = communication->Status.load();
    if (status != StatusDone && status != StatusFailed) {
        return;
    }
    TimerSaveDatabaseSettings->stop();
    // The job's thread has ended or is about to; settle it so that the window's state says so at once.
    ProjectDatabaseJob::WaitFor(*MyParentWindow);
    // Has to come before TryClose, which normally refuses to close while a job counts as running.
    m_saving = false;
    const QString description = communication->Input.ProjectDescription;
    bool saved = status == StatusDone;
    if (!saved && communication->Result == ProjectInformationJobs::SaveResult::KeyChangedNotReopened) {
        // The form's input is saved and the new password in force; only the window's connection is missing.
        saved = KeyChangeReopening::TryAgain(*MyParentWindow, ProjectInformationJobs::KeyFor(communication->Input),
                                             communication->Report.Reason);
        if (!saved) {
            // KeyFor above needs the password, so it is wiped only after the attempt, on this path
            // and on the common one below.
            communication->Input.ProjectPassword.clear();
            CloseProjectWithoutConnection();
            return;
        }
    }
    communication->Input.ProjectPassword.clear();
    if (!saved) {
        ShowSaveFailure(*communication);
        // The form is given back as it was, so that the user can try again or close.
        BBSave->setText(SayBBSave());
        SetSaveEnabled(true);
        ApplyJobState();
        RedrawLamp();
        return;
    }
    MyParentWindow->ProjectData.insert(QStringLiteral("Description"), description);
    ProjectTasks::ShowInformation(*MyParentWindow, QString());
    // Without this TryClose would ask whether to discard input that has just been saved.
    FlagUnsavedModifications = false;
    ApplyJobState();
    TryClose();
}

// Picks the text by result: lack of room names the space needed, an unchanged key names the reason
// if there is one, and the rest get the general text. Only the unchanged key is logged here.
void WProjectInformation::ShowSaveFailure(const SaveCommunication& communication)
{
    using ProjectInformationJobs::SaveResult;
    // The engine's or the system's reason goes to the log; the key itself is in neither.
    const auto logError = [&](const QString& what) {
        // Both values go into one arg() call, so a percent sign in the file name is not taken for
        // the place of the reason.
        MyLog::WriteEntry(QStringLiteral("Error"),
                          QStringLiteral("WProjectInformation.ThreadSaveDatabaseSettings: ") +
                              what.arg(MyParentWindow->ProjectData.value(QStringLiteral("FileName")).toString(),
                                       communication.Report.Reason),
                          false);
    };
    QString text = SayProject::StatusSavingProjectFailed();
    switch (communication.Result) {
    case SaveResult::NotEnoughRoom:
        text = SayLKeyChangeNeedsRoom().arg(ProjectFileRoom::SizeText(communication.Report.Room.Needed));
        break;
    case SaveResult::KeyNotChanged: {
        logError(QStringLiteral("The key of the project file %1 was not changed; the file is as it was: %2"));
        // A folder that takes no new file or a full disk is said as the system says it, so that the user can mend it;
        // otherwise the engine's reason, which never holds the key.
        const QString mendable = ProjectFile::MendableWriteFailure(MyParentWindow->ProjectDatabase);
        // The system's reason wins over the engine's; with neither, the text without a reason is
        // used, so no empty brackets appear.
        const QString reason = mendable.isEmpty() ? communication.Report.Reason : mendable;
        text = reason.isEmpty() ? SayLKeyNotChanged() : SayLKeyNotChangedBecause().arg(reason);
        break;
    }
    default:
        break;
    }
    SetTextColour(LInformation1, QColor(255, 0, 0));
    LInformation1->setText(text);
}

// Reached when the new key is in the file but the connection could not be restored. The sheet
// shows the message, calls for the unsaved record text to be kept and leaves it to ShowMe to close
// the project window.
void WProjectInformation::CloseProjectWithoutConnection()
{
    const QPointer<WProjectInformation> self(this);
    SetTextColour(LInformation1, QColor(255, 0, 0));
    LInformation1->setText(SayLKeyChangedNotReopened());
    BBSave->setText(SayBBSave());
    FlagUnsavedModifications = false;
    ApplyJobState();
    RedrawLamp();
    KeyChangeReopening::KeepUnsavedRecordText(*MyParentWindow);
    // The sheet may be gone after this call, and its members must then not be touched.
    if (self.isNull()) {
        return;
    }
    // The window closes once the sheet's own wait has ended (ShowMe), never from inside it.
    m_closeParentAfterwards = true;
    TryClose();
}

void WProjectInformation::BBCleanProject_Action()
{
    if (MyParentWindow.isNull() || JobRunning()) {
        return;
    }
    const QString answer = WGenericTwoButtonDialogue::Instance()->ShowMe(
        this, SayProject::WindowImportantInformationHeadline(), SayProject::WindowConfirmProjectCleaningMessage(),
        Say1::Proceed(), Say1::Cancel());
    // The project window can disappear while the question is open, so it is checked a second time.
    if (answer.toInt() == 2 || MyParentWindow.isNull()) {
        return;
    }
    auto communication = std::make_shared<CleanupCommunication>();
    ThreadCleanupProjectCommunication = communication;
    m_cleaning = true;
    // A clean-up runs once per showing of the sheet.
    m_cleanupAvailable = false;
    BBCleanProject->setText(Say1::PleaseWait());
    LInformation2->clear();
    ApplyJobState();
    BBCleanProject->repaint();

    TimerCleanupProject->start();
    const bool started =
        ProjectDatabaseJob::Start(*MyParentWindow, [communication](Database& database, AdvisoryFileLock&) {
            communication->Result =
                ProjectInformationJobs::CleanUp(database, &communication->Error, &communication->Room);
            // Written after Result, Error and Room, which the timer reads once it sees a final
            // value.
            communication->Status.store(
                communication->Result == ProjectInformationJobs::CleanUpResult::Cleaned ? StatusDone : StatusFailed);
        });
    if (!started) {
        communication->Result = ProjectInformationJobs::CleanUpResult::Failed;
        communication->Error = QStringLiteral("another database job of the project is running");
        communication->Status.store(StatusFailed);
    }
}

void WProjectInformation::TimerCleanupProject_Action()
{
    const std::shared_ptr<CleanupCommunication> communication = ThreadCleanupProjectCommunication;
    if (!communication || MyParentWindow.isNull()) {
        TimerCleanupProject->stop();
        return;
    }
    const int status = communication->Status.load();
    if (status != StatusDone && status != StatusFailed) {
        return;
    }
    TimerCleanupProject->stop();
    ProjectDatabaseJob::WaitFor(*MyParentWindow);
    m_cleaning = false;
    BBCleanProject->setText(SayBBCleanProject());
    if (status == StatusDone) {
        SetTextColour(LInformation2, QColor(0, 153, 114));
        LInformation2->setText(SayLProjectFileCleanedUp());
    } else if (communication->Result == ProjectInformationJobs::CleanUpResult::NotEnoughRoom) {
        SetTextColour(LInformation2, QColor(255, 0, 0));
        LInformation2->setText(
            SayLProjectFileCleanUpNeedsRoom().arg(ProjectFileRoom::SizeText(communication->Room.Needed)));
    } else {
        MyLog::WriteEntry(
            QStringLiteral("Error"),
            QStringLiteral("WProjectInformation.ThreadCleanupProject: The project file %1 could not "
                           "be cleaned up: %2")
                .arg(MyParentWindow->ProjectData.value(QStringLiteral("FileName")).toString(), communication->Error),
            false);
        SetTextColour(LInformation2, QColor(255, 0, 0));
        LInformation2->setText(SayLProjectFileCleanUpFailed());
    }
    ApplyJobState();
}

void WProjectInformation::BBPasswordTool_Action()
{
    // The callback refers to this sheet; the tool passes a suggestion on only while its receiver,
    // the same sheet, exists.
    WPasswordTool::Instance()->ShowMe(*this, [this](const QString& password) { TakeSuggestedPassword(password); });
}

void WProjectInformation::BBClose_Action()
{
    TryClose();
}

void WProjectInformation::TryClose()
{
    if (Event_CancelClose(false)) {
        return;
    }
    // Tells closeEvent that the question has been settled, so it is not asked twice.
    m_closing = true;
    done(QDialog::Accepted);
}

// True keeps the sheet open. The order matters: a quit asked for by the system or forced passes
// before the others, a running job then refuses without a question, and only after that is the
// user asked about unsaved input.
bool WProjectInformation::Event_CancelClose(bool appQuitting)
{
    Q_UNUSED(appQuitting)
    // Nobody answers a quit that the system asked for; a running job is waited for when the project window closes.
    if (App::Instance()->SystemQuitUnderWay() ||
        App::Instance()->DataExchange.value(QStringLiteral("ForcedQuit"), false).toBool()) {
        return false;
    }
    // A running job cannot be interrupted, and its outcome belongs on this sheet.
    if (JobRunning()) {
        return true;
    }
    if (FlagUnsavedModifications) {
        const QString answer = WGenericTwoButtonDialogue::Instance()->ShowMe(
            this, SayProject::WindowDiscardInputHeadline(), SayProject::WindowDiscardInputMessage(),
            SayProject::ButtonDiscardInputYes(), SayProject::ButtonDiscardInputNo());
        if (answer == QLatin1String("2")) {
            return true;
        }
    }
    return false;
}

// Closes that do not come from TryClose, such as one sent by the window system, are put to the
// same test here; an ignored event leaves the sheet open.
void WProjectInformation::closeEvent(QCloseEvent* event)
{
    if (!m_closing && Event_CancelClose(true)) {
        event->ignore();
        return;
    }
    m_closing = true;
    CMessageWindow::closeEvent(event);
}
