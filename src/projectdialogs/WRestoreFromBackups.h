#pragma once

#include "dialogs/CMessageWindow.h"

#include <QPointer>

class MyBevelButton;
class MyLine;
class QCheckBox;
class WProjectView;

// The restore sheet of a project window: one button per timed backup of that window (newest first), each saving a
// copy of its backup as "Backup<n>.<file name>" into a folder the user chooses, then opening it or saying so. The
// project file and the backups themselves are never changed.
class WRestoreFromBackups : public CMessageWindow
{
    Q_OBJECT

public:
    // The open sheet, or a new one (buttons disabled without captions, CBOpenBackup on).
    static WRestoreFromBackups* Instance();

    // Labels the buttons for parent's backups and shows the sheet modal within parent until it closes; True then.
    // A sheet that is already shown for a window is brought to the front instead, and False comes back at once. The
    // sheet is gone afterwards.
    bool ShowMe(WProjectView& parent);

    // Captions and enabled states of the five buttons from the backups that exist now; always True.
    bool SetBackupControls();
    // Saves a copy of the backup at backupPath as restored copy number n into a folder the user chooses, then opens
    // it or shows the notice. True when that is done; False when no folder was chosen, the user kept an existing
    // file, or the copy failed (which has been reported).
    bool RestoreBackup(const QString& backupPath, int n);
    // Moves the window of the restored project off its original window.
    void PlaceBesideParent(const QString& restored);

    static QString SayTitle(const QString& language = QString());
    static QString SayRestoreBackup(const QString& language = QString());
    static QString SayNoBackupFound(const QString& language = QString());
    static QString SayOClock(const QString& language = QString());
    static QString SayCBOpenBackup(const QString& language = QString());
    static QString SayReplaceFileHeadline(const QString& language = QString());
    static QString SayReplaceFileMessage(const QString& language = QString());
    static QString SayReplaceFileButton(const QString& language = QString());
    static QString SayRestoreFailedHeadline(const QString& language = QString());
    static QString SayRestoreFailedMessage(const QString& language = QString());
    static QString SayTargetIsOpenMessage(const QString& language = QString());

    QPointer<WProjectView> MyParentWindow;

    MyBevelButton* BBRestoreBackup1 = nullptr;
    MyBevelButton* BBRestoreBackup2 = nullptr;
    MyBevelButton* BBRestoreBackup3 = nullptr;
    MyBevelButton* BBRestoreBackup4 = nullptr;
    MyBevelButton* BBRestoreBackup5 = nullptr;
    QCheckBox* CBOpenBackup = nullptr;
    MyLine* MyLine1 = nullptr;
    MyBevelButton* BBClose = nullptr;

protected:
    // Return and Escape do nothing here: no button has a default role.
    void ReturnPressed() override {}

private:
    WRestoreFromBackups();
    MyBevelButton* BackupButton(int n) const;
    // The backup of number n of MyParentWindow, by the names as they stand now.
    QString BackupPath(int n) const;
    void BBRestoreBackup_Action(int n);
    void BBClose_Action();
    // Asks before an existing file at target is replaced; refuses outright when it is an open project.
    bool MayWrite(const QString& target);
    void ReportFailure(const QString& reason);
};
