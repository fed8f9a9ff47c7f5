/*
 * Sets up the shared generic dialogue with a single wide button and keeps track of the current
 * window. ShowMe leaves the asking to Ask, which calls Forget after the answer.
 */
#include "WGenericOneButtonDialogue.h"

#include "core/BundleResources.h"

#include <QPointer>

namespace {
QPointer<WGenericOneButtonDialogue>& Current()
{
    static QPointer<WGenericOneButtonDialogue> window;
    return window;
}
} // namespace

// With the picture at 386, the base class makes the texts 386 - 6 - 20 = 360 wide.
WGenericOneButtonDialogue::WGenericOneButtonDialogue()
    : CGenericDialogue(QSize(450, 160), 386, 20, 410,
                       {{QStringLiteral("BBAction"), 20, 412, &BundleResources::Button_Choice_410x20}})
{
    setObjectName(QStringLiteral("WGenericOneButtonDialogue"));
}

WGenericOneButtonDialogue* WGenericOneButtonDialogue::Instance()
{
    if (Current().isNull()) {
        Current() = new WGenericOneButtonDialogue();
    }
    return Current();
}

QString WGenericOneButtonDialogue::ShowMe(QWidget* parent, const QString& headline, const QString& message,
                                          const QString& caption)
{
    return Ask(parent, headline, message, {caption});
}

void WGenericOneButtonDialogue::Forget()
{
    // Clears the pointer only if it still refers to this window.
    if (Current() == this) {
        Current() = nullptr;
    }
}
