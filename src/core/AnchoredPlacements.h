#pragma once

#include <QRect>
#include <QSize>
#include <QVector>

class QWidget;

// Keeps controls placed by pixel in a resizable window where the design anchors them: a control anchored left and
// right stretches with the window's width, one anchored right only moves with it; likewise top and bottom.
class AnchoredPlacements
{
public:
    enum Anchor
    {
        Left = 1,
        Top = 2,
        Right = 4,
        Bottom = 8
    };

    explicit AnchoredPlacements(const QSize& designSize) : m_designSize(designSize) {}

    // Places control at its design rectangle (in its parent's coordinates) and remembers its anchors.
    void Place(QWidget* control, const QRect& design, int anchors);
    // Moves and stretches every control for the window's content now being of size.
    void Apply(const QSize& size) const;

private:
    struct Placement
    {
        QWidget* control;
        QRect design;
        int anchors;
    };

    QSize m_designSize;
    QVector<Placement> m_placements;
};
