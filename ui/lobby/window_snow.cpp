/*
 * Keeps flake positions in whole pane pixels and paints them into an off-screen image, which
 * drawing then lays over the node. The constructor and fall() both end in _redraw(), so the image
 * matches the list after either.
 */
#include "ui/lobby/window_snow.h"

#include "engine/texture_draw.h"
#include "ui/lobby/walk_room_art.h"

WindowSnow::WindowSnow(const QRectF& area, const QColor& color, const QString& name)
    : engine::Node(name), _area(area), _color(color) {
    setPos(area.topLeft());
    set_bounds(QRectF(QPointF(), area.size()));
    for (int i = 0; i < FLAKES; ++i)
        _flakes.append(QPoint(int(_rng.randi_range(0, int(area.width()) - 1)),
                              int(_rng.randi_range(0, int(area.height()) - 1))));
    _redraw();
}

void WindowSnow::fall() {
    const int width = int(_area.width()), height = int(_area.height());
    for (int i = 0; i < _flakes.size(); ++i) {
        QPoint& f = _flakes[i];
        // Speed and drift come from the index: flake 0 moves 1 down and 1 right, flake 1 moves 2
        // down, flake 3 moves 2 down and 1 right.
        f.ry() += i % 2 == 0 ? 1 : 2;
        if (i % 3 == 0)
            f.rx() += 1;
        if (f.y() >= height)
            f.setY(0);
        // On a pane 40 wide, x = 40 wraps to 0. The width must be at least 1.
        f.setX(((f.x() % width) + width) % width);
    }
    _redraw();
}

void WindowSnow::_redraw() {
    _picture = QImage(_area.size().toSize(), QImage::Format_ARGB32);
    _picture.fill(Qt::transparent);
    const WalkRoomArt::Canvas pane{&_picture, QPoint(0, 0), _picture.rect()};
    for (int i = 0; i < _flakes.size(); ++i) {
        const QPoint f = _flakes.at(i);
        QColor c = _color;
        if (i % 4 == 0) {
            c.setAlphaF(0.9f);
            pane.box(f.x(), f.y(), f.x() + 1, f.y() + 1, c);
        } else {
            c.setAlphaF(0.7f);
            pane.px(f.x(), f.y(), c);
        }
    }
    update();
}

void WindowSnow::_draw(QPainter* painter) {
    engine::draw::texture(painter, _picture, QRectF(QPointF(), _area.size()), effective_tint());
}
