/*
 * Counts the wait down even at rest, so a move after a long pause goes out at once.
 */
#include "ui/plaza/plaza_upload.h"

#include <cmath>

std::optional<QPointF> PlazaUpload::tick(QPointF& last, double& left, double dt, QPointF feet) {
    left -= dt;
    if (left > 0.0)
        return std::nullopt;
    if (std::hypot(feet.x() - last.x(), feet.y() - last.y()) < MIN_MOVE)
        return std::nullopt;
    left = EVERY;
    last = feet;
    return feet;
}
