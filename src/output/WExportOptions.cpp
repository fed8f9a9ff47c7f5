/*
 * Keeps one remembered export option sheet, which Instance makes on demand and hands out again
 * until Forget drops it or it is destroyed.
 */
#include "WExportOptions.h"

#include "core/SayProject.h"
#include "platform/LocalizedText.h"

#include <QPointer>

BWK_LOCALIZED_TEXT(WExportOptions, SayTitle, "Export")
BWK_LOCALIZED_TEXT(WExportOptions, SayHeadline, "Set export options...")
BWK_LOCALIZED_TEXT(WExportOptions, SayStartExport, "Start data export...")

namespace {

QPointer<WExportOptions>& Current()
{
    static QPointer<WExportOptions> sheet;
    return sheet;
}

} // namespace

WExportOptions* WExportOptions::Instance()
{
    if (Current().isNull()) {
        Current() = new WExportOptions();
    }
    return Current();
}

WExportOptions::WExportOptions()
    : COutputOptionsSheet({QStringLiteral("WExportOptions"), SayTitle(), SayHeadline(), SayProject::PureTextFile(),
                           SayProject::RichTextFile(), WExportOptions::SayStartExport(), QString()})
{
}

void WExportOptions::Forget()
{
    // Only the remembered sheet clears the pointer, so that an older one cannot make Instance lose
    // its successor.
    if (Current() == this) {
        Current() = nullptr;
    }
}
