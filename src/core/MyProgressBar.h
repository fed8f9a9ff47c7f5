#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// A flat progress bar. With a Maximum it shows Value as a share of it; with Maximum 0 a block runs across the bar.
// It repaints itself every 10 ms, so an owner only sets the properties.
class MyProgressBar : public QWidget
{
    Q_OBJECT

public:
    explicit MyProgressBar(QWidget* parent = nullptr);

    qint32 Maximum = 100;
    qint32 Value = 0;
    QColor BackgroundColour = QColor(232, 232, 232);
    QColor ForegroundColour = QColor(255, 216, 88);

    qint32 BarCurrentPosition() const { return m_barCurrentPosition; }
    qint32 XRunningPosition() const { return m_xRunningPosition; }
    QTimer* TimerHeartbeat() const { return m_timerHeartbeat; }

    static constexpr int RunningBlockWidth = 40;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* m_timerHeartbeat;
    qint32 m_barCurrentPosition = 0;
    qint32 m_xRunningPosition = 0;
};
