/*
 * Copies one of a project's numbered backup files into a folder the user picks and, if wanted,
 * opens the copy in its own window. ShowMe ties the sheet to a project window, fills the buttons
 * from the files found on disk and blocks until the sheet closes. A button press then runs through
 * folder choice, MayWrite, an atomic copy and the opening; a refusal or failure on the way leaves
 * the sheet up for another try. Backup paths are worked out from the parent's ProjectData at each
 * use, so MyParentWindow must be set before the captions are built.
 */
#include "WRestoreFromBackups.h"

#include "backup/ProjectBackup.h"
#include "core/App.h"
#include "core/BundleResources.h"
#include "core/DesignFonts.h"
#include "core/MyBevelButton.h"
#include "core/MyLine.h"
#include "core/MyLog.h"
#include "core/MyStaticBasisTools.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "dialogs/WGenericOneButtonDialogue.h"
#include "dialogs/WGenericTwoButtonDialogue.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileCopy.h"
#include "platform/FileTimes.h"
#include "platform/LocalizedText.h"
#include "platform/ModalSeam.h"
#include "projectwindow/ProjectFileCommands.h"
#include "projectwindow/WProjectView.h"
#include "store/GeneralTasksProjectFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

// SayRestoreBackup opens a bracket that SetBackupControls closes after the date and time, so a
// translation must leave it open. The %1 takes a file name, except in SayRestoreFailedMessage,
// where it takes the reason.
BWK_LOCALIZED_TEXT(WRestoreFromBackups, SayTitle, "Restore Data From Backup")
BWK_LOCALIZED_TEXT(WRestoreFromBackups, SayRestoreBackup, "Backup (as of")
BWK_LOCALIZED_TEXT(WRestoreFromBackups, SayNoBackupFound, "No backup found")
BWK_LOCALIZED_TEXT(WRestoreFromBackups, SayOClock, "")
BWK_LOCALIZED_TEXT(WRestoreFromBackups, SayCBOpenBackup, "Open backup file")
BWK_LOCALIZED_TEXT(WRestoreFromBackups, SayReplaceFileHeadline, "Replace the existing file ?")
BWK_LOCALIZED_TEXT(WRestoreFromBackups, SayReplaceFileMessage,
                   "The selected folder already holds a file named \"%1\". Do you want to replace it with the backup ?")
BWK_LOCALIZED_TEXT(WRestoreFromBackups, SayReplaceFileButton, "Replace")
BWK_LOCALIZED_TEXT(WRestoreFromBackups, SayRestoreFailedHeadline, "The backup could not be restored !")
BWK_LOCALIZED_TEXT(WRestoreFromBackups, SayRestoreFailedMessage,
                   "The backup could not be saved at the selected location: %1")
BWK_LOCALIZED_TEXT(WRestoreFromBackups, SayTargetIsOpenMessage,
                   "The file \"%1\" in the selected folder is a project that is open in a window. Please choose "
                   "another folder.")

namespace {

// Holds the one sheet that Instance hands out. A QPointer turns null when the sheet is destroyed,
// for instance together with its parent window, so Instance then builds a new one instead of
// returning a dangling pointer.
QPointer<WRestoreFromBackups>& Current()
{
    static QPointer<WRestoreFromBackups> sheet;
    return sheet;
}

// With these values the fifth button starts at 20 + 4 * 34 = 156 and ends at 178, just above the
// check box at 192.
constexpr int ButtonLeft = 75;
constexpr int ButtonTop = 20;
constexpr int ButtonStep = 34;
// How far the restored project's window stands off its original, so that both can be seen.
constexpr int RestoredWindowOffset = 40;

} // namespace

// Gives the same sheet until ShowMe has ended and emptied the holder. The caller may therefore
// receive a sheet that is still visible for another window, which ShowMe turns down.
WRestoreFromBackups* WRestoreFromBackups::Instance()
{
    if (Current().isNull()) {
        Current() = new WRestoreFromBackups();
    }
    return Current();
}

