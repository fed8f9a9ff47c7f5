#pragma once

#include "dialogs/CMessageWindow.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariantMap>

class CProgressWheel;
class CVerifyLink;
class MyBevelButton;
class MyLine;
class QLabel;
class QLineEdit;
class QTimer;

// What the add and edit hyperlink sheets share: a link field with its Validate button, a description field, two
// result lines with a progress wheel for the on-line check of the link, and an accept and a cancel button. The check
// runs on the event loop: one link check (CVerifyLinkHTTP for every link that does not begin with "https", else
// CVerifyLinkHTTPS in TLS 1.2 mode and, after "FALSE" or "TIMEOUT", once more in the negotiating mode); a 100 ms timer
// shows its verdict. A check never blocks the answer, and closing the sheet aborts it.
class CHyperlinkSheet : public CMessageWindow
{
    Q_OBJECT

public:
    using Text = QString (*)(const QString&);

    // What differs between the sheets: names, the place of three controls, and the texts.
    struct Design
    {
        QString Name;
        QString AcceptName;
        QRect LinkField;
        QRect TitleLabel;
        QRect Line;
        Text SayTitle;
        Text SayHeadline;
        Text SaySTLink;
        Text SaySTTitle;
        Text SayBBVerifyLink;
        Text SayAccept;
        Text SayResultOkay;
        Text SayResultRedirection;
        Text SayResultError;
        Text SayStatusCode;
    };

    // The answer that ShowMe returns; set only by the accept and cancel buttons.
    QString UserInput;
    // The state of the check that runs or ran last: "URL", "Status" (0 while it runs, 100 once the verdict is in),
    // "TestResult" and "HTTPStatusCode" (empty after a time-out). Made anew by every press of Validate.
    QVariantMap ThreadVerifyLinkCommunication;

    QLabel* LHeadline = nullptr;
    QLabel* STLink = nullptr;
    MyBevelButton* BBCancel = nullptr;
    QLineEdit* TFLink = nullptr;
    MyBevelButton* BBVerifyLink = nullptr;
    QLabel* STTitle = nullptr;
    QLineEdit* TFTitle = nullptr;
    QLabel* STVerifyLinkResult1 = nullptr;
    QLabel* STVerifyLinkResult2 = nullptr;
    QTimer* TimerVerifyLink = nullptr;
    CProgressWheel* PWTaskRunning = nullptr;
    MyLine* MyLine1 = nullptr;

    // True from the press of Validate until its verdict is shown.
    bool IsChecking() const { return m_checking; }

protected:
    explicit CHyperlinkSheet(const Design& design);
    ~CHyperlinkSheet() override;

    // The accept button (BBAddLink or BBSaveLink).
    MyBevelButton* AcceptButton() const { return m_accept; }

    // Shows the sheet modal within parent (application-modal without one), waits until it has closed and answers
    // UserInput. The sheet is disposed of afterwards; it is never shown twice.
    QString Run(QWidget* parent);

    // The accepted answer, built after the link was completed.
    virtual QString AcceptedAnswer() const = 0;

    // Return neither accepts nor validates: the sheet answers through its buttons only.
    void ReturnPressed() override {}

private:
    // Gives the focus back to the field the user typed in last, where a click on Validate or a check took it away.
    void ReturnToField();
    void BBAccept_Action();
    void BBCancel_Action();
    void TFLink_TextChange();
    void BBVerifyLink_Action();
    void TFTitle_TextChange();
    void ThreadVerifyLink_Run();
    void StartAttempt(int connectionType);
    void AttemptEnded(CVerifyLink* check);
    void TimerVerifyLink_Action();
    void Event_Close();
    void VerifyUserInput();
    void ClearResults();
    void SetResult1(const QString& text, const QColor& colour);

    Design m_design;
    MyBevelButton* m_accept = nullptr;
    QPointer<CVerifyLink> m_check;
    bool m_checking = false;
    // The field the user typed in last, which gets the focus back after a check.
    QPointer<QLineEdit> m_lastField;
    bool m_secondAttemptMade = false;
};
