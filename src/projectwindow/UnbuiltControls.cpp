/*
 * Decides by object name whether a control may be enabled; the list of names is empty, so
 * SetEnabled simply follows its argument.
 */
#include "UnbuiltControls.h"

#include <QStringList>
#include <QWidget>

namespace {
const QStringList& Names()
{
    static const QStringList names;
    return names;
}
} // namespace

bool UnbuiltControls::IsUnbuilt(const QWidget* control)
{
    return control != nullptr && Names().contains(control->objectName());
}

void UnbuiltControls::SetEnabled(QWidget* control, bool enabled)
{
    if (control != nullptr) {
        control->setEnabled(enabled && !IsUnbuilt(control));
    }
}
