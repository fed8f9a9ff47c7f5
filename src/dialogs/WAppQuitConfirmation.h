#pragma once

#include "CMessageWindow.h"

class QLabel;

// Asks whether to quit the program, modal for the whole application. One window at a time; after an answer the next
// request gets a new window.
class WAppQuitConfirmation : public CMessageWindow
{
    Q_OBJECT

public:
    static WAppQuitConfirmation* Instance();

    // Empty texts take the window's defaults. Answers "1" (quit), "0" (stay), or the empty text when the window
    // closed without a button or Return, which callers read as 0.
    QString ShowMe(const QString& windowTitle, const QString& headline, const QString& message);
    QString UserInput() const { return m_userInput; }

    static QString SayDefaultWindowHeadline(const QString& language = QString());
    static QString SayDefaultHeadline(const QString& language = QString());
    static QString SayDefaultMessage(const QString& language = QString());
    static QString SayButtonQuit(const QString& language = QString());
    static QString SayButtonCancel(const QString& language = QString());

protected:
    void ReturnPressed() override;

private:
    WAppQuitConfirmation();
    void BBQuit_Action();
    void BBCancel_Action();

    QLabel* m_headline;
    QLabel* m_message;
    QString m_userInput;
    bool m_waiting = false;
};
