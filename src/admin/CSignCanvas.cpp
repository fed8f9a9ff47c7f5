#include "CSignCanvas.h"

#include <QPainter>

CSignCanvas::CSignCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(40, 20);
}

void CSignCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(OutlineColour());
    painter.drawRect(0, 0, 39, 19);
    // The field reaches the right and bottom edges and so covers the outline there.
    painter.fillRect(1, 1, 39, 19, FieldColour());
}
