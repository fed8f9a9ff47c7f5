#pragma once

#include "dialogs/CMessageWindow.h"

#include <QPointer>

class MyBevelButton;
class QLabel;
class QLineEdit;
class QTimer;
class WProjectView;

// The password prompt of a project that the default database key does not open: a sheet on the project window that
// keys the window's database connection with the typed password and connects, as often as the user likes, until a
// password opens the project or the user cancels.
class WGetPassword : public CMessageWindow
{
    Q_OBJECT

public:
    // The open prompt, or a new one (empty field, open button disabled, empty status line).
    static WGetPassword* Instance();

    // Shows the prompt modal within parent and waits. True once a password has opened parent's ProjectDatabase
    // (the start window is then closed); False after Cancel, or when the file cannot be read at all, with the
    // database unconnected. The prompt is gone afterwards.
    bool ShowMe(WProjectView& parent);

    static QString SayTitle(const QString& language = QString());
    static QString SayHeadline(const QString& language = QString());
    static QString SayLPassword(const QString& language = QString());
    static QString SayLNote(const QString& language = QString());
    static QString SayStatusWrongPassword(const QString& language = QString());

    QPointer<WProjectView> MyParentWindow;
    bool SuccessFlag = false;

    QLabel* LHeadline = nullptr;
    QLabel* LPassword = nullptr;
    QLabel* LNote = nullptr;
    QLineEdit* TFPassword = nullptr;
    QLabel* LStatus = nullptr;
    MyBevelButton* BBAction1 = nullptr;
    MyBevelButton* BBAction2 = nullptr;
    QTimer* TimerSetWindowForeground = nullptr;

protected:
    void ReturnPressed() override;

private:
    WGetPassword();
    void DatabaseConnect();
    void BBAction1_Action();
    void BBAction2_Action();
    void TFPassword_TextChange();
    void TimerSetWindowForeground_Action();
};
