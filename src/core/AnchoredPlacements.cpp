/*
 * Lays out controls for a changing window size from their design rectangles: Place records each
 * one and Apply shifts or stretches it by the difference from the design size.
 */
#include "AnchoredPlacements.h"

#include <QWidget>

void AnchoredPlacements::Place(QWidget* control, const QRect& design, int anchors)
{
    control->setGeometry(design);
    m_placements.append(Placement{control, design, anchors});
}

void AnchoredPlacements::Apply(const QSize& size) const
{
    const int dx = size.width() - m_designSize.width();
    const int dy = size.height() - m_designSize.height();
    for (const Placement& placement : m_placements) {
        // Starting from the design rectangle keeps repeated resizes from adding up. With dx 40, a
        // control at left 100 and width 80 moves to 140 when anchored Right only, and widens to
        // 120 when anchored on both sides.
        QRect area = placement.design;
        if ((placement.anchors & Left) != 0 && (placement.anchors & Right) != 0) {
            area.setWidth(placement.design.width() + dx);
        } else if ((placement.anchors & Right) != 0) {
            area.moveLeft(placement.design.left() + dx);
        }
        if ((placement.anchors & Top) != 0 && (placement.anchors & Bottom) != 0) {
            area.setHeight(placement.design.height() + dy);
        } else if ((placement.anchors & Bottom) != 0) {
            area.moveTop(placement.design.top() + dy);
        }
        placement.control->setGeometry(area);
    }
}
