#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// The thin separator line that most windows draw between their content and their buttons. Black stands for "no
// colour chosen" and is drawn in the default grey.
class MyLine : public QWidget
{
    Q_OBJECT

public:
    explicit MyLine(QWidget* parent = nullptr);

    QColor Colour = QColor(0, 0, 0);
    int Thickness = 1;
    QString Direction = QStringLiteral("Horizontal");

    static QColor DefaultColour() { return QColor(160, 160, 160); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
