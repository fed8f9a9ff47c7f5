#pragma once

#include "CGenericDialogue.h"

// A question with three answers, as a sheet modal within its parent window; button 2 is the middle one.
// One window at a time: Instance returns it while it exists; after an answer the next request gets a new one.
class WGenericThreeButtonDialogue : public CGenericDialogue
{
    Q_OBJECT

public:
    static WGenericThreeButtonDialogue* Instance();
    // Answers "1" to "3" for the pressed button (Return: "1"), or the empty text when the window closed without one.
    QString ShowMe(QWidget* parent, const QString& headline, const QString& message, const QString& caption1,
                   const QString& caption2, const QString& caption3);

protected:
    void Forget() override;

private:
    WGenericThreeButtonDialogue();
};
