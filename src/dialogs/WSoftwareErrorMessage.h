#pragma once

#include "CMessageWindow.h"

class QLabel;

// Tells the user that an error occurred. It never waits: the operation that reported the error goes on while the
// window is shown. Further errors reach the same window, whose message the newest one replaces. Continue closes it;
// Quit (or Return) quits the program without the quit confirmation; each window with unsaved work asks about it as at
// any quit.
class WSoftwareErrorMessage : public CMessageWindow
{
    Q_OBJECT

public:
    // The shown window, or a new one, which shows itself at once. Only on the application's thread.
    static WSoftwareErrorMessage* Instance();
    // True while an error window is shown.
    static bool IsShown();

    // An empty message stands for the default text; the footer always follows.
    void ShowMe(const QString& message);

    static QString SayWindowHeadline(const QString& language = QString());
    static QString SayHeadline(const QString& language = QString());
    static QString SayDefaultMessage(const QString& language = QString());
    static QString SayMessageFooter(const QString& language = QString());
    static QString SayContinue(const QString& language = QString());

protected:
    void ReturnPressed() override;
    void closeEvent(QCloseEvent* event) override;

private:
    WSoftwareErrorMessage();
    void BBQuit_Action();
    void BBCancel_Action();

    QLabel* m_message;
};
