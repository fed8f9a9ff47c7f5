/*
 * Shows a one-button note through the shared generic dialogue, keeping the current window in a
 * self-clearing pointer until Forget releases it.
 */
#include "WGenericOneButtonNote.h"

#include "core/BundleResources.h"

#include <QPointer>

namespace {
QPointer<WGenericOneButtonNote>& Current()
{
    static QPointer<WGenericOneButtonNote> window;
    return window;
}
} // namespace

WGenericOneButtonNote::WGenericOneButtonNote()
    : CGenericDialogue(QSize(450, 160), 386, 20, 410,
                       {{QStringLiteral("BBAction"), 20, 412, &BundleResources::Button_Choice_410x20}})
{
    setObjectName(QStringLiteral("WGenericOneButtonNote"));
}

WGenericOneButtonNote* WGenericOneButtonNote::Instance()
{
    if (Current().isNull()) {
        Current() = new WGenericOneButtonNote();
    }
    return Current();
}

QString WGenericOneButtonNote::ShowMe(const QString& headline, const QString& message, const QString& caption)
{
    // The null parent makes Ask choose application modality and skip the placement over a window,
    // so the note stays where its constructor put it.
    return Ask(nullptr, headline, message, {caption});
}

void WGenericOneButtonNote::Forget()
{
    if (Current() == this) {
        Current() = nullptr;
    }
}
