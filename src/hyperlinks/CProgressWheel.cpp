/*
 * Draws a ring of fading spokes that turns while the widget is visible. A timer advances m_step
 * and requests a repaint, and paintEvent derives the shade of each spoke from that step; showEvent
 * and hideEvent start and stop the timer, so a hidden wheel causes no work.
 */
#include "CProgressWheel.h"

#include <QPainter>
#include <QTimer>
#include <QtMath>

CProgressWheel::CProgressWheel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    m_turn = new QTimer(this);
    m_turn->setInterval(80);
    connect(m_turn, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % Spokes;
        update();
    });
}

void CProgressWheel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_turn->start();
}

void CProgressWheel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_turn->stop();
}

void CProgressWheel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double outer = std::min(width(), height()) / 2.0 - 1;
    const double inner = outer / 2;
    for (int spoke = 0; spoke < Spokes; ++spoke) {
        // The spoke at the current step is the darkest; those behind it fade.
        const int age = (m_step - spoke + Spokes) % Spokes;
        QColor colour(64, 64, 64);
        // Age 0 is opaque and an age of half the spokes gives 0.6; the oldest spoke stays just
        // above 0.2, so none vanishes.
        colour.setAlphaF(1.0 - age * 0.8 / Spokes);
        painter.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap));
        // Widget coordinates grow downwards, so rising angles, and with them the darkest spoke,
        // run clockwise.
        const double angle = spoke * 2 * M_PI / Spokes;
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.drawLine(centre + direction * inner, centre + direction * outer);
    }
}
