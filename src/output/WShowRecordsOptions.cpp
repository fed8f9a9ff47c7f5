/*
 * Supplies the option sheet for viewing records: Instance creates it with its texts on first use
 * and returns the same one on later calls, until Forget or its destruction empties the shared
 * pointer.
 */
#include "WShowRecordsOptions.h"

#include "platform/LocalizedText.h"

#include <QPointer>

BWK_LOCALIZED_TEXT(WShowRecordsOptions, SayTitle, "View Records")
BWK_LOCALIZED_TEXT(WShowRecordsOptions, SayHeadline, "Set viewing options...")
BWK_LOCALIZED_TEXT(WShowRecordsOptions, SayPureText, "Pure text (no formattings)")
BWK_LOCALIZED_TEXT(WShowRecordsOptions, SayRichText, "Rich text (with formattings)")
BWK_LOCALIZED_TEXT(WShowRecordsOptions, SayStartViewing, "View records...")
BWK_LOCALIZED_TEXT(WShowRecordsOptions, SayKeyNote,
                   "WShowRecordsOptions: The concatenated view is a copy of the records at the moment of viewing; it "
                   "does not follow later changes of the records.")

namespace {

QPointer<WShowRecordsOptions>& Current()
{
    static QPointer<WShowRecordsOptions> sheet;
    return sheet;
}

} // namespace

WShowRecordsOptions* WShowRecordsOptions::Instance()
{
    // Null covers both a sheet that was not made yet or was forgotten and one that has been
    // deleted since.
    if (Current().isNull()) {
        Current() = new WShowRecordsOptions();
    }
    return Current();
}

WShowRecordsOptions::WShowRecordsOptions()
    : COutputOptionsSheet({QStringLiteral("WShowRecordsOptions"), SayTitle(), SayHeadline(),
                           WShowRecordsOptions::SayPureText(), WShowRecordsOptions::SayRichText(),
                           WShowRecordsOptions::SayStartViewing(), WShowRecordsOptions::SayKeyNote()})
{
}

void WShowRecordsOptions::Forget()
{
    // A sheet that is no longer the remembered one leaves the pointer alone, as it may already
    // name a newer sheet.
    if (Current() == this) {
        Current() = nullptr;
    }
}
