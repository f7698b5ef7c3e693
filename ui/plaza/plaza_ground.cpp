/*
 * Decides where a walker may stand, by testing a point against the stored prop rectangles and then
 * against the fountain. props() only lists the footprints; is_blocked() knows just those passed to
 * add(), so they must be added before it or free_spot() is asked.
 */
#include "ui/plaza/plaza_ground.h"

#include "core/rng.h"
#include "net/plaza_geometry.h"
#include "ui/plaza/plaza_plan.h"

#include <cmath>

namespace {

// For a rectangle at x 10 and 30 wide, 39.9 is inside and 40 is not.
bool inside(const QRect& r, QPointF p) {
    // Half-open on both axes, in real coordinates (QRect::contains works on whole pixels).
    return p.x() >= r.x() && p.x() < r.x() + r.width() && p.y() >= r.y() &&
           p.y() < r.y() + r.height();
}

} // namespace

QList<QRect> PlazaGround::props(bool navidad) {
    using P = PlazaPlan;
    QList<QRect> out;
    for (const auto& m : P::MACHINES)
        out.append(machine(m.base));
    out.append(portal_left(P::PORTAL));
    out.append(portal_right(P::PORTAL));
    for (QPoint b : P::BENCHES)
        out.append(bench(b));
    for (QPoint l : P::LAMPS)
        out.append(lamp(l));
    // Pines stand where the third and fourth trees would, on the same footprints.
    for (const auto& t : P::TREES)
        out.append(tree(t.base));
    if (navidad)
        out.append(snowman(P::SNOWMAN));
    out.append(booth(P::BOOTH));
    out.append(kiosk(P::KIOSK));
    return out;
}

bool PlazaGround::is_blocked(QPointF p) const {
    for (const QRect& r : _blocked)
        if (inside(r, p))
            return true;
    const QPointF c = PlazaGeometry::FOUNTAIN;
    const QPointF radii = PlazaGeometry::FOUNTAIN_RADII;
    // Offsets are scaled by the radii, so the ellipse becomes a unit circle: half a radius off on
    // both axes gives 0.25 + 0.25 = 0.5, which is blocked.
    const double dx = (p.x() - c.x()) / radii.x();
    const double dy = (p.y() - c.y()) / radii.y();
    return dx * dx + dy * dy < 1.0 || on_fountain_basin(p);
}

bool PlazaGround::on_fountain_basin(QPointF p) {
    using P = PlazaPlan;
    // Whole pixels, measured the way the painter measures them.
    const double dx = (std::floor(p.x()) - P::FOUNTAIN.x()) / P::FOUNTAIN_RADII.x();
    // Left in pixels, unlike dx, because the wall's height is subtracted from it before the
    // scaling.
    const double dy = std::floor(p.y()) - P::FOUNTAIN.y();
    const auto inside = [dx](double rows) {
        const double ry = rows / P::FOUNTAIN_RADII.y();
        return dx * dx + ry * ry <= 1.0;
    };
    // The second test moves the ellipse down: a row FOUNTAIN_WALL below the centre counts as the
    // centre row of the wall's ellipse.
    return inside(dy) || inside(dy - P::FOUNTAIN_WALL);
}

// Each failed try takes two draws from the generator, so the number used depends on the spot and
// shifts what later callers sharing it will draw.
QPointF PlazaGround::free_spot(QPointF spot, Rng& rng) const {
    for (int i = 0; i < FREE_SPOT_TRIES; ++i) {
        if (!is_blocked(spot))
            return spot;
        const double dx = rng.randf_range(-NUDGE.x(), NUDGE.x());
        const double dy = rng.randf_range(-NUDGE.y(), NUDGE.y());
        // Nudges add up, each starting from the last point, so a walker can leave an obstacle
        // wider than a single nudge.
        spot = PlazaGeometry::clamp_to_walk(spot + QPointF(dx, dy));
    }
    return spot;
}
