#pragma once

#include "CGenericDialogue.h"

// A question with two answers, as a sheet modal within its parent window.
// One window at a time: Instance returns it while it exists; after an answer the next request gets a new one.
class WGenericTwoButtonDialogue : public CGenericDialogue
{
    Q_OBJECT

public:
    static WGenericTwoButtonDialogue* Instance();
    // Answers "1" to "2" for the pressed button (Return: "1"), or the empty text when the window closed without one.
    QString ShowMe(QWidget* parent, const QString& headline, const QString& message, const QString& caption1,
                   const QString& caption2);

protected:
    void Forget() override;

private:
    WGenericTwoButtonDialogue();
};
