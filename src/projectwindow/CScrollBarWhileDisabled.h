#pragma once

#include <QScrollBar>

// A scroll bar that keeps scrolling by mouse and wheel while it is disabled, so that a disabled text area (the record
// editor showing its help text) can still be read to its end. Keys still need the focus, which a disabled area never
// has.
class CScrollBarWhileDisabled : public QScrollBar
{
    Q_OBJECT

public:
    explicit CScrollBarWhileDisabled(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};
