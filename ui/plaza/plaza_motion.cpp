#include "ui/plaza/plaza_motion.h"

#include "net/plaza_geometry.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

double length(QPointF v) {
    return std::hypot(v.x(), v.y());
}

} // namespace

QPointF PlazaMotion::key_direction(bool left, bool right, bool up, bool down) {
    return {double(int(right) - int(left)), double(int(down) - int(up))};
}

QPointF PlazaMotion::input_direction(QPointF keys, QPointF stick) {
    return length(stick) > STICK_DEAD ? stick : keys;
}

QPointF PlazaMotion::aim(QPointF feet, QPointF direction) {
    const double n = length(direction);
    if (n > 1.0)
        direction /= n;
    return feet + direction * AIM_AHEAD;
}

PlazaMotion::Step PlazaMotion::step(QPointF feet, std::optional<QPointF> target, double speed,
                                    double dt, Walker walker, bool seated,
                                    const Blocked& blocked) {
    const double walk = std::max(0.0, speed * dt);
    const int strides = std::clamp(int(std::ceil(walk / STRIDE)), 1, 64);
    Step out = _stride(feet, target, walk / strides, walker, seated, blocked);
    for (int i = 1; i < strides && out.moving && !out.done; ++i) {
        const Step next = _stride(out.feet, target, walk / strides, walker, seated, blocked);
        out.feet = next.feet;
        out.done = next.done;
        if (!next.moving)
            break;
        if (next.facing != 0)
            out.facing = next.facing;
        out.heading = next.heading;
    }
    return out;
}

PlazaMotion::Step PlazaMotion::_stride(QPointF feet, std::optional<QPointF> target,
                                       double stride, Walker walker, bool seated,
                                       const Blocked& blocked) {
    Step out;
    if (!seated)
        feet = PlazaGeometry::out_of_fountain(feet);
    out.feet = feet;
    if (!target)
        return out;
    const QPointF to = *target - feet;
    const double distance = length(to);
    if (distance < ARRIVED) {
        // Another player's figure lands exactly where the hub put it.
        if (walker == Walker::Remote)
            out.feet = *target;
        out.done = true;
        return out;
    }
    const QPointF delta = to / distance * std::min(stride, distance);
    QPointF next = PlazaGeometry::clamp_to_walk(feet + delta);
    if (walker == Walker::Remote) {
        next = PlazaGeometry::out_of_fountain(next);
    } else if (blocked && blocked(next) && !blocked(feet)) {
        // A walker already standing on blocked ground (placed there from outside) may walk
        // off it; the slide only keeps free walkers from entering.
        // Slide along the obstacle on whichever axis stays free.
        const QPointF along_x(next.x(), feet.y());
        const QPointF along_y(feet.x(), next.y());
        if (!blocked(along_x))
            next = along_x;
        else if (!blocked(along_y))
            next = along_y;
        else
            next = feet;
    }
    if (length(next - feet) < STUCK) {
        out.done = true;
        return out;
    }
    // Facing and heading follow the wanted step, not the slide.
    if (std::abs(delta.x()) > 0.05)
        out.facing = delta.x() > 0 ? 1 : -1;
    out.heading = QStringLiteral("lado");
    if (std::abs(delta.y()) > 1.1 * std::abs(delta.x()))
        out.heading = delta.y() < 0 ? QStringLiteral("arriba") : QStringLiteral("abajo");
    out.feet = next;
    out.moving = true;
    return out;
}

QPointF PlazaMotion::camera(QSizeF view, QSizeF stage, QPointF own_feet) {
    const QPointF centre(view.width() / 2.0, view.height() / 2.0);
    const QPointF wanted = centre - own_feet * 2.0 + QPointF(0.0, CAMERA_DROP);
    // Along an axis where the view is larger than the stage the square stands centred, not
    // against one edge with the night showing on the other side only.
    const auto hold = [](double want, double view_side, double stage_side) {
        const double room = view_side - stage_side;
        return room > 0.0 ? room / 2.0 : qBound(room, want, 0.0);
    };
    return {std::round(hold(wanted.x(), view.width(), stage.width())),
            std::round(hold(wanted.y(), view.height(), stage.height()))};
}
