/*
 * Chooses where a panel stands among up to four screen corners. corners() builds the candidates in
 * order of preference and pick() takes the first that leaves the own figure uncovered, weighing
 * overlap areas only when none does. Both are pure functions of their arguments, so the caller
 * passes the present position back in to keep the panel from jumping.
 */
#include "ui/lobby/chat_spot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double EDGE = 6.0;       // from the side of the screen
constexpr double ABOVE_BAR = 44.0; // the bottom bar's buttons stay free
constexpr double GAP = 4.0;

double covered(const QRectF& panel, const QRectF& what) {
    // An empty rectangle, such as that of a hidden bubble, weighs nothing.
    if (what.isEmpty())
        return 0.0;
    const QRectF both = panel.intersected(what);
    return both.isEmpty() ? 0.0 : both.width() * both.height();
}

} // namespace

QList<QPointF> ChatSpot::corners(const Room& room, const QSizeF& panel) {
    const double right = room.view.width() - panel.width() - EDGE - room.insets.right();
    const double left = EDGE + room.insets.left();
    // Above the bottom bar's buttons, which take two lines on a narrow screen.
    const double floor_y = std::min(room.view.height() - ABOVE_BAR, room.bar_top - GAP);
    const double bottom = floor_y - panel.height();
    const double top = room.top + GAP;
    QList<QPointF> out{{right, bottom}};
    // The smaller y wins, so the panel clears both the bar and the joystick.
    out.append({left, std::min(bottom, room.stick_top - GAP - panel.height())});
    if (top + panel.height() <= floor_y) {
        out.append({right, top});
        out.append({left, top});
    }
    // Whole pixels let a position handed out earlier be found again by contains() in pick().
    for (QPointF& p : out)
        p = QPointF(std::floor(p.x()), std::floor(p.y()));
    return out;
}

QPointF ChatSpot::pick(const Room& room, const QSizeF& panel, const QRectF& own,
                       const QRectF& bubble, const QPointF& now) {
    const QList<QPointF> spots = corners(room, panel);
    const auto clear = [&](const QPointF& at) { return covered(QRectF(at, panel), own) == 0.0; };
    // Staying comes before the order of preference: a panel at top left does not go home merely
    // because home became free.
    if (spots.contains(now) && clear(now))
        return now;
    for (const QPointF& at : spots)
        if (clear(at))
            return at;
    QPointF best = spots.first();
    double least_bubble = std::numeric_limits<double>::max();
    double least_own = least_bubble;
    for (const QPointF& at : spots) {
        const double b = covered(QRectF(at, panel), bubble);
        const double o = covered(QRectF(at, panel), own);
        // The own figure's overlap only breaks ties on the bubble, and on a full tie the earlier
        // corner stays.
        if (b < least_bubble || (b == least_bubble && o < least_own)) {
            best = at;
            least_bubble = b;
            least_own = o;
        }
    }
    return best;
}
