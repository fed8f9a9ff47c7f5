#pragma once

#include "COutputOptionsSheet.h"

// The option sheet before records are exported.
class WExportOptions : public COutputOptionsSheet
{
    Q_OBJECT

public:
    // The open sheet, or a new one.
    static WExportOptions* Instance();

    static QString SayTitle(const QString& language = QString());
    static QString SayHeadline(const QString& language = QString());
    static QString SayStartExport(const QString& language = QString());

protected:
    void Forget() override;

private:
    WExportOptions();
};
