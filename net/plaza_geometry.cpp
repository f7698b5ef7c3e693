/*
 * Places walkers, newcomers and viruses on the plaza by clamping, pushing points out of the
 * fountain's ellipse and rounding. The functions keep no state; the random ones advance the
 * caller's Rng, two draws per point.
 */
#include "net/plaza_geometry.h"

#include "core/rng.h"

#include <QtGlobal>

#include <cmath>

QPointF PlazaGeometry::out_of_fountain(QPointF p) {
    double dx = (p.x() - FOUNTAIN.x()) / FOUNTAIN_RADII.x();
    double dy = (p.y() - FOUNTAIN.y()) / FOUNTAIN_RADII.y();
    double squared = dx * dx + dy * dy;
    if (squared >= 1.0)
        return p;
    double length = std::sqrt(squared);
    // At the centre there is no direction to follow and the division below would blow up, so
    // straight down is chosen.
    if (length < 0.01) {
        dx = 0.0;
        dy = 1.0;
        length = 1.0;
    }
    // Just past the edge, so the result is outside even after a little rounding downstream.
    double scale = 1.001 / length;
    // For (280, 217), dy is 0.5 and scale 2.002, giving y = 208 + 0.5 * 2.002 * 18 = 226.018.
    return {FOUNTAIN.x() + dx * scale * FOUNTAIN_RADII.x(),
            FOUNTAIN.y() + dy * scale * FOUNTAIN_RADII.y()};
}

QPointF PlazaGeometry::clamp_to_walk(QPointF p) {
    return {qBound(WALK.left(), p.x(), WALK.right()), qBound(WALK.top(), p.y(), WALK.bottom())};
}

double PlazaGeometry::round_half(double v) {
    return std::round(v * 2.0) / 2.0;
}

QPointF PlazaGeometry::walk_to(QPointF wanted) {
    // Clamping comes first; the fountain lies wholly inside WALK, so the push cannot undo it.
    QPointF p = out_of_fountain(clamp_to_walk(wanted));
    return {round_half(p.x()), round_half(p.y())};
}

QPointF PlazaGeometry::seat_point(int seat) {
    if (!valid_seat(seat)) {
        Q_ASSERT_X(false, "PlazaGeometry::seat_point", "seat out of range");
        qWarning("PlazaGeometry::seat_point: seat %d out of range", seat);
        return SPAWN;
    }
    return SEATS[std::size_t(seat)];
}

bool PlazaGeometry::keeps_seat(QPointF pos, int seat) {
    return valid_seat(seat) && within(pos, SEATS[std::size_t(seat)], SEAT_KEEP);
}

double PlazaGeometry::distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

bool PlazaGeometry::within(QPointF a, QPointF b, double reach) {
    return distance(a, b) <= reach;
}

QPointF PlazaGeometry::spawn_point(Rng& rng) {
    // The spread gives x from 240 to 320 and y from 260 to 280, below the fountain's lower edge at
    // 226, so no push is needed.
    double x = SPAWN.x() + rng.randf_range(-1.0, 1.0) * SPAWN_SPREAD.x();
    double y = SPAWN.y() + rng.randf_range(-1.0, 1.0) * SPAWN_SPREAD.y();
    return {std::round(x), std::round(y)};
}

QPointF PlazaGeometry::virus_point(Rng& rng) {
    double x = rng.randf_range(VIRUS_AREA.left(), VIRUS_AREA.right());
    double y = rng.randf_range(VIRUS_AREA.top(), VIRUS_AREA.bottom());
    QPointF p = out_of_fountain({x, y});
    return {std::round(p.x()), std::round(p.y())};
}
