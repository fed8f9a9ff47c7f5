/*
 * Offers a choice of three buttons through the shared generic dialogue. Instance creates the
 * window on demand, Ask waits for the answer, and Forget then drops the pointer so that the next
 * request starts afresh.
 */
#include "WGenericThreeButtonDialogue.h"

#include "core/BundleResources.h"

#include <QPointer>

namespace {
QPointer<WGenericThreeButtonDialogue>& Current()
{
    static QPointer<WGenericThreeButtonDialogue> window;
    return window;
}
} // namespace

// The buttons span 20 to 153, 165 to 298 and 310 to 443, with gaps of 12. Their order in the list
// sets the answers "1" to "3".
WGenericThreeButtonDialogue::WGenericThreeButtonDialogue()
    : CGenericDialogue(QSize(461, 160), 397, 20, 421,
                       {{QStringLiteral("BBAction1"), 20, 133, &BundleResources::Button_Choice1_131x20},
                        {QStringLiteral("BBAction2"), 165, 133, &BundleResources::Button_Choice2_131x20},
                        {QStringLiteral("BBAction3"), 310, 133, &BundleResources::Button_Choice3_131x20}})
{
    setObjectName(QStringLiteral("WGenericThreeButtonDialogue"));
}

WGenericThreeButtonDialogue* WGenericThreeButtonDialogue::Instance()
{
    if (Current().isNull()) {
        Current() = new WGenericThreeButtonDialogue();
    }
    return Current();
}

QString WGenericThreeButtonDialogue::ShowMe(QWidget* parent, const QString& headline, const QString& message,
                                            const QString& caption1, const QString& caption2, const QString& caption3)
{
    // Captions are matched to the buttons by position.
    return Ask(parent, headline, message, {caption1, caption2, caption3});
}

void WGenericThreeButtonDialogue::Forget()
{
    if (Current() == this) {
        Current() = nullptr;
    }
}
