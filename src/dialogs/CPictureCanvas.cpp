/*
 * Stretches the accessor's picture to the canvas's rectangle, without keeping its proportions.
 */
#include "CPictureCanvas.h"

#include <QPainter>

CPictureCanvas::CPictureCanvas(std::function<QPixmap()> accessor, QWidget* parent)
    : QWidget(parent), m_accessor(std::move(accessor))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void CPictureCanvas::paintEvent(QPaintEvent*)
{
    // Counted before the picture is checked, so paints that find no picture count as well.
    ++m_paintCount;
    const QPixmap picture = m_accessor ? m_accessor() : QPixmap();
    if (picture.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), picture, picture.rect());
}
