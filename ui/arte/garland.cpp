/*
 * Draws a wire and its bulbs in one-pixel units, keeping the wire as a ready-made picture. The
 * owner edits the public lists and calls redraw(), which sets the bounds and drops that picture;
 * the next _draw() rebuilds it through _cache_wire() and paints the bulbs over it.
 */
#include "ui/arte/garland.h"

#include "engine/texture_draw.h"

#include <QPainter>

#include <cmath>

Garland::Garland(const QString& name) : Node(name) {
    setFlag(ItemHasNoContents, false);
}

void Garland::redraw() {
    QRectF area;
    for (const QPointF& p : std::as_const(wire))
        area |= QRectF(p, QSizeF(1, 1));
    // A bulb reaches from its glow, 2 px left of its point, to the bottom of its glass.
    for (const Bulb& b : std::as_const(bulbs))
        area |= QRectF(b.at + QPointF(-2, 0), QSizeF(5, 6));
    set_bounds(area);
    // No list has -1 points, so this forces a rebuild even when points moved but their number
    // stayed the same.
    _cached_points = -1;
    update();
}

void Garland::_cache_wire() {
    _cached_points = wire.size();
    _cached_color = wire_color;
    QRect area;
    // Floor, not a plain cast, keeps negative points in place: -0.5 belongs to pixel -1, not 0.
    for (const QPointF& p : std::as_const(wire))
        area |= QRect(QPoint(int(std::floor(p.x())), int(std::floor(p.y()))), QSize(1, 1));
    _wire_origin = area.topLeft();
    _wire_picture = QImage(area.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    _wire_picture.fill(Qt::transparent);
    const QRgb c = wire_color.rgba();
    // setPixel() stores the value as given, so it must already be premultiplied for this format.
    const QRgb premultiplied = qPremultiply(c);
    for (const QPointF& p : std::as_const(wire))
        _wire_picture.setPixel(int(std::floor(p.x())) - area.left(), int(std::floor(p.y())) - area.top(),
                               premultiplied);
}

void Garland::_draw(QPainter* painter) {
    const engine::Tint tint = effective_tint();
    auto fill = [&](double x, double y, double w, double h, QColor c, double alpha) {
        c.setAlphaF(float(c.alphaF() * alpha));
        painter->fillRect(QRectF(x, y, w, h), tint.apply(c));
    };
    if (_cached_points != wire.size() || _cached_color != wire_color)
        _cache_wire();
    if (!wire.isEmpty())
        engine::draw::texture(painter, _wire_picture,
                              QRectF(_wire_origin, QSizeF(_wire_picture.size())), tint);
    for (int i = 0; i < bulbs.size(); ++i) {
        const Bulb& b = bulbs[i];
        const double x = b.at.x(), y = b.at.y();
        const bool lit = is_lit(i);
        // The glow goes first, beneath metal and glass.
        if (lit)
            fill(x - 2, y, 5, 6, b.color, 0.3);
        fill(x - 1, y + 1, 3, 1, metal, 1.0);
        fill(x - 1, y + 2, 3, 3, b.color, lit ? 1.0 : 0.45);
        fill(x - 1, y + 2, 1, 1, Qt::white, 0.8);
    }
}
