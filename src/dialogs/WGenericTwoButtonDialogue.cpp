/*
 * Keeps one shared two-answer window: Instance creates it or returns the current one, ShowMe
 * passes its texts to the base class's Ask, and Forget drops the reference so that the next
 * Instance builds a new window.
 */
#include "WGenericTwoButtonDialogue.h"

#include "core/BundleResources.h"

#include <QPointer>

namespace {
QPointer<WGenericTwoButtonDialogue>& Current()
{
    // A QPointer turns null by itself when the window is deleted, so Instance then makes a new one
    // instead of returning a dangling pointer.
    static QPointer<WGenericTwoButtonDialogue> window;
    return window;
}
} // namespace

WGenericTwoButtonDialogue::WGenericTwoButtonDialogue()
    : CGenericDialogue(QSize(450, 160), 386, 18, 414,
                       {{QStringLiteral("BBAction1"), 20, 267, &BundleResources::Button_Choice1_265x20},
                        {QStringLiteral("BBAction2"), 299, 133, &BundleResources::Button_Choice2_131x20}})
{
    setObjectName(QStringLiteral("WGenericTwoButtonDialogue"));
}

WGenericTwoButtonDialogue* WGenericTwoButtonDialogue::Instance()
{
    if (Current().isNull()) {
        Current() = new WGenericTwoButtonDialogue();
    }
    return Current();
}

QString WGenericTwoButtonDialogue::ShowMe(QWidget* parent, const QString& headline, const QString& message,
                                          const QString& caption1, const QString& caption2)
{
    return Ask(parent, headline, message, {caption1, caption2});
}

void WGenericTwoButtonDialogue::Forget()
{
    // A window that is no longer the current one must not clear the reference to its successor.
    if (Current() == this) {
        Current() = nullptr;
    }
}
