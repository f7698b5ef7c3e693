/*
 * Answers questions about points on the ground plan with plain arithmetic on the header's
 * constants. No state is kept, so a result depends on the arguments alone.
 */
#include "ui/lobby/walk_geometry.h"

#include <algorithm>
#include <cmath>

QPointF WalkGeometry::clamp_walk(QPointF p) {
    return {std::clamp(p.x(), WALK.left(), WALK.right()),
            std::clamp(p.y(), WALK.top(), WALK.bottom())};
}

// Written out because QRectF::contains would also count the right and bottom edges as inside.
bool WalkGeometry::in_sofa(QPointF p) {
    return p.x() >= SOFA.left() && p.x() < SOFA.right() && p.y() >= SOFA.top() &&
           p.y() < SOFA.bottom();
}

// Ellipse test: each offset is divided by its radius, so the rim is at 1. The point (289, 147)
// gives 0.5 and 0.5, a sum of 0.5, and is on the pad.
bool WalkGeometry::on_pad(QPointF p) {
    const double dx = (p.x() - PAD.x()) / PAD_RADII.x();
    const double dy = (p.y() - PAD.y()) / PAD_RADII.y();
    return dx * dx + dy * dy <= 1.0;
}

int WalkGeometry::seat_at(QPointF p) {
    for (int i = 0; i < int(SEATS.size()); ++i)
        if (distance(p, SEATS[i]) < ON_SEAT)
            return i;
    return -1;
}

bool WalkGeometry::seat_in_reach(int seat, QPointF feet) {
    if (seat < 0 || seat >= int(SEATS.size()))
        return false;
    if (seat < SOFA_SEATS) {
        // The grown box spans x -6 to 60 and y 80 to 138, and serves both sofa places alike.
        const QRectF grown = SOFA.adjusted(-NEAR_SOFA, -NEAR_SOFA, NEAR_SOFA, NEAR_SOFA);
        return feet.x() >= grown.left() && feet.x() < grown.right() && feet.y() >= grown.top() &&
               feet.y() < grown.bottom();
    }
    return distance(feet, SEATS[seat]) < NEAR_PUFF;
}

QString WalkGeometry::fixture_at(QPointF feet) {
    if (feet.y() >= NEAR_WALL)
        return {};
    for (const Fixture& f : USABLE)
        if (feet.x() >= f.from && feet.x() <= f.to)
            return QString::fromLatin1(f.name);
    return {};
}

QPointF WalkGeometry::press_target(QPointF art) {
    // A press on the wall walks to the foot of the wall under it.
    const double y = art.y() > FLOOR_Y - 6 ? art.y() : WALK.top() + 2;
    // The limit is y 78: a press at 60 becomes 94, while one at 80 is kept and then raised to 92
    // by the clamp.
    return clamp_walk({art.x(), y});
}

bool WalkGeometry::hits_figure(QPointF art, QPointF feet) {
    return art.x() >= feet.x() - 8 && art.x() < feet.x() + 8 && art.y() >= feet.y() - 25 &&
           art.y() < feet.y() + 2;
}

double WalkGeometry::distance(QPointF a, QPointF b) { return length(a - b); }

double WalkGeometry::length(QPointF v) { return std::hypot(v.x(), v.y()); }
