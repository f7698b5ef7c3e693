#pragma once

#include <QList>
#include <QPointF>
#include <QRect>

class Rng;

// The ground that walkers the client moves itself (the own figure and the client bots) may not
// enter: one footprint per prop, in art pixels, plus the hub's fountain ellipse. Rules only; the
// screen adds the footprints as it places the props and asks here where a walker may stand.
// Other players' figures follow what the hub sends and are not tested here.
class PlazaGround {
public:
    static constexpr int FREE_SPOT_TRIES = 30;
    static constexpr QPointF NUDGE{20.0, 10.0};

    // Footprints of the props by their base points (left, top, width, height).
    // A cabinet blocks its whole drawn body (40 px above its base, so nobody walks behind it
    // between the floor's cabinets and their board), widened to 30 so that the gaps between
    // neighbours, narrower than a figure, stay shut; its play spot below the base stays free.
    static QRect machine(QPoint base) { return {base.x() - 15, base.y() - 40, 30, 41}; }
    static QRect portal_left(QPoint base) { return {base.x() - 32, base.y() - 8, 20, 9}; }
    static QRect portal_right(QPoint base) { return {base.x() + 12, base.y() - 8, 20, 9}; }
    static QRect bench(QPoint base) { return {base.x() - 25, base.y() - 8, 50, 9}; }
    static QRect lamp(QPoint base) { return {base.x() - 3, base.y() - 3, 6, 4}; }
    static QRect tree(QPoint base) { return {base.x() - 9, base.y() - 8, 18, 9}; }
    static QRect snowman(QPoint base) { return {base.x() - 9, base.y() - 6, 18, 7}; }
    static QRect booth(QPoint base) { return {base.x() - 14, base.y() - 6, 28, 7}; }
    static QRect kiosk(QPoint base) { return {base.x() - 22, base.y() - 12, 44, 13}; }
    // Every footprint of the plaza's props in the order the props are placed.
    static QList<QRect> props(bool navidad);

    void add(const QRect& footprint) { _blocked.append(footprint); }
    const QList<QRect>& blocked() const { return _blocked; }

    // Inside a footprint (left and top edges included, right and bottom excluded), strictly
    // inside the hub's fountain ellipse (a point on it is free), or on the fountain's painted
    // basin, which pokes a pixel or two below that ellipse where its wall curves away.
    bool is_blocked(QPointF p) const;
    // On a pixel of the fountain's basin as it is painted: the water's ellipse and, under it,
    // the wall, the same ellipse FOUNTAIN_WALL lower.
    static bool on_fountain_basin(QPointF p);
    // The spot itself when free (drawing nothing); else up to FREE_SPOT_TRIES random nudges, each
    // clamped into the walkable area. When none is free the last nudged point is returned,
    // possibly blocked: the walker's own step slides along the obstacle.
    QPointF free_spot(QPointF spot, Rng& rng) const;

private:
    QList<QRect> _blocked;
};
