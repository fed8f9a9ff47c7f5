/*
 * A timer owned by the widget requests the repaints, and paintEvent reads the public fields afresh
 * each time, so a new Value needs no setter or signal. The running block's position advances there
 * too, one pixel per paint.
 */
#include "MyProgressBar.h"

#include <QPainter>
#include <QTimer>
#include <cmath>

MyProgressBar::MyProgressBar(QWidget* parent) : QWidget(parent), m_timerHeartbeat(new QTimer(this))
{
    m_timerHeartbeat->setObjectName(QStringLiteral("TimerHeartbeat"));
    m_timerHeartbeat->setInterval(10);
    connect(m_timerHeartbeat, &QTimer::timeout, this, [this] { update(); });
    m_timerHeartbeat->start();
}

void MyProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int barWidth = width();
    if (Maximum != 0) {
        // The product is taken in 64 bits: a large Value must not wrap into a negative share.
        const double percentage = static_cast<double>(static_cast<qint64>(Value) * 100) / Maximum;
        // Rounding up keeps the smallest progress visible: 1 of 300 on a 200 pixel bar gives 0.67,
        // drawn as 1 pixel.
        const double filled = std::ceil(percentage * barWidth / 100.0);
        m_barCurrentPosition = filled > barWidth ? barWidth : (filled < 0 ? 0 : static_cast<qint32>(filled));
        painter.fillRect(0, 0, barWidth, height(), BackgroundColour);
        painter.fillRect(0, 0, m_barCurrentPosition, height(), ForegroundColour);
        return;
    }
    ++m_xRunningPosition;
    if (m_xRunningPosition > barWidth) {
        // Restarting one block width left of the bar lets the block slide in from the edge.
        m_xRunningPosition = -RunningBlockWidth;
    }
    painter.fillRect(0, 0, barWidth, height(), BackgroundColour);
    painter.fillRect(m_xRunningPosition, 0, RunningBlockWidth, height(), ForegroundColour);
}
