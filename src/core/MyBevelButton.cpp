/*
 * Draws a push button by hand, layer upon layer: the face, a shade for pressed or hovered, the
 * frame, the icon, the caption and, when disabled, a pale veil. The setters and the enter and
 * leave handlers only store state and ask for a repaint; paintEvent reads that state afresh and
 * decides everything visible. Clicks and the pressed state come from QAbstractButton.
 */
#include "MyBevelButton.h"

#include <QEnterEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
const QColor FrameColour(128, 128, 128);
const QColor FocusColour(48, 112, 214);
} // namespace

MyBevelButton::MyBevelButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

void MyBevelButton::SetPicture(std::function<QPixmap()> accessor, PictureUse use)
{
    m_picture = std::move(accessor);
    m_use = use;
    update();
}

void MyBevelButton::SetCaptionDelta(int delta)
{
    m_captionDelta = delta;
    update();
}

void MyBevelButton::SetCaptionAlignment(CaptionAlignment alignment)
{
    m_alignment = alignment;
    update();
}

void MyBevelButton::SetCaptionBold(bool bold)
{
    // Setting the font on the widget, not just on the painter, makes sizeHint and the eliding in
    // paintEvent measure the bold letters too.
    m_captionBold = bold;
    QFont captionFont = font();
    captionFont.setBold(bold);
    setFont(captionFont);
    update();
}

QSize MyBevelButton::sizeHint() const
{
    // A caption 60 pixels wide with a delta of 24 asks for 60 + 24 + 16 = 100 by 22 pixels.
    return QSize(fontMetrics().horizontalAdvance(text()) + m_captionDelta + 16, 22);
}

void MyBevelButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void MyBevelButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void MyBevelButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts a one-pixel pen exactly on the outermost pixels, where it would
    // otherwise be cut off at the widget's edge.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Calling an empty std::function throws, so a button without an accessor gets a null pixmap.
    const QPixmap picture = m_picture ? m_picture() : QPixmap();
    const bool asFace = m_use == PictureUse::Face && !picture.isNull();

    QPainterPath shape;
    shape.addRoundedRect(outer, 3, 3);
    if (asFace) {
        painter.save();
        // The clip keeps the picture's square corners inside the rounded frame.
        painter.setClipPath(shape);
        painter.drawPixmap(rect().adjusted(1, 1, -1, -1), picture);
        painter.restore();
    } else {
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(252, 252, 252));
        gradient.setColorAt(1, QColor(222, 222, 222));
        painter.fillPath(shape, gradient);
    }
    if (isDown()) {
        painter.fillPath(shape, QColor(0, 0, 0, 45));
    } else if (m_hovered && isEnabled()) {
        // Pressed wins over hovered, and a disabled button never brightens.
        painter.fillPath(shape, QColor(255, 255, 255, 60));
    }
    painter.setPen(QPen(hasFocus() ? FocusColour : FrameColour, hasFocus() ? 1.5 : 1.0));
    painter.drawPath(shape);

    int captionLeft = m_captionDelta;
    if (m_use == PictureUse::Icon && !picture.isNull()) {
        const QSize iconSize = picture.size().boundedTo(size() - QSize(8, 8));
        // On a button 22 high, a picture 12 high starts at (22 - 12) / 2 = 5.
        const QRect iconRect(QPoint(8, (height() - iconSize.height()) / 2), iconSize);
        painter.drawPixmap(iconRect, picture);
    }
    if (text().isEmpty()) {
        if (!isEnabled()) {
            painter.fillPath(shape, QColor(232, 232, 232, 140));
        }
        return;
    }
    painter.setFont(font());
    painter.setPen(isEnabled() ? QColor(0, 0, 0) : QColor(140, 140, 140));
    QRect captionRect = rect();
    int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    if (m_alignment == CaptionAlignment::Centre) {
        flags |= Qt::AlignHCenter;
    } else {
        captionRect.setLeft(captionLeft);
        // With a width of 100 and a delta of 24 the caption spans pixels 24 to 96, 73 in all,
        // before it is elided.
        captionRect.setRight(width() - 4);
        flags |= Qt::AlignLeft;
    }
    const QString caption = fontMetrics().elidedText(text(), Qt::ElideRight, captionRect.width());
    painter.drawText(captionRect, flags, caption);
    if (!isEnabled()) {
        painter.fillPath(shape, QColor(232, 232, 232, 110));
    }
}
