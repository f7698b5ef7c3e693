#pragma once

#include <limits>

// When the shop screen asks for a new listing. A listing says how many seconds remain until it
// changes; once that time has passed the screen asks again while online. A server clock that is
// off (or a listing that is already out of date) would make every frame ask, so each listing is
// asked for once, and after that at most every RETRY_AFTER seconds until a listing arrives
// whose change still lies ahead. Times are the session's monotonic seconds.
class ShopRotation {
public:
    static constexpr double RETRY_AFTER = 60.0;

    // A listing arrived at `received_at` that changes `changes_in` seconds later.
    void listing(double changes_in, double received_at);
    // An ask that went out by other means (the screen's own on entry).
    void asked(double now) { _asked_at = now; }
    bool held() const { return _held; }
    // Seconds until the listing changes (negative once past); 0 without a listing.
    double left(double now) const;
    // True when a new listing should be asked for now; the answer counts as the ask.
    bool due(double now, bool online);

private:
    static constexpr double NEVER = -std::numeric_limits<double>::infinity();
    bool _held = false;
    double _changes_at = 0.0;
    double _asked_at = NEVER;
};
