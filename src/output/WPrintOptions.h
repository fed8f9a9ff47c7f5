#pragma once

#include "COutputOptionsSheet.h"

// The option sheet before records are printed.
class WPrintOptions : public COutputOptionsSheet
{
    Q_OBJECT

public:
    // The open sheet, or a new one.
    static WPrintOptions* Instance();

    static QString SayTitle(const QString& language = QString());
    static QString SayHeadline(const QString& language = QString());
    static QString SayUnformattedText(const QString& language = QString());
    static QString SayFormattedText(const QString& language = QString());
    static QString SayStartPrinting(const QString& language = QString());
    static QString SayKeyNote(const QString& language = QString());

protected:
    void Forget() override;

private:
    WPrintOptions();
};
