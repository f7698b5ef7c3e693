#pragma once

#include <QPointF>

#include <optional>

// When the own position goes up to the hub: at most once per EVERY seconds, and only after the
// figure moved at least MIN_MOVE from the last position sent. The screen keeps the last sent
// position and the time left; a snapshot or the own sit-down sets the last position to the
// feet, so they send nothing by themselves. The hub relays the position to the others.
class PlazaUpload {
public:
    static constexpr double EVERY = 0.1;
    static constexpr double MIN_MOVE = 0.5;

    // One frame: the position to send now, if any; `last` and `left` are updated.
    static std::optional<QPointF> tick(QPointF& last, double& left, double dt, QPointF feet);
};
