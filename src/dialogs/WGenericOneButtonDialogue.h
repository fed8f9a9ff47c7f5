#pragma once

#include "CGenericDialogue.h"

// A sheet with one button, modal within its parent window.
// One window at a time: Instance returns it while it exists; after an answer the next request gets a new one.
class WGenericOneButtonDialogue : public CGenericDialogue
{
    Q_OBJECT

public:
    static WGenericOneButtonDialogue* Instance();
    // Answers "1" for the pressed button (Return: "1"), or the empty text when the window closed without one.
    QString ShowMe(QWidget* parent, const QString& headline, const QString& message, const QString& caption);

protected:
    void Forget() override;

private:
    WGenericOneButtonDialogue();
};
