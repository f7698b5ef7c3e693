#include "ui/shop/shop_rotation.h"

#include <cmath>

void ShopRotation::listing(double changes_in, double received_at) {
    const double in = std::isfinite(changes_in) ? changes_in : 0.0;
    _held = true;
    _changes_at = received_at + in;
    // Only a rotation that still lies ahead lifts the back-off; a stale one keeps it.
    if (in > 0.0)
        _asked_at = NEVER;
}

double ShopRotation::left(double now) const {
    return _held ? _changes_at - now : 0.0;
}

bool ShopRotation::due(double now, bool online) {
    if (!_held || !online || left(now) > 0.0 || now - _asked_at < RETRY_AFTER)
        return false;
    _asked_at = now;
    return true;
}
