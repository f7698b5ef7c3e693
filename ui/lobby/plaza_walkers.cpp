/*
 * Moves a handful of tiny figures around a window pane and keeps them as a ready picture. Each
 * figure holds a position and a target; step() advances it one pixel or gives it a new target,
 * then repaints the whole image, which _draw() merely copies out. Targets come from a generator
 * with a fixed seed, so the order in which spots are drawn decides the whole walk.
 */
#include "ui/lobby/plaza_walkers.h"

#include "engine/texture_draw.h"
#include "ui/lobby/walk_room_art.h"

#include <QPainter>

#include <cmath>

PlazaWalkers::PlazaWalkers(const QRectF& area, const QString& name)
    : engine::Node(name), _area(area) {
    setPos(area.topLeft());
    set_bounds(QRectF(QPointF(), area.size()));
    for (int i = 0; i < COLORS.size(); ++i) {
        Person p;
        p.left = i % 2 == 0;
        p.at = _spot(p.left);
        p.to = _spot(p.left);
        p.color = WalkRoomArt::c(COLORS.at(i));
        _people.append(p);
    }
    _redraw();
}

// The + 1 takes the middle column of the figure. In a pane 88 wide, x from 40 to 46 is blocked.
bool PlazaWalkers::on_mullion(QPoint p, int width) { return std::abs(p.x() + 1 - width / 2) < 4; }

// An ellipse around (44, 27), tested with the figure's centre, hence + 1 and + 2.
bool PlazaWalkers::in_fountain(QPoint p) {
    const double dx = (p.x() + 1 - 44) / 19.0, dy = (p.y() + 2 - 27) / 8.0;
    return dx * dx + dy * dy <= 1.0;
}

bool PlazaWalkers::in_kiosk(QPoint p) { return p.x() > 34 && p.x() < 52 && p.y() > 33; }

QPoint PlazaWalkers::_spot(bool left) {
    const int width = int(_area.width()), height = int(_area.height());
    const int half = width / 2;
    // Draws until a spot is free, so the pane must have free points in both halves. With a width
    // of 88 the x bounds are 2 to 38 and 47 to 83.
    for (;;) {
        const int x = left ? int(_rng.randi_range(2, half - 6))
                           : int(_rng.randi_range(half + 3, width - 5));
        const QPoint p(x, int(_rng.randi_range(16, height - 5)));
        if (!on_mullion(p, width) && !in_fountain(p) && !in_kiosk(p))
            return p;
    }
}

void PlazaWalkers::step() {
    const int width = int(_area.width());
    for (Person& p : _people) {
        const QPoint d = p.to - p.at;
        // Within one pixel counts as arrived; choosing the next target uses up this step.
        if (std::abs(d.x()) <= 1 && std::abs(d.y()) <= 1) {
            p.to = _spot(p.left);
            continue;
        }
        const auto sign = [](int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
        // The longer horizontal part is walked first, then the diagonal: an offset of (5, 2)
        // shrinks to (4, 2), (3, 2), (2, 2) and (1, 1).
        const QPoint next = std::abs(d.x()) > std::abs(d.y())
                                ? p.at + QPoint(sign(d.x()), 0)
                                : p.at + QPoint(sign(d.x()), sign(d.y()));
        if (on_mullion(next, width) || in_fountain(next)) {
            p.to = _spot(p.left);
            continue;
        }
        p.at = next;
    }
    _redraw();
}

void PlazaWalkers::_redraw() {
    _picture = QImage(_area.size().toSize(), QImage::Format_ARGB32);
    _picture.fill(Qt::transparent);
    const WalkRoomArt::Canvas pane{&_picture, QPoint(0, 0), _picture.rect()};
    for (const Person& p : _people) {
        const int x = p.at.x(), y = p.at.y();
        pane.px(x + 1, y, p.color);
        pane.box(x, y + 1, x + 2, y + 3, p.color);
        pane.px(x + 1, y + 1, WalkRoomArt::c("noche"));
        pane.box(x, y + 4, x + 2, y + 4, WalkRoomArt::c("noche", 0.35));
    }
    update();
}

void PlazaWalkers::_draw(QPainter* painter) {
    engine::draw::texture(painter, _picture, QRectF(QPointF(), _area.size()), effective_tint());
}
