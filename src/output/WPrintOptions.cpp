/*
 * Supplies the option sheet for printing: the constructor passes its texts to the base class, and
 * a shared pointer lets Instance hand out the same sheet until it is forgotten or destroyed.
 */
#include "WPrintOptions.h"

#include "platform/LocalizedText.h"

#include <QPointer>

BWK_LOCALIZED_TEXT(WPrintOptions, SayTitle, "Print Records")
BWK_LOCALIZED_TEXT(WPrintOptions, SayHeadline, "Set print options...")
BWK_LOCALIZED_TEXT(WPrintOptions, SayUnformattedText, "Unformatted text (no formattings)")
BWK_LOCALIZED_TEXT(WPrintOptions, SayFormattedText, "Formatted text (as shown on screen)")
BWK_LOCALIZED_TEXT(WPrintOptions, SayStartPrinting, "Start printing...")
BWK_LOCALIZED_TEXT(WPrintOptions, SayKeyNote,
                   "WPrintOptions: Printing lays the records out 520 points wide and prints them in blocks of at most "
                   "760 points, one block per page, without header, footer or page number.")

namespace {

QPointer<WPrintOptions>& Current()
{
    // A QPointer turns null when its sheet is deleted, so Instance then makes a new one instead of
    // returning a dangling pointer.
    static QPointer<WPrintOptions> sheet;
    return sheet;
}

} // namespace

WPrintOptions* WPrintOptions::Instance()
{
    if (Current().isNull()) {
        Current() = new WPrintOptions();
    }
    return Current();
}

WPrintOptions::WPrintOptions()
    : COutputOptionsSheet({QStringLiteral("WPrintOptions"), SayTitle(), SayHeadline(),
                           WPrintOptions::SayUnformattedText(), WPrintOptions::SayFormattedText(),
                           WPrintOptions::SayStartPrinting(), WPrintOptions::SayKeyNote()})
{
}

void WPrintOptions::Forget()
{
    // Once cleared, the next Instance call makes a new sheet even if this one still exists.
    if (Current() == this) {
        Current() = nullptr;
    }
}
