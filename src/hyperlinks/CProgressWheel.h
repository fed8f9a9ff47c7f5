#pragma once

#include <QWidget>

class QTimer;

// A small spinning wheel that shows that a task runs; it turns only while it is visible.
class CProgressWheel : public QWidget
{
    Q_OBJECT

public:
    explicit CProgressWheel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static constexpr int Spokes = 8;
    QTimer* m_turn = nullptr;
    int m_step = 0;
};
