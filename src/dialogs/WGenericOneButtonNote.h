#pragma once

#include "CGenericDialogue.h"

// A note with one button and no parent, modal for the whole application.
// One window at a time: Instance returns it while it exists; after an answer the next request gets a new one.
class WGenericOneButtonNote : public CGenericDialogue
{
    Q_OBJECT

public:
    static WGenericOneButtonNote* Instance();
    // Answers "1" for the pressed button (Return: "1"), or the empty text when the window closed without one.
    QString ShowMe(const QString& headline, const QString& message, const QString& caption);

protected:
    void Forget() override;

private:
    WGenericOneButtonNote();
};
