#pragma once

#include <QColor>
#include <QSize>

class QWidget;

// The frame that the start window and the common dialogues share: one content area of a fixed size, filled with a
// background colour, for an ordinary window under the application's menu bar where the platform shows it inside the
// window, and the window sized exactly to fit them.
namespace WindowFrame {

// Dialogues and sheets carry no menu bar of their own, as modal dialogues on the desktop do not.
enum class MenuBar
{
    Shown,
    None,
};

// Adds the content area (objectName "Content") to window and lays the window out around it; returns the area, in
// which the window's controls are placed by pixel.
QWidget* AddFixedContent(QWidget& window, const QSize& size, const QColor& background, MenuBar menuBar);

// Moves window so that content (its content area's size) is centred across the main screen with its middle at a
// quarter of the screen's height, each figure rounded down to whole pixels.
void PlaceAtQuarterHeight(QWidget& window, const QSize& content);

// Moves window to the top 15 % of the main screen's height and centres its width across the screen, each figure
// computed in floating point and rounded to whole pixels at the end.
void PlaceAtFifteenPercent(QWidget& window, int width);

} // namespace WindowFrame
