#include "MyLine.h"

#include <QPainter>

MyLine::MyLine(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MyLine::paintEvent(QPaintEvent*)
{
    if (Colour == QColor(0, 0, 0)) {
        Colour = DefaultColour();
    }
    QPainter painter(this);
    // The stroke is filled as a rectangle: a pen centred on a path would leave half of a one-pixel line outside.
    if (Direction == QLatin1String("Horizontal")) {
        if (height() != Thickness) {
            resize(width(), Thickness);
        }
        painter.fillRect(0, 0, width(), Thickness, Colour);
    } else if (Direction == QLatin1String("Vertical")) {
        painter.fillRect(0, 0, Thickness, height(), Colour);
    }
}
