#pragma once

#include "COutputOptionsSheet.h"

// The option sheet before records are shown in the concatenated view.
class WShowRecordsOptions : public COutputOptionsSheet
{
    Q_OBJECT

public:
    // The open sheet, or a new one.
    static WShowRecordsOptions* Instance();

    static QString SayTitle(const QString& language = QString());
    static QString SayHeadline(const QString& language = QString());
    static QString SayPureText(const QString& language = QString());
    static QString SayRichText(const QString& language = QString());
    static QString SayStartViewing(const QString& language = QString());
    static QString SayKeyNote(const QString& language = QString());

protected:
    void Forget() override;

private:
    WShowRecordsOptions();
};
