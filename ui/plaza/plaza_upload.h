#pragma once

#include <QPointF>

#include <optional>

// When the own position goes up to the hub: at most once per EVERY seconds, and only after the
// figure moved at least MIN_MOVE from the last position sent. The hub relays it to the others;
// a snapshot or the own sit-down resets the last position, so they send nothing by themselves.
class PlazaUpload {
public:
    static constexpr double EVERY = 0.1;
    static constexpr double MIN_MOVE = 0.5;

    // One frame: the position to send now, if any.
    std::optional<QPointF> tick(double dt, QPointF feet);
    // Counts `feet` as sent.
    void reset(QPointF feet) { _last = feet; }
    QPointF last() const { return _last; }

private:
    QPointF _last{-1.0, -1.0};
    double _left = 0.0;
};