WRestoreFromBackups::WRestoreFromBackups() : CMessageWindow(QSize(500, 270))
{
    setObjectName(QStringLiteral("WRestoreFromBackups"));
    setWindowTitle(SayTitle());

    // Addresses of the members, so that the loop can assign them by index. The table has five
    // entries, as has the one in BackupButton; a larger ProjectBackup::Generations needs both
    // extended.
    MyBevelButton** buttons[] = {&BBRestoreBackup1, &BBRestoreBackup2, &BBRestoreBackup3, &BBRestoreBackup4,
                                 &BBRestoreBackup5};
    for (int n = 1; n <= ProjectBackup::Generations; ++n) {
        auto* button = new MyBevelButton(Content());
        button->setObjectName(QStringLiteral("BBRestoreBackup%1").arg(n));
        button->setGeometry(ButtonLeft, ButtonTop + (n - 1) * ButtonStep, 350, 22);
        button->setFont(DesignFonts::Sized(button->font(), 10));
        button->SetCaptionAlignment(MyBevelButton::CaptionAlignment::Centre);
        button->setEnabled(false);
        // n is captured by value: each button keeps its own generation number, counted from 1.
        connect(button, &QAbstractButton::clicked, this, [this, n] { BBRestoreBackup_Action(n); });
        *buttons[n - 1] = button;
    }

    CBOpenBackup = new QCheckBox(SayCBOpenBackup(), Content());
    CBOpenBackup->setObjectName(QStringLiteral("CBOpenBackup"));
    CBOpenBackup->setChecked(true);
    const int checkWidth = 200;
    // Right-aligned with the buttons: 75 + 350 - 200 = 225, so both end at 425. The right-to-left
    // layout below puts the box itself at that edge, after its text.
    CBOpenBackup->setGeometry(ButtonLeft + 350 - checkWidth, 192, checkWidth, 20);
    CBOpenBackup->setLayoutDirection(Qt::RightToLeft);

    MyLine1 = AddLine(QRect(20, 224, 460, 1));

    BBClose = AddButton(QStringLiteral("BBClose"), QRect(347, 236, 133, 22), &BundleResources::Button_Cancel_131x20,
                        false, 30);
    BBClose->setText(Say1::Close());
    connect(BBClose, &QAbstractButton::clicked, this, &WRestoreFromBackups::BBClose_Action);
}

// False means only that the sheet was already in use. True means that it was shown and closed, not
// that a backup was restored.
bool WRestoreFromBackups::ShowMe(WProjectView& parent)
{
    if (isVisible()) {
        // Shown for a window already: one restore at a time, and the captions stay those of that window.
        raise();
        activateWindow();
        return false;
    }
    MyParentWindow = &parent;
    SetBackupControls();
    setWindowTitle(TitlePrefix() + windowTitle());
    AttachAsSheet(parent);
    // The modal loop handles events, and the sheet may be deleted in it along with its parent.
    // After the loop no member may be touched before this guard has been checked.
    const QPointer<WRestoreFromBackups> self(this);
    ModalSeam::Exec(*this);
    if (self.isNull()) {
        return true;
    }
    // Emptying the holder makes the next Instance call build a fresh sheet, so the title prefix
    // added above is never added twice.
    if (Current() == this) {
        Current() = nullptr;
    }
    hide();
    setParent(nullptr);
    // Deferred deletion, because handlers of this sheet may still be on the call stack.
    deleteLater();
    return true;
}

// n runs from 1 to 5 and is not checked here.
MyBevelButton* WRestoreFromBackups::BackupButton(int n) const
{
    MyBevelButton* const buttons[] = {BBRestoreBackup1, BBRestoreBackup2, BBRestoreBackup3, BBRestoreBackup4,
                                      BBRestoreBackup5};
    return buttons[n - 1];
}

// Empty once the parent window is gone; SetBackupControls shows that as no backup found. Project
// data without a tag entry falls back to ProjectBackup::NoTag().
QString WRestoreFromBackups::BackupPath(int n) const
{
    if (MyParentWindow.isNull()) {
        return QString();
    }
    const QVariantMap& data = MyParentWindow->ProjectData;
    const QString tag = data.value(QStringLiteral("BackupFileNameExtension"), ProjectBackup::NoTag()).toString();
    return ProjectBackup::Path(App::Instance()->TemporaryFolder(), data.value(QStringLiteral("FileName")).toString(),
                               tag, n);
}

bool WRestoreFromBackups::SetBackupControls()
{
    QStringList paths;
    for (int n = 1; n <= ProjectBackup::Generations; ++n) {
        paths.append(BackupPath(n));
    }
    const QLocale locale = QLocale::system();
    for (int n = 1; n <= ProjectBackup::Generations; ++n) {
        MyBevelButton* button = BackupButton(n);
        const QFileInfo backup(paths.at(n - 1));
        if (!paths.at(n - 1).isEmpty() && backup.exists()) {
            const QDateTime modified = FileTimes::ModifiedForDisplay(paths.at(n - 1));
            // The word after the time is empty in English; no blank is left for it then.
            const QString oClock = SayOClock();
            // For n = 2 the English caption reads: 2. Backup (as of DATE, TIME), in the system's
            // formats.
            button->setText(QStringLiteral("%1. ").arg(n) + SayRestoreBackup() + u' ' +
                            locale.toString(modified.date(), QLocale::ShortFormat) + QStringLiteral(", ") +
                            locale.toString(modified.time(), QLocale::LongFormat) +
                            (oClock.isEmpty() ? QString() : u' ' + oClock) + u')');
            button->setEnabled(true);
        } else {
            button->setText(SayNoBackupFound());
            button->setEnabled(false);
        }
    }
    return true;
}

void WRestoreFromBackups::BBRestoreBackup_Action(int n)
{
    const QString backup = BackupPath(n);
    MyBevelButton* button = BackupButton(n);
    // The dialogs in RestoreBackup run their own event loops; the disabled button cannot start the
    // same restore again meanwhile.
    button->setEnabled(false);
    const bool restored = RestoreBackup(backup, n);
    button->setEnabled(true);
    if (restored) {
        done(QDialog::Accepted);
    }
}

