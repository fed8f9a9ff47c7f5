#pragma once

class QWidget;

// The project window's controls whose feature is not built yet. They stay disabled, as the menu items of such
// features do, so that no control looks live and does nothing; a feature takes its controls off the list when it
// lands.
namespace UnbuiltControls {
bool IsUnbuilt(const QWidget* control);
// Enables the control when enabled is true and its feature exists; disables it otherwise.
void SetEnabled(QWidget* control, bool enabled);
} // namespace UnbuiltControls
