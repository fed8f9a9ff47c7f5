#pragma once

#include "CMessageWindow.h"

#include <QList>
#include <QString>

class QLabel;

// What the generic questions and notes share: a headline, a message and one to three buttons whose texts come from
// the caller. The answer is the pressed button's number as text ("1" to "3"), or the empty text when the window
// closed without a button or Return.
class CGenericDialogue : public CMessageWindow
{
    Q_OBJECT

public:
    struct ButtonDesign
    {
        QString name;
        int left;
        int width;
        std::function<QPixmap()> face;
    };

    // The answer so far; empty until a button or Return sets it.
    QString UserInput() const { return m_userInput; }
    // True while ShowMe waits for the user.
    bool IsWaiting() const { return m_waiting; }

protected:
    // The headline and the message run from the left margin to just before the picture, never under it.
    CGenericDialogue(const QSize& contentSize, int pictureLeft, int lineLeft, int lineWidth,
                     const QList<ButtonDesign>& buttons);

    // Fills the texts, shows the window modal within parent (application-modal without one), waits and answers.
    // A request for a window that is already waiting for an answer is refused with no answer.
    QString Ask(QWidget* parent, const QString& headline, const QString& message, const QStringList& captions);

    void ReturnPressed() override;

    // Called once the window has answered, so that the next request of the class gets a new window.
    virtual void Forget() = 0;

private:
    void Answer(int buttonNumber);

    QLabel* m_headline;
    QLabel* m_message;
    QList<MyBevelButton*> m_buttons;
    QString m_userInput;
    bool m_waiting = false;
};
