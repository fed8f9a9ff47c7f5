#pragma once

#include <QWidget>

// The state sign at the right end of a setting row of the preferences window: a fixed marker, a light green field
// with a grey line along its top and left edges, drawn the same whatever its setting holds.
class CSignCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit CSignCanvas(QWidget* parent = nullptr);

    static QColor OutlineColour() { return QColor(160, 160, 160); }
    static QColor FieldColour() { return QColor(178, 243, 226); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