void WRestoreFromBackups::BBClose_Action()
{
    done(QDialog::Rejected);
}

// The lock is tested first, so replacing a project that is in use is never even offered. A free
// name needs no question.
bool WRestoreFromBackups::MayWrite(const QString& target)
{
    // Open here or in another running program: its lock says so.
    if (GeneralTasks::IsProjectFileInUse(target)) {
        WGenericOneButtonDialogue::Instance()->ShowMe(
            this, SayRestoreFailedHeadline(), SayTargetIsOpenMessage().arg(QFileInfo(target).fileName()), Say1::Okay());
        return false;
    }
    const QFileInfo existing(target);
    // exists() follows links and is false for a link whose target is missing. Such a link still
    // occupies the name, hence the second test.
    if (!existing.exists() && !existing.isSymLink()) {
        return true;
    }
    const QString answer = WGenericTwoButtonDialogue::Instance()->ShowMe(
        this, SayReplaceFileHeadline(), SayReplaceFileMessage().arg(existing.fileName()), SayReplaceFileButton(),
        Say1::Cancel());
    // Only the answer "1" permits the replacement; any other result leaves the file alone.
    return answer == QLatin1String("1");
}

void WRestoreFromBackups::ReportFailure(const QString& reason)
{
    MyLog::WriteEntry(
        QStringLiteral("Error"),
        QStringLiteral("WRestoreFromBackups.RestoreBackup: Cannot write the restored copy (%1).").arg(reason));
    WGenericOneButtonDialogue::Instance()->ShowMe(this, SayRestoreFailedHeadline(),
                                                  SayRestoreFailedMessage().arg(reason), Say1::Okay());
}

// True once the copy is in place, even if opening it then fails. False covers a cancelled choice,
// a refused replacement and a write error, and keeps the sheet open.
bool WRestoreFromBackups::RestoreBackup(const QString& backupPath, int n)
{
    if (MyParentWindow.isNull()) {
        return false;
    }
    const QString folder = ModalSeam::ExistingFolder(this, QString(), MyStaticBasisTools::LastFolderGet());
    // Remembered before the later checks, so that another try after a refusal or failure starts in
    // the same folder.
    if (!folder.isEmpty()) {
        MyStaticBasisTools::LastFolderSet(folder);
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return false;
    }
    const QString fileName = MyParentWindow->ProjectData.value(QStringLiteral("FileName")).toString();
    // Generation 2 of Plan.dat becomes Backup2.Plan.dat. The prefix keeps the generations apart
    // and the copy distinct from the project's own name.
    const QString target = QDir::toNativeSeparators(
        QFileInfo(QDir(folder).filePath(QStringLiteral("Backup%1.").arg(n) + fileName)).absoluteFilePath());
    if (!MayWrite(target)) {
        return false;
    }

    // Written under a temporary name in the chosen folder and renamed over the target only once complete, so an
    // existing file is replaced by a whole copy or not at all. A restored copy holds a project: owner-only.
    AtomicFileWriter copy(target, AtomicFileWriter::Access::OwnerOnly);
    QString error;
    if (!copy.Open()) {
        ReportFailure(copy.ErrorString());
        return false;
    }
    if (!FileCopy::CopyContents(backupPath, copy.Device(), nullptr, &error)) {
        ReportFailure(error);
        return false;
    }
    // The target has its new content only after Commit, so the date can be copied onto it only
    // afterwards.
    if (!copy.Commit()) {
        ReportFailure(copy.ErrorString());
        return false;
    }
    // A copy keeps the date of the state it holds, as the platform's file copy does.
    FileTimes::CopyModified(backupPath, target);

    if (CBOpenBackup->isChecked()) {
        if (ProjectFileCommands::OpenProjectFile(target)) {
            PlaceBesideParent(target);
        }
    } else {
        // The note names the file, which the user may not find otherwise: its name differs from the project's.
        WGenericOneButtonDialogue::Instance()->ShowMe(
            this, SayProject::WindowNotificationBackupSuccessfulHeadline(),
            SayProject::WindowNotificationBackupSuccessfulMessage() + QStringLiteral("\n\n") + target, Say1::Okay());
    }
    return true;
}

// Finds the restored project's window by its file path, since OpenProjectFile's result is used
// only as success or failure. Without a match nothing moves.
void WRestoreFromBackups::PlaceBesideParent(const QString& restored)
{
    if (MyParentWindow.isNull()) {
        return;
    }
    // Every project window opens at the same place; the restored one would hide the window it came from.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* view = qobject_cast<WProjectView*>(window);
        // The cast gives null for other top-level widgets. SameFile compares the paths as files,
        // so a different spelling need not prevent a match.
        if (view != nullptr && view != MyParentWindow && view->isVisible() &&
            GeneralTasks::SameFile(view->ProjectData.value(QStringLiteral("FilePath")).toString(), restored)) {
            // A parent at (100, 80) puts the restored window at (140, 120).
            view->move(MyParentWindow->pos() + QPoint(RestoredWindowOffset, RestoredWindowOffset));
            return;
        }
    }
}
