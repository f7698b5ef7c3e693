#include "ui/plaza/plaza_upload.h"

#include <cmath>

std::optional<QPointF> PlazaUpload::tick(double dt, QPointF feet) {
    _left -= dt;
    if (_left > 0.0)
        return std::nullopt;
    if (std::hypot(feet.x() - _last.x(), feet.y() - _last.y()) < MIN_MOVE)
        return std::nullopt;
    _left = EVERY;
    _last = feet;
    return feet;
}
